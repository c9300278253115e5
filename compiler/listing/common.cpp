#include <algorithm>
#include <charconv>
#include <cstring>

#include "output_buffer.h"

namespace {

struct conversion {
    bool zero = false;
    size_t width = 0;
    char letter = 0;
};

// The conversion after a "%"; pos moves past it.
conversion read_conversion(std::string_view format, size_t& pos) {
    conversion c;
    if (pos < format.size() && format[pos] == '0') {
        c.zero = true;
        ++pos;
    }
    for (; pos < format.size() && format[pos] >= '0' && format[pos] <= '9'; ++pos)
        c.width = c.width * 10 + static_cast<size_t>(format[pos] - '0');
    while (pos < format.size() && (format[pos] == 'z' || format[pos] == 'l' || format[pos] == 'h')) ++pos;
    if (pos < format.size()) c.letter = format[pos++];
    return c;
}

// %x and %u show a signed number as the 32-bit value printf would.
size_t format_number(char* out, const format_arg& arg, char letter) {
    bool as_unsigned = letter == 'x' || letter == 'u';
    int64_t value = arg.number;
    if (as_unsigned && arg.kind == format_arg::SIGNED) value = static_cast<uint32_t>(value);
    auto result = std::to_chars(out, out + 24, value, letter == 'x' ? 16 : 10);
    return static_cast<size_t>(result.ptr - out);
}

}  // namespace

// The atomic writer takes a block of 1 MB or more without copying it into a buffer of its own.
constexpr size_t block_size = 1 << 20;
// A piece that starts before the block's end may run past it by this much without a copy.
constexpr size_t block_margin = 256 * 1024;
constexpr size_t text_size = 256;  // a buffer without a file holds one diagnostic

output_buffer::output_buffer(atomic_file* file) : file_(file) {
    size_t capacity = file ? block_size + block_margin : text_size;
    bytes_.reset(new char[capacity]);
    begin_ = bytes_.get();
    end_ = begin_;
    capacity_ = begin_ + capacity;
    limit_ = file ? capacity_ - block_margin : capacity_;
}

// A whole block goes to the file; only a piece larger than the room left, or one with no file
// to go to, makes the buffer grow.
void output_buffer::make_room(size_t count) {
    if (file_ && end_ >= limit_) flush();
    if (capacity_ - end_ >= static_cast<ptrdiff_t>(count)) return;
    size_t used = static_cast<size_t>(end_ - begin_);
    size_t grown = std::max(static_cast<size_t>(capacity_ - begin_) * 2, used + count);
    std::unique_ptr<char[]> bytes(new char[grown]);
    std::memcpy(bytes.get(), begin_, used);
    limit_ = file_ ? bytes.get() + (limit_ - begin_) : bytes.get() + grown;
    bytes_ = std::move(bytes);
    begin_ = bytes_.get();
    end_ = begin_ + used;
    capacity_ = begin_ + grown;
}

bool output_buffer::flush() {
    if (file_ && end_ != begin_ && !failed_) failed_ = !file_->write(text());
    if (file_) end_ = begin_;
    return !failed_;
}

output_buffer& output_buffer::operator<<(hex number) {
    char* out = reserve_end(8);
    end_ = std::to_chars(out, out + 8, number.value, 16).ptr;
    return *this;
}

output_buffer& output_buffer::operator<<(decimal number) {
    char* out = reserve_end(20);
    end_ = std::to_chars(out, out + 20, number.value).ptr;
    return *this;
}

void output_buffer::put_formatted(std::string_view format, const format_arg* args) {
    for (size_t pos = 0; pos < format.size();) {
        const char* percent = static_cast<const char*>(std::memchr(format.data() + pos, '%', format.size() - pos));
        size_t plain_end = percent ? static_cast<size_t>(percent - format.data()) : format.size();
        *this << format.substr(pos, plain_end - pos);
        if (!percent) break;
        pos = plain_end + 1;
        conversion c = read_conversion(format, pos);
        if (c.letter == '%') {
            *this << '%';
            continue;
        }
        const format_arg& arg = *args++;
        char digits[24];
        std::string_view shown = arg.text;
        if (c.letter == 'c') {
            digits[0] = static_cast<char>(arg.number);
            shown = std::string_view(digits, 1);
        } else if (c.letter != 's') {
            shown = std::string_view(digits, format_number(digits, arg, c.letter));
        }
        size_t pad = c.width > shown.size() ? c.width - shown.size() : 0;
        if (c.zero && c.letter != 's' && !shown.empty() && shown[0] == '-') {
            *this << '-';  // zeros go between the sign and the digits
            shown.remove_prefix(1);
        }
        char* out = reserve_end(pad);
        std::memset(out, c.zero ? '0' : ' ', pad);
        end_ = out + pad;
        *this << shown;
    }
}
