#include "brx/text.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// Unicode of the bytes 0x80 to 0x9F; the rest of the code page is Latin-1.
constexpr std::array<char16_t, 32> high_block = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The runtime's normal form of each byte.
constexpr std::array<unsigned char, 256> normal_bytes = [] {
    std::array<unsigned char, 256> table{};
    for (int b = 0; b < 256; ++b) table[b] = static_cast<unsigned char>(b);
    for (int b = 'a'; b <= 'z'; ++b) table[b] = static_cast<unsigned char>(b - 0x20);
    const struct {
        unsigned char letter;
        const char* accented;  // upper-case bytes; their lower-case forms are 0x20 above
    } accents[] = {{'A', "\xC0\xC1\xC2\xC4"}, {'E', "\xC8\xC9\xCA\xCB"}, {'I', "\xCC\xCD\xCE\xCF"},
                   {'O', "\xD2\xD3\xD4\xD6"}, {'U', "\xD9\xDA\xDB\xDC"}};
    for (const auto& accent : accents) {
        for (const char* p = accent.accented; *p; ++p) {
            const auto upper = static_cast<unsigned char>(*p);
            table[upper] = accent.letter;
            table[upper + 0x20] = accent.letter;
        }
    }
    table[0xF1] = 0xD1;  // ñ
    table[0xE7] = 0xC7;  // ç
    return table;
}();

constexpr unsigned char undefined_bytes[] = {0x81, 0x8D, 0x8F, 0x90, 0x9D};

// The length of the UTF-8 sequence at bytes[i] and its character; 0 when it is not valid
// (overlong forms, surrogates and values past U+10FFFF included).
std::size_t utf8_sequence(std::string_view bytes, std::size_t i, char32_t& c) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || i + length > bytes.size()) return 0;
    c = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(bytes[i + k]);
        if ((next & 0xC0) != 0x80) return 0;
        c = (c << 6) | (next & 0x3F);
    }
    static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

char32_t cp1252_to_unicode(unsigned char byte) {
    return byte >= 0x80 && byte < 0xA0 ? high_block[byte - 0x80] : byte;
}

std::optional<unsigned char> unicode_to_cp1252(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<unsigned char>(c);
    for (std::size_t i = 0; i < high_block.size(); ++i)
        if (high_block[i] == c) return static_cast<unsigned char>(0x80 + i);
    return std::nullopt;
}

bool cp1252_is_undefined(unsigned char byte) {
    for (unsigned char b : undefined_bytes)
        if (b == byte) return true;
    return false;
}

void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
        return;
    }
    const int length = c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    static constexpr unsigned char leads[] = {0, 0, 0xC0, 0xE0, 0xF0};
    out += static_cast<char>(leads[length] | (c >> (6 * (length - 1))));
    for (int k = length - 2; k >= 0; --k) out += static_cast<char>(0x80 | ((c >> (6 * k)) & 0x3F));
}

std::string cp1252_to_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char b : bytes) append_utf8(out, cp1252_to_unicode(static_cast<unsigned char>(b)));
    return out;
}

char32_t cp1252_shown(unsigned char byte) {
    return cp1252_is_undefined(byte) ? U'?' : cp1252_to_unicode(byte);
}

std::string cp1252_to_utf8_shown(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char b : bytes) append_utf8(out, cp1252_shown(static_cast<unsigned char>(b)));
    return out;
}

bool is_utf8_text(std::string_view bytes) {
    bool multi_byte = false;
    char32_t c = 0;
    for (std::size_t i = 0; i < bytes.size();) {
        // Sources are mostly plain ASCII: eight such bytes are passed at once.
        if (i + 8 <= bytes.size()) {
            std::uint64_t word;
            std::memcpy(&word, bytes.data() + i, 8);
            if ((word & 0x8080808080808080ull) == 0) {
                i += 8;
                continue;
            }
        }
        const std::size_t length = utf8_sequence(bytes, i, c);
        if (length == 0) return false;
        multi_byte = multi_byte || length > 1;
        i += length;
    }
    return multi_byte;
}

cp1252_conversion utf8_to_cp1252(std::string_view utf8) {
    cp1252_conversion result;
    if (utf8.starts_with("\xEF\xBB\xBF")) utf8.remove_prefix(3);
    result.bytes.reserve(utf8.size());
    int line = 1;
    char32_t c = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t length = utf8_sequence(utf8, i, c);
        if (length == 0) c = U'\uFFFD';
        i += length == 0 ? 1 : length;
        const std::optional<unsigned char> byte = unicode_to_cp1252(c);
        if (!byte) result.lost.push_back({line, c});
        result.bytes += static_cast<char>(byte ? *byte : '?');
        if (c == '\n') ++line;
    }
    return result;
}

std::string describe_unmappable(const unmappable_char& lost) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(lost.code));
    return std::string(code) + " en la linea " + std::to_string(lost.line);
}

unsigned char normal_word_byte(unsigned char byte) {
    return normal_bytes[byte];
}

namespace {

// Every case rule below maps one byte at a time.
template <typename Map>
std::string map_bytes(std::string_view text, Map map) {
    std::string mapped(text);
    for (char& c : mapped) c = map(c);
    return mapped;
}

char upper_ascii_char(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 0x20) : c;
}

char lower_ascii_char(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 0x20) : c;
}

}  // namespace

std::string normal_word(std::string_view word) {
    return map_bytes(word.substr(0, word_length),
                     [](char c) { return static_cast<char>(normal_word_byte(static_cast<unsigned char>(c))); });
}

char compiler_word_upper(char c) {
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 'a' && u <= 'z') || u == 0xF1 || u == 0xE7) return static_cast<char>(u - 0x20);
    return c;
}

std::string compiler_word_upper(std::string_view word) {
    return map_bytes(word, [](char c) { return compiler_word_upper(c); });
}

std::string compiler_vocabulary_key(std::string_view word) {
    return compiler_word_upper(word.substr(0, word_length));
}

std::string upper_ascii(std::string_view text) {
    return map_bytes(text, upper_ascii_char);
}

std::string lower_ascii(std::string_view text) {
    return map_bytes(text, lower_ascii_char);
}

bool same_ascii_name(std::string_view a, std::string_view b) {
    return a.size() == b.size() && upper_ascii(a) == upper_ascii(b);
}

char latin1_upper(char c) {
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 'a' && u <= 'z') || (u >= 0xE0 && u <= 0xFE && u != 0xF7)) return static_cast<char>(u - 0x20);
    return c;
}

std::string latin1_upper(std::string_view text) {
    return map_bytes(text, [](char c) { return latin1_upper(c); });
}

std::string json_string(std::string_view text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') out += std::string("\\") + char(c);
        else if (c == '<') out += "\\u003c";
        else if (c < 0x20) {
            static const char hex[] = "0123456789abcdef";
            out += std::string("\\u00") + hex[c >> 4] + hex[c & 15];
        } else out += char(c);
    }
    return out + "\"";
}

std::string heading_anchor(std::string_view heading) {
    std::string out;
    for (char c : heading) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80 || std::isalnum(byte) || c == '-' || c == '_') out += static_cast<char>(std::tolower(byte));
        else if (c == ' ') out += '-';
    }
    return out;
}

std::string html_escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '"') out += "&quot;";
        else out += c;
    }
    return out;
}
