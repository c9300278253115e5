// The faults every writer of an output must survive, for the tests of each program: a short
// write and then a full disk, a failing flush, a failing rename.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <span>

#include "brx/files.h"

namespace faults {

inline ssize_t short_then_full(int fd, const void* bytes, size_t size) {
    static int calls = 0;
    if (calls++ % 2 == 0) return ::write(fd, bytes, size / 2);
    errno = ENOSPC;
    return -1;
}
inline int failing_fsync(int) {
    errno = EIO;
    return -1;
}
inline int failing_rename(const char*, const char*) {
    errno = EXDEV;
    return -1;
}

struct fault_case {
    const char* name;
    file_system_calls calls;
    const char* reason;
};

inline std::span<const fault_case> cases() {
    static const file_system_calls& real = real_file_system_calls();
    static const fault_case table[] = {
        {"short write then a full disk", {short_then_full, real.fsync, real.rename}, "No space left on device"},
        {"failing flush", {real.write, failing_fsync, real.rename}, "Input/output error"},
        {"failing rename", {real.write, real.fsync, failing_rename}, "Invalid cross-device link"},
    };
    return table;
}

}  // namespace faults
