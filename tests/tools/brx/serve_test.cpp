// brx estudio's server: only files under its folder, only GET and HEAD, on 127.0.0.1.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <future>
#include <sstream>
#include <thread>

#include "brx/files.h"
#include "serve.h"

namespace fs = std::filesystem;

namespace {

// Checks path resolution directly through served_file, then a running server over a loopback
// socket. Both tests build a folder, which also writes secreto.txt one level above root, so paths
// that climb out aim at a file that exists.
struct folder {
    fs::path root = fs::path(testing::TempDir()) / ("brx-estudio-" + std::to_string(getpid()));
    folder() {
        fs::create_directories(root / "herramientas");
        replace_file(root / "index.html", "<p>Estudio</p>");
        // The explicit length 4 keeps the leading zero byte; from the literal alone the string
        // would be empty.
        replace_file(root / "herramientas" / "brxc.wasm", std::string("\0asm", 4));
        replace_file(root.parent_path() / "secreto.txt", "no");
    }
    ~folder() { fs::remove_all(root); }
};

// Reads until the server closes the connection, so an answer left open would block here. A failed
// connect or short send gives an empty string, which fails the callers' checks.
std::string ask(int port, const std::string& request) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string answer;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::send(fd, request.data(), request.size(), 0) == static_cast<ssize_t>(request.size())) {
        char buffer[4096];
        for (ssize_t got; (got = ::recv(fd, buffer, sizeof buffer, 0)) > 0;) answer.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    return answer;
}

}  // namespace

TEST(Serve, OnlyFilesUnderTheFolderAreServed) {
    folder f;
    // A null file marks a target that must be refused: "/%2e%2e/" decodes to "/../", and "%zz" is
    // no valid escape.
    struct { const char* target; const char* file; } cases[] = {
        {"/", "index.html"}, {"/index.html?v=3", "index.html"}, {"/herramientas/brxc.wasm", "herramientas/brxc.wasm"},
        {"/herramientas/", nullptr}, {"/../secreto.txt", nullptr}, {"/%2e%2e/secreto.txt", nullptr},
        {"/herramientas/../../secreto.txt", nullptr}, {"/no-existe", nullptr}, {"/%zz", nullptr}, {"/a%00b", nullptr},
        {"sin-barra", nullptr},
    };
    for (const auto& c : cases) {
        std::optional<fs::path> found = served_file(f.root, c.target);
        if (c.file) {
            ASSERT_TRUE(found) << c.target;
            // Path equality compares text, so the expected side is made canonical too, in case the
            // temp directory lies behind a symlink.
            EXPECT_EQ(*found, fs::canonical(f.root / c.file)) << c.target;
        } else {
            EXPECT_FALSE(found) << c.target;
        }
    }
}

TEST(Serve, AnswersGetAndHeadWithTheirTypesAndRefusesTheRest) {
    folder f;
    std::promise<int> chosen;
    std::atomic<bool> done{false};
    std::ostringstream out;
    std::thread server([&] {
        // Port 0 lets the system pick a free port; the promise hands it to the test thread, which
        // waits for it before connecting.
        serve_folder(f.root, 0, out, [&](int port) { chosen.set_value(port); }, [&] { return done.load(); });
    });
    int port = chosen.get_future().get();
    std::string page = ask(port, "GET / HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_TRUE(page.starts_with("HTTP/1.0 200 OK\r\n")) << page;
    EXPECT_NE(page.find("Content-Type: text/html; charset=utf-8\r\n"), std::string::npos);
    EXPECT_TRUE(page.ends_with("\r\n\r\n<p>Estudio</p>")) << page;
    std::string wasm = ask(port, "HEAD /herramientas/brxc.wasm HTTP/1.1\r\n\r\n");
    EXPECT_NE(wasm.find("Content-Type: application/wasm\r\n"), std::string::npos) << wasm;
    EXPECT_TRUE(wasm.ends_with("\r\n\r\n")) << "HEAD sends no body";
    EXPECT_TRUE(ask(port, "GET /../secreto.txt HTTP/1.1\r\n\r\n").starts_with("HTTP/1.0 404"));
    EXPECT_TRUE(ask(port, "POST / HTTP/1.1\r\n\r\n").starts_with("HTTP/1.0 405"));
    // Must precede join, since the server thread polls this flag to stop. The checks above are
    // EXPECT, not ASSERT: returning early would destroy a joinable thread and terminate the
    // program.
    done = true;
    server.join();
}
