// One output of the compiler in the making: the bytes gather in a large buffer that goes to the
// atomic writer a block at a time. put() reads printf-style formats, so that the listing's lines
// read as written, but formats the numbers itself, with no string per line.
#pragma once

#include <cstdint>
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
        text_.append(text);
        spill();
        return *this;
    }
    output_buffer& operator<<(char c) {
        text_.push_back(c);
        return *this;
    }
    // Room for at most count bytes at the end, which the caller fills; end_at() gives back the
    // part it did not use.
    char* reserve_end(size_t count);
    void end_at(const char* end);

    // Hands the rest to the file; false when any write to it failed.
    bool flush();
    const std::string& text() const { return text_; }

private:
    void put_formatted(std::string_view format, const format_arg* args);
    void spill() {
        if (file_ && text_.size() >= block_size) flush();
    }

    static constexpr size_t block_size = 1 << 20;
    atomic_file* file_;
    std::string text_;
    bool failed_ = false;
};

// put() into a string of its own: the diagnostics the back end prints.
template <typename... Args>
std::string format_text(std::string_view format, const Args&... args) {
    output_buffer text;
    text.put(format, args...);
    return text.text();
}
