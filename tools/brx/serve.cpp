/*
 * Serves the files of one folder over HTTP to clients on the same machine. serve_folder owns the
 * listening socket and takes connections one by one; handle reads each request, maps its target to
 * a file through served_file and sends the whole file, or an error status, through answer. Nothing
 * is kept between requests, and each connection closes after one answer. served_file does the path
 * checking, so a change to how targets are decoded or joined belongs there.
 */
#include "serve.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <ostream>

#include "brx/files.h"

namespace fs = std::filesystem;

namespace {

// %XX escapes of a URL path; none when one is malformed or names a NUL byte.
std::optional<std::string> unescape(const std::string& path) {
    std::string out;
    for (size_t i = 0; i < path.size(); ++i) {
        if (path[i] != '%') {
            out += path[i];
            continue;
        }
        // An escape needs two characters after the percent sign: "%41" passes with i = 0 and size
        // 3 and gives "A", while "%4" ends the whole decoding.
        if (i + 2 >= path.size() || !isxdigit(static_cast<unsigned char>(path[i + 1])) ||
            !isxdigit(static_cast<unsigned char>(path[i + 2])))
            return std::nullopt;
        char c = static_cast<char>(std::stoi(path.substr(i + 1, 2), nullptr, 16));
        if (c == '\0') return std::nullopt;
        out += c;
        i += 2;
    }
    return out;
}

// Compares whole path components, not text, so /srv/web2 is not inside /srv/web. Both paths must
// already be canonical, since a ".." component would be compared as an ordinary name.
bool inside(const fs::path& root, const fs::path& file) {
    auto r = root.begin(), f = file.begin();
    for (; r != root.end(); ++r, ++f)
        if (f == file.end() || *r != *f) return false;
    return true;
}

// Closes its descriptor on every way out of a scope; -1 stands for none. Hand on the fd member
// rather than a copy of the struct, as a copy would close the same descriptor again.
struct socket_fd {
    int fd;
    ~socket_fd() {
        if (fd >= 0) ::close(fd);
    }
};

bool send_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // MSG_NOSIGNAL turns a connection the browser has dropped into an error here instead of a
        // SIGPIPE that would end the process.
        ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(sent));
    }
    return true;
}

// Content-Length gives the body's size even when with_body is false, as a HEAD answer describes
// what GET would send.
void answer(int fd, int status, const std::string& reason, const std::string& type, const std::string& body,
            bool with_body) {
    std::string head = "HTTP/1.0 " + std::to_string(status) + " " + reason + "\r\nContent-Type: " + type +
                       "\r\nContent-Length: " + std::to_string(body.size()) +
                       "\r\nCache-Control: no-cache\r\nConnection: close\r\n\r\n";
    if (send_all(fd, head) && with_body) send_all(fd, body);
}

// One request, read up to its blank line (at most 16 KB), then one answer.
void handle(int fd, const fs::path& root) {
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
        pollfd p{fd, POLLIN, 0};
        // Clients are served one at a time, so a silent one is dropped after five seconds without
        // data and the next can be taken.
        if (::poll(&p, 1, 5000) <= 0) return;
        ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0) return;
        request.append(buffer, static_cast<size_t>(got));
    }
    size_t space = request.find(' '), second = request.find(' ', space + 1);
    if (space == std::string::npos || second == std::string::npos) return answer(fd, 400, "Bad Request", "text/plain", "", false);
    // For "GET /a.js HTTP/1.0", space is 3 and second is 9, so the target is the 5 characters from
    // 4: "/a.js".
    std::string method = request.substr(0, space), target = request.substr(space + 1, second - space - 1);
    if (method != "GET" && method != "HEAD") return answer(fd, 405, "Method Not Allowed", "text/plain", "", false);
    std::optional<fs::path> file = served_file(root, target);
    std::optional<std::string> bytes = file ? read_whole_file(*file) : std::nullopt;
    if (!bytes) return answer(fd, 404, "Not Found", "text/plain; charset=utf-8", "No existe.\n", method == "GET");
    answer(fd, 200, "OK", media_type(*file), *bytes, method == "GET");
}

}  // namespace

std::optional<fs::path> served_file(const fs::path& root, const std::string& target) {
    // The query is cut before decoding, so that an escaped "%3F" stays part of the file name.
    std::string path = target.substr(0, target.find_first_of("?#"));
    std::optional<std::string> plain = unescape(path);
    if (!plain || plain->empty() || plain->front() != '/') return std::nullopt;
    std::error_code error;
    fs::path base = fs::weakly_canonical(root, error);
    if (error) return std::nullopt;
    // Links and ".." are resolved before the comparison with base. A target such as "//etc" leaves
    // an absolute path after substr(1), which replaces base in the join and is then refused by
    // inside.
    fs::path file = fs::weakly_canonical(base / plain->substr(1), error);
    if (error || !inside(base, file)) return std::nullopt;
    if (fs::is_directory(file, error)) file /= "index.html";
    if (!fs::is_regular_file(file, error)) return std::nullopt;
    return file;
}

std::string media_type(const fs::path& file) {
    static const std::map<std::string, std::string> types = {
        {".html", "text/html; charset=utf-8"}, {".js", "text/javascript"}, {".mjs", "text/javascript"},
        {".css", "text/css"}, {".json", "application/json"}, {".wasm", "application/wasm"},
        {".png", "image/png"}, {".jpg", "image/jpeg"}, {".webmanifest", "application/manifest+json"},
        {".txt", "text/plain; charset=utf-8"}};
    // The lookup is case-sensitive: ".HTML" gets the general binary type.
    auto found = types.find(file.extension().string());
    return found == types.end() ? "application/octet-stream" : found->second;
}

bool serve_folder(const fs::path& root, int port, std::ostream& out, const std::function<void(int)>& ready,
                  const std::function<bool()>& stop) {
    socket_fd listener{::socket(AF_INET, SOCK_STREAM, 0)};
    int yes = 1;
    ::setsockopt(listener.fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    socklen_t length = sizeof address;
    if (listener.fd < 0 || ::bind(listener.fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener.fd, 16) != 0 || ::getsockname(listener.fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        out << "brx: no se puede escuchar en 127.0.0.1:" << port << ": " << std::strerror(errno) << "\n";
        return false;
    }
    // The socket already listens, so a browser opened by ready can connect at once and wait in the
    // queue. getsockname has put the real port in address, which matters when port is 0.
    ready(ntohs(address.sin_port));
    while (!stop()) {
        pollfd p{listener.fd, POLLIN, 0};
        // A timeout and a wait cut short by a signal both go back to stop().
        if (::poll(&p, 1, 500) <= 0) continue;
        socket_fd client{::accept(listener.fd, nullptr, nullptr)};
        if (client.fd >= 0) handle(client.fd, root);
    }
    return true;
}
