// The listing's line pieces. A file is read a large block at a time and never held whole: the
// assembler keeps only what the fix-ups need, so its memory stays below the listing's size.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "assembler.h"

namespace {

constexpr size_t block_size = 1 << 20;

}  // namespace

// The block is left uninitialised: only the pages a read fills take memory.
listing_source::listing_source(int fd)
    : fd_(fd), buffer_(new char[block_size + max_line_piece]), buffer_size_(block_size + max_line_piece) {
    struct stat status {};
    if (fd >= 0 && ::fstat(fd, &status) == 0) size_ = static_cast<uint64_t>(status.st_size);
    refill();
}

// Keeps at least one whole piece in view while the file has more.
void listing_source::refill() {
    if (fd_ < 0 || rest_.size() >= max_line_piece) return;
    size_t kept = rest_.size();
    if (kept > 0) std::memmove(buffer_.get(), rest_.data(), kept);
    while (kept < buffer_size_) {
        ssize_t got = ::read(fd_, buffer_.get() + kept, buffer_size_ - kept);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            if (got < 0) error_ = errno;
            fd_ = -1;
            break;
        }
        kept += static_cast<size_t>(got);
    }
    rest_ = std::string_view(buffer_.get(), kept);
}

bool listing_source::next(std::string_view& piece) {
    refill();
    if (rest_.empty()) return false;
    size_t limit = rest_.size() < max_line_piece ? rest_.size() : max_line_piece;
    const void* line_break = std::memchr(rest_.data(), '\n', limit);
    size_t length = line_break ? static_cast<size_t>(static_cast<const char*>(line_break) - rest_.data()) + 1 : limit;
    piece = rest_.substr(0, length);
    rest_.remove_prefix(length);
    return true;
}
