// Text rules every program shares: Windows-1252 (the code page of every source and game text)
// to and from Unicode, telling a UTF-8 file from a Windows-1252 one, and the rules by which words
// are upper-cased and compared. The editor reaches these through its Qt adapter (Cp1252.h).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// ---- Windows-1252 and Unicode ----
//
// The one rule for the five bytes Windows-1252 leaves undefined (0x81 0x8D 0x8F 0x90 0x9D): each
// stands for the C1 control character of the same code, both ways. Every byte string therefore
// survives a trip through Unicode and back, so an editor never changes a byte it did not touch.

char32_t cp1252_to_unicode(unsigned char byte);
// The byte that holds c; none when Windows-1252 cannot hold it.
std::optional<unsigned char> unicode_to_cp1252(char32_t c);
bool cp1252_is_undefined(unsigned char byte);

std::string cp1252_to_utf8(std::string_view bytes);

// What a player sees: the runtime prints an undefined byte as "?", since it has no character to
// show. A program that compares with a game's screen (the walkthrough tester) decodes this way.
char32_t cp1252_shown(unsigned char byte);
std::string cp1252_to_utf8_shown(std::string_view bytes);

void append_utf8(std::string& out, char32_t c);

// ---- UTF-8 sources ----

// The mark some editors put at the start of a UTF-8 file: it is no text of the file.
inline constexpr std::string_view utf8_byte_order_mark = "\xEF\xBB\xBF";
inline std::string_view without_byte_order_mark(std::string_view text) {
    return text.starts_with(utf8_byte_order_mark) ? text.substr(utf8_byte_order_mark.size()) : text;
}

// Valid UTF-8 holding at least one multi-byte sequence: such a file was saved as UTF-8. Plain
// ASCII is both, and is left alone.
bool is_utf8_text(std::string_view bytes);

// A character of a UTF-8 text that Windows-1252 cannot hold, and the line (from 1) it is on.
struct unmappable_char {
    int line = 0;
    char32_t code = 0;
};

struct cp1252_conversion {
    std::string bytes;  // each unmappable character is written as "?"
    std::vector<unmappable_char> lost;
};

// Converts valid UTF-8 (a leading byte-order mark is dropped) to Windows-1252.
cp1252_conversion utf8_to_cp1252(std::string_view utf8);

// "U+2603 en la linea 4": a tool's message names a lost character by its code, which any code
// page can print.
std::string describe_unmappable(const unmappable_char& lost);

// ---- Words ----
//
// The one rule by which words are compared is the runtime's normal form: lower case to upper case
// (ñ and ç included), the accents of á à â ä é è ê ë í ì î ï ó ò ô ö ú ù û ü dropped (upper-case
// forms likewise), then cut to 10 characters. Bytes are Windows-1252.

constexpr std::size_t word_length = 10;

unsigned char normal_word_byte(unsigned char byte);
std::string normal_word(std::string_view word);

// The compiler reads a word with a to z, ñ and ç upper-cased and accents kept, and writes the
// vocabulary sorted by those bytes: the listings are fixed byte for byte, so this reading stays.
// The runtime's normal form makes "LEÓN" and "LEON" one word at play time all the same.
char compiler_word_upper(char c);
std::string compiler_word_upper(std::string_view word);
// The key by which the preprocessor's _voc_WORD finds a vocabulary entry: the text must name the
// entry the compiler will make of the same word, so it is the compiler's reading, cut to 10.
std::string compiler_vocabulary_key(std::string_view word);

// Keywords of formats (setting names, chunk types, file extensions) are ASCII: only a to z fold.
std::string upper_ascii(std::string_view text);
std::string lower_ascii(std::string_view text);
bool same_ascii_name(std::string_view a, std::string_view b);

// The preprocessor's symbol names are identifiers, not words: case is ignored over all Latin-1
// letters (ÿ excepted, whose capital is outside Latin-1) but accents are kept, so a symbol
// matches only as it was written.
char latin1_upper(char c);
std::string latin1_upper(std::string_view text);

// ---- Web pages ----

// Text put inside an HTML element or a quoted attribute: & < > " escaped.
std::string html_escape(std::string_view text);
// The text (UTF-8) as a quoted JSON string, also safe inside <script>: no "<" to end the element
// early.
std::string json_string(std::string_view text);

// The anchor of a Markdown heading (UTF-8), as the Markdown viewers make it: lower case, blanks
// to "-", punctuation dropped, letters beyond ASCII kept.
std::string heading_anchor(std::string_view heading);
