#include "brx/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t buffer_size = 1 << 20;

ssize_t system_write(int fd, const void* bytes, size_t size) { return ::write(fd, bytes, size); }
int system_fsync(int fd) { return ::fsync(fd); }
int system_rename(const char* from, const char* to) { return std::rename(from, to); }

std::string reason_of(int error_number) { return std::strerror(error_number); }

// A name in the target's own folder, so the rename never crosses file systems.
fs::path temporary_name(const fs::path& target, int attempt) {
    static std::atomic<unsigned> counter{0};
    std::string name = "." + target.filename().string() + ".brx-" + std::to_string(::getpid()) + "-" +
                       std::to_string(counter++) + "-" + std::to_string(attempt);
    return target.parent_path() / name;
}

// A link is replaced through: the file it names gets the new bytes, the link stays.
fs::path resolved_target(const fs::path& target) {
    std::error_code error;
    if (!fs::is_symlink(target, error)) return target;
    fs::path resolved = fs::weakly_canonical(target, error);
    return error ? target : resolved;
}

}  // namespace

const file_system_calls& real_file_system_calls() {
    static const file_system_calls calls{system_write, system_fsync, system_rename};
    return calls;
}

std::optional<std::string> read_whole_file(const fs::path& path, std::string* reason) {
    auto failed = [reason](int error_number) -> std::optional<std::string> {
        if (reason) *reason = reason_of(error_number);
        return std::nullopt;
    };
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return failed(errno);
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        int error_number = S_ISDIR(status.st_mode) ? EISDIR : errno;
        ::close(fd);
        return failed(error_number ? error_number : EINVAL);
    }
    // One byte more than the file holds, so the read that finds its end needs no larger buffer.
    std::string bytes(static_cast<std::size_t>(status.st_size) + 1, '\0');
    std::size_t done = 0;
    for (;;) {
        if (done == bytes.size()) bytes.resize(bytes.size() * 2);  // the file grew meanwhile
        ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            int error_number = errno;
            ::close(fd);
            return failed(error_number);
        }
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    ::close(fd);
    bytes.resize(done);
    return bytes;
}

atomic_file::atomic_file(fs::path target, const file_system_calls& calls)
    : target_(resolved_target(target)), calls_(calls) {}

atomic_file::~atomic_file() { discard(); }

bool atomic_file::fail(int error_number) {
    if (!failed_) reason_ = reason_of(error_number);
    failed_ = true;
    discard();
    return false;
}

void atomic_file::discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

// A device or a pipe cannot be replaced by renaming (that would put a plain file where the
// device was): its bytes go to it directly, and there is nothing to flush to a disk.
bool atomic_file::open_in_place() {
    fd_ = ::open(target_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd_ < 0) return fail(errno);
    in_place_ = true;
    buffer_.reserve(buffer_size);
    return true;
}

bool atomic_file::open() {
    struct stat old {};
    bool exists = ::stat(target_.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode)) return fail(EISDIR);
    if (exists && (old.st_mode & 0222) == 0) return fail(EACCES);
    if (exists && ::access(target_.c_str(), W_OK) != 0) return fail(errno);
    if (exists && !S_ISREG(old.st_mode)) return open_in_place();
    for (int attempt = 0; fd_ < 0; ++attempt) {
        temporary_ = temporary_name(target_, attempt);
        fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && (errno != EEXIST || attempt > 100)) {
            int error_number = errno;
            temporary_.clear();
            return fail(error_number);
        }
    }
    if (exists && ::fchmod(fd_, old.st_mode & 07777) != 0) return fail(errno);
    buffer_.reserve(buffer_size);
    return true;
}

bool atomic_file::write_all(std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t wrote = calls_.write(fd_, bytes.data(), bytes.size());
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote < 0) return fail(errno);
        if (wrote == 0) return fail(ENOSPC);
        bytes.remove_prefix(static_cast<std::size_t>(wrote));
    }
    return true;
}

bool atomic_file::flush_buffer() {
    bool ok = write_all(buffer_);
    buffer_.clear();
    return ok;
}

bool atomic_file::write(std::string_view bytes) {
    if (failed_ || fd_ < 0) return false;
    if (buffer_.size() + bytes.size() > buffer_size && !flush_buffer()) return false;
    if (bytes.size() >= buffer_size) return write_all(bytes);
    buffer_.append(bytes);
    return true;
}

bool atomic_file::commit() {
    if (failed_ || fd_ < 0) return false;
    if (!flush_buffer()) return false;
    if (!in_place_ && calls_.fsync(fd_) != 0) return fail(errno);
    if (::close(fd_) != 0) {
        fd_ = -1;
        return fail(errno);
    }
    fd_ = -1;
    if (in_place_) return true;
    if (calls_.rename(temporary_.c_str(), target_.c_str()) != 0) return fail(errno);
    temporary_.clear();
    return true;
}

bool replace_file(const fs::path& path, std::string_view bytes, std::string* reason,
                  const file_system_calls& calls) {
    atomic_file file(path, calls);
    bool ok = file.open() && file.write(bytes) && file.commit();
    if (!ok && reason) *reason = file.reason();
    return ok;
}

bool same_file(const fs::path& a, const fs::path& b) {
    std::error_code error;
    return fs::equivalent(a, b, error);
}
