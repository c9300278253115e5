// One output of the compiler in the making: the bytes gather in a large buffer that goes to the
// atomic writer a block at a time. The hot lines of the listing are built with << from literal
// pieces and the number forms below, straight into the buffer; put() reads printf-style formats
// for the rest, so that those lines read as written.
#pragma once

#include <array>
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

namespace number_text {

constexpr std::array<uint64_t, 20> powers_of_ten = [] {
    std::array<uint64_t, 20> powers{};
    powers[0] = 1;
    for (size_t n = 1; n < powers.size(); ++n) powers[n] = powers[n - 1] * 10;
    return powers;
}();

// "00" to "99": two digits for each division.
constexpr std::array<char, 200> digit_pairs = [] {
    std::array<char, 200> pairs{};
    for (int n = 0; n < 100; ++n) {
        pairs[2 * n] = static_cast<char>('0' + n / 10);
        pairs[2 * n + 1] = static_cast<char>('0' + n % 10);
    }
    return pairs;
}();

template <typename Unsigned>
void put_digits(char* first, char* end, Unsigned value) {
    for (; end - first >= 2; value /= 100) {
        end -= 2;
        std::memcpy(end, &digit_pairs[value % 100 * 2], 2);
    }
    if (end != first) *first = static_cast<char>('0' + value % 10);
}

}  // namespace number_text

inline size_t longest_zero_padded(zero_padded number) {
    return number.width > 20 ? number.width : 20;
}

// Writes the number at out and returns its end. Inline and from the last digit back: labels
// take most numbers of the listing.
inline char* put_zero_padded(char* out, zero_padded number) {
    using number_text::powers_of_ten;
    size_t shown = number.width;
    if (shown >= powers_of_ten.size() || number.value >= powers_of_ten[shown]) {  // wider than asked
        shown = 1;
        while (shown < powers_of_ten.size() && number.value >= powers_of_ten[shown]) ++shown;
    }
    if (number.value <= UINT32_MAX)  // 32-bit division is the quicker
        number_text::put_digits(out, out + shown, static_cast<uint32_t>(number.value));
    else
        number_text::put_digits(out, out + shown, number.value);
    return out + shown;
}

class output_buffer {
public:
    // Without a file the bytes only gather: text() holds them all. With one, the buffer may be
    // storage that served before, whatever it holds.
    explicit output_buffer(atomic_file* file = nullptr, std::string storage = {});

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
    // On this machine every fresh page costs: storage that served before is taken over, and
    // storage of its own is never zeroed, as the bytes are written anyway.
    std::string reused_;
    std::unique_ptr<char[]> fresh_;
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
