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
    : fd_(fd), owned_(new char[block_size + max_line_piece]), buffer_(owned_.get(), block_size + max_line_piece) {
    struct stat status {};
    if (fd >= 0 && ::fstat(fd, &status) == 0) size_ = static_cast<uint64_t>(status.st_size);
    refill();
}

listing_source::listing_source(int fd, uint64_t begin, uint64_t end, std::span<char> buffer)
    : fd_(fd), buffer_(buffer), size_(end - begin), position_(begin), end_(end), by_position_(true) {
    refill();
}

// A piece of a file is read by position, so that its pieces can be read at once; a whole
// listing is read as it comes, which also works for a pipe.
ssize_t listing_source::read_block(char* into, size_t wanted) {
    if (!by_position_) return ::read(fd_, into, wanted);
    if (position_ >= end_) return 0;
    size_t left = static_cast<size_t>(end_ - position_);
    ssize_t got = ::pread(fd_, into, wanted < left ? wanted : left, static_cast<off_t>(position_));
    if (got > 0) position_ += static_cast<uint64_t>(got);
    return got;
}

// Keeps at least one whole piece in view while the file has more.
void listing_source::refill() {
    if (fd_ < 0 || rest_.size() >= max_line_piece) return;
    size_t kept = rest_.size();
    if (kept > 0) std::memmove(buffer_.data(), rest_.data(), kept);
    while (kept < buffer_.size()) {
        ssize_t got = read_block(buffer_.data() + kept, buffer_.size() - kept);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            if (got < 0) error_ = errno;
            fd_ = -1;
            break;
        }
        kept += static_cast<size_t>(got);
    }
    rest_ = std::string_view(buffer_.data(), kept);
}

bool listing_source::next(std::string_view& piece) {
    refill();
    if (rest_.empty()) return false;
    size_t limit = rest_.size() < max_line_piece ? rest_.size() : max_line_piece;
    const void* line_break = std::memchr(rest_.data(), '\n', limit);
    size_t length = line_break ? static_cast<size_t>(static_cast<const char*>(line_break) - rest_.data()) + 1 : limit;
    cut_ = cut_ || (!line_break && limit == max_line_piece);
    piece = rest_.substr(0, length);
    rest_.remove_prefix(length);
    return true;
}
