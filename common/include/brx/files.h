// Whole-file reading and the one writer of every output: written beside the target and renamed
// over it only when complete and flushed, so a failure leaves the old file whole.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The system calls the writer makes. Tests swap them to fake a short write, a failing flush
// or a failing rename without a full disk.
struct file_system_calls {
    ssize_t (*write)(int fd, const void* bytes, size_t size);
    int (*fsync)(int fd);
    int (*rename)(const char* from, const char* to);
};
const file_system_calls& real_file_system_calls();

// The file's bytes, read with one sized read; nothing when it is not a readable regular file,
// with the system's reason in *reason when asked for.
std::optional<std::string> read_whole_file(const std::filesystem::path& path, std::string* reason = nullptr);

// An output file in the making. Bytes go to a temporary file in the target's folder; commit()
// flushes it and renames it over the target. A file never committed is removed. The old file's
// permissions are kept, and a target nobody may write is refused even for root. A target that
// is a device or a pipe (/dev/null, /dev/full) is written directly.
class atomic_file {
public:
    explicit atomic_file(std::filesystem::path target,
                         const file_system_calls& calls = real_file_system_calls());
    ~atomic_file();
    atomic_file(const atomic_file&) = delete;
    atomic_file& operator=(const atomic_file&) = delete;

    bool open();
    bool write(std::string_view bytes);
    bool commit();
    // The system's reason for the first failure, for the tool's own message.
    const std::string& reason() const { return reason_; }

private:
    bool open_in_place();
    bool write_all(std::string_view bytes);
    bool flush_buffer();
    bool fail(int error_number);
    void discard();

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    const file_system_calls& calls_;
    std::string buffer_;
    std::string reason_;
    int fd_ = -1;
    bool failed_ = false;
    bool in_place_ = false;
};

// Writes the whole of bytes to path through atomic_file.
bool replace_file(const std::filesystem::path& path, std::string_view bytes, std::string* reason = nullptr,
                  const file_system_calls& calls = real_file_system_calls());

// Whether two paths name the same existing file (an output that would overwrite its own input).
bool same_file(const std::filesystem::path& a, const std::filesystem::path& b);
