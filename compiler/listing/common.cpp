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

output_buffer::output_buffer(atomic_file* file) : file_(file) {
    if (file_) text_.reserve(block_size + 64 * 1024);
}

char* output_buffer::reserve_end(size_t count) {
    size_t at = text_.size();
    text_.resize(at + count);
    return text_.data() + at;
}

void output_buffer::end_at(const char* end) {
    text_.resize(static_cast<size_t>(end - text_.data()));
    spill();
}

bool output_buffer::flush() {
    if (file_ && !text_.empty() && !failed_) failed_ = !file_->write(text_);
    if (file_) text_.clear();
    return !failed_;
}

void output_buffer::put_formatted(std::string_view format, const format_arg* args) {
    for (size_t pos = 0; pos < format.size();) {
        const char* percent = static_cast<const char*>(std::memchr(format.data() + pos, '%', format.size() - pos));
        size_t plain_end = percent ? static_cast<size_t>(percent - format.data()) : format.size();
        text_.append(format.substr(pos, plain_end - pos));
        if (!percent) break;
        pos = plain_end + 1;
        conversion c = read_conversion(format, pos);
        if (c.letter == '%') {
            text_.push_back('%');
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
            text_.push_back('-');  // zeros go between the sign and the digits
            shown.remove_prefix(1);
        }
        text_.append(pad, c.zero ? '0' : ' ');
        text_.append(shown);
    }
    spill();
}
