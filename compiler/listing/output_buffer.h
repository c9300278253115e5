// One output of the compiler in the making: the bytes gather in a large buffer that goes to the
// atomic writer a block at a time. The hot lines of the listing are built with << from literal
// pieces and the number forms below, straight into the buffer; put() reads printf-style formats
// for the rest, so that those lines read as written.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "brx/files.h"

// One argument of put(): a number (signed or not) or a text.
struct format_arg {
    enum kind_t { SIGNED, UNSIGNED, TEXT } kind;
    int64_t number = 0;
    std::string_view text;
    format_arg(int v) : kind(SIGNED), number(v) {}
    format_arg(long v) : kind(SIGNED), number(v) {}
    format_arg(unsigned v) : kind(UNSIGNED), number(v) {}
    format_arg(unsigned long v) : kind(UNSIGNED), number(static_cast<int64_t>(v)) {}
    format_arg(const char* v) : kind(TEXT), text(v) {}
    format_arg(const std::string& v) : kind(TEXT), text(v) {}
    format_arg(std::string_view v) : kind(TEXT), text(v) {}
};

// The number forms of <<: %x of the 32-bit value, %d, and %0Nd (%0Nu) of a number that is not
// negative.
struct hex {
    uint32_t value;
};
struct decimal {
    int64_t value;
};
struct zero_padded {
    uint64_t value;
    size_t width;
};

inline size_t longest_zero_padded(zero_padded number) {
    return number.width > 20 ? number.width : 20;
}

// Writes the number at out and returns its end.
inline char* put_zero_padded(char* out, zero_padded number) {
    char digits[20];
    size_t length = static_cast<size_t>(std::to_chars(digits, digits + 20, number.value).ptr - digits);
    size_t pad = number.width > length ? number.width - length : 0;
    std::memset(out, '0', pad);
    std::memcpy(out + pad, digits, length);
    return out + pad + length;
}

class output_buffer {
public:
    // Without a file the bytes only gather: text() holds them all.
    explicit output_buffer(atomic_file* file = nullptr);

    // The conversions d, i, u, x, s and c, with a "0" flag and a width; length letters (z, l)
    // are read and ignored.
    template <typename... Args>
    output_buffer& put(std::string_view format, const Args&... args) {
        const format_arg list[sizeof...(Args) + 1] = {format_arg(args)..., format_arg(0)};
        put_formatted(format, list);
        return *this;
    }
    output_buffer& operator<<(std::string_view text) {
        std::memcpy(reserve_end(text.size()), text.data(), text.size());
        end_ += text.size();
        return *this;
    }
    output_buffer& operator<<(char c) {
        *reserve_end(1) = c;
        ++end_;
        return *this;
    }
    output_buffer& operator<<(hex number);
    output_buffer& operator<<(decimal number);
    output_buffer& operator<<(zero_padded number) {
        end_ = put_zero_padded(reserve_end(longest_zero_padded(number)), number);
        return *this;
    }

    // Room for at most count bytes at the end, which the caller fills; end_at() gives back the
    // part it did not use.
    char* reserve_end(size_t count) {
        if (limit_ - end_ < static_cast<ptrdiff_t>(count)) make_room(count);
        return end_;
    }
    void end_at(char* end) { end_ = end; }

    // Hands the rest to the file; false when any write to it failed.
    bool flush();
    std::string_view text() const { return {begin_, static_cast<size_t>(end_ - begin_)}; }

private:
    void put_formatted(std::string_view format, const format_arg* args);
    void make_room(size_t count);

    atomic_file* file_;
    std::unique_ptr<char[]> bytes_;  // not zeroed: every byte is written before it is read
    char* begin_;
    char* end_;
    char* limit_;     // where the quick test of reserve_end() stops: a whole block, with a file
    char* capacity_;  // the end of the storage; the last piece of a block may run past limit_ to it
    bool failed_ = false;
};

// put() into a string of its own: the diagnostics the back end prints.
template <typename... Args>
std::string format_text(std::string_view format, const Args&... args) {
    output_buffer text;
    text.put(format, args...);
    return std::string(text.text());
}
