#include "reader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <optional>

#include "brx/files.h"
#include "brx/text.h"
#include "diagnostics.h"

namespace {

const struct {
    const char* text;
    token_type type;
} section_markers[] = {
    {"/CTL", TOKEN_CTL}, {"/VOC", TOKEN_VOC}, {"/OTX", TOKEN_OTX}, {"/LTX", TOKEN_LTX},
    {"/CON", TOKEN_CON}, {"/STX", TOKEN_STX}, {"/MTX", TOKEN_MTX}, {"/OBJ", TOKEN_OBJ},
    {"/PRO", TOKEN_PRO},
};

enum token_form { FORM_WORD, FORM_QUOTED, FORM_SETTING };

// The source is read as text: a carriage return before a line feed is not part of the line.
// The runs between carriage returns move down in place, so the source is never copied, and a
// source without any is left as it is.
void drop_carriage_returns(std::string& text) {
    size_t kept = text.find('\r');
    for (size_t at = kept; at < text.size();) {
        size_t next = std::min(text.find('\r', at + 1), text.size());
        size_t from = at + 1 < text.size() && text[at + 1] == '\n' ? at + 1 : at;
        std::memmove(text.data() + kept, text.data() + from, next - from);
        kept += next - from;
        at = next;
    }
    if (kept != std::string::npos) text.resize(kept);
}

// The next physical line, or the next piece of a long one; false at the end of the file, when
// the line buffer keeps the last line read.
bool read_piece(source_reader& r) {
    if (r.next >= r.content.size()) {
        r.eof = true;
        return false;
    }
    // Searching no further than one piece keeps a huge line linear.
    std::size_t limit = std::min(r.content.size() - r.next, line_piece_length);
    const char* start = r.content.data() + r.next;
    const void* line_break = std::memchr(start, '\n', limit);
    std::size_t length = line_break ? static_cast<const char*>(line_break) - start + 1 : limit;
    r.line = std::string_view(start, length);
    r.next += length;
    ++r.line_number;
    return true;
}

// Skips empty lines (noting that it did) and comment lines.
void read_significant_line(source_reader& r) {
    if (!read_piece(r)) return;
    r.empty_line = false;
    while (r.line[0] == '\n' || r.line[0] == ';') {
        if (r.line[0] == '\n') r.empty_line = true;
        if (!read_piece(r)) return;
    }
    r.pos = 0;
}

char char_at(const source_reader& r, std::size_t at) {
    return at < r.line.size() ? r.line[at] : '\n';
}

void skip_blanks(source_reader& r) {
    while (char_at(r, r.pos) == ' ' || char_at(r, r.pos) == '\t') ++r.pos;
}

bool ends_line(char c) {
    return c == '\n' || c == ';';
}

// A blank, a tab or the end of the line ends a word: a table, as every character of a word is
// tested.
constexpr std::array<bool, 256> word_ends = [] {
    std::array<bool, 256> ends{};
    for (unsigned char c : {' ', '\t', '\n', ';'}) ends[c] = true;
    return ends;
}();

bool ends_word(char c) {
    return word_ends[static_cast<unsigned char>(c)];
}

bool all_digits(std::string_view s, std::size_t from) {
    if (from >= s.size()) return false;
    for (std::size_t i = from; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

// A lone "/" or "@" has no number to read and is taken as a word.
token_type classify(std::string_view text, token_form form) {
    if (text.size() == 4 && text[0] == '/')
        for (const auto& marker : section_markers)
            if (text == marker.text) return marker.type;
    if (form == FORM_QUOTED) return TOKEN_STRING;
    if (form == FORM_SETTING) return TOKEN_SETTING;
    switch (text[0]) {
    case '_':
        return text.size() == 1 ? TOKEN_UNDERSCORE : TOKEN_WORD;
    case '/':
        return all_digits(text, 1) ? TOKEN_SLASH_NUMBER : TOKEN_WORD;
    case '@':
        return all_digits(text, 1) ? TOKEN_FLAG_REF : TOKEN_WORD;
    default:
        return all_digits(text, 0) ? TOKEN_NUMBER : TOKEN_WORD;
    }
}

// The token's text is in r.text already; its buffer serves every token.
void set_token(compiler_run& run, token_form form) {
    source_reader& r = *run.reader;
    if (r.text.size() > max_token_length) report_error(run, ERROR_SYNTAX, L_TOKEN_TOO_LONG);
    r.type = classify(r.text, form);
}

// An unclosed quote ends at the end of its line.
void read_quoted(source_reader& r) {
    std::size_t start = r.pos + 1;
    std::size_t end = start;
    while (end < r.line.size() && r.line[end] != '"' && r.line[end] != '\n') ++end;
    r.pos = char_at(r, end) == '"' ? end + 1 : end;
    r.text.assign(r.line.substr(start, end - start));
}

// A ";" after a setting stays to be read, so that it ends the line as a comment.
void read_setting(source_reader& r) {
    std::size_t start = r.pos + 1;
    std::size_t end = start;
    while (!ends_line(char_at(r, end))) ++end;
    r.pos = char_at(r, end) == ';' ? end : end + 1;
    r.text.assign(r.line.substr(start, end - start));
}

// compiler_word_upper as a table: every word of the source goes through it.
const std::array<char, 256>& word_upper_table() {
    static const std::array<char, 256> table = [] {
        std::array<char, 256> upper{};
        for (int c = 0; c < 256; ++c) upper[c] = compiler_word_upper(static_cast<char>(c));
        return upper;
    }();
    return table;
}

// One pass that finds the word's end and folds it: a token is a few characters, for which
// push_back is cheaper than a copy and a second pass.
void read_word(source_reader& r) {
    const std::array<char, 256>& upper = word_upper_table();
    const char* at = r.line.data() + r.pos;
    const char* line_end = r.line.data() + r.line.size();
    r.text.clear();
    for (; at != line_end && !ends_word(*at); ++at) r.text.push_back(upper[static_cast<unsigned char>(*at)]);
    r.pos = static_cast<std::size_t>(at - r.line.data());
}

// Moves to the first character of the next token; false at the end of the file.
bool find_token_start(source_reader& r) {
    for (;;) {
        if (r.eof) return false;
        skip_blanks(r);
        if (!ends_line(char_at(r, r.pos))) return true;
        read_significant_line(r);
    }
}

void set_eof_token(source_reader& r) {
    r.type = TOKEN_EOF;
    r.text.clear();
}

// The raw body is its pieces one after another; a piece holds a line break only as its last
// byte. A line break followed by another is the new-line escape; any other line break is a
// blank. The text is never longer than the raw body, so it takes one allocation of that size.
std::string join_body(const std::vector<std::string_view>& pieces) {
    std::size_t raw_size = 0;
    for (std::string_view piece : pieces) raw_size += piece.size();
    std::string text;
    text.reserve(raw_size);
    bool pending_break = false;  // the last raw byte was a line break not yet converted
    for (std::string_view piece : pieces) {
        bool line_break = piece.back() == '\n';
        std::string_view bytes = piece.substr(0, piece.size() - line_break);
        if (pending_break) {
            pending_break = false;
            if (bytes.empty()) {
                text += "\\n";
                continue;
            }
            text += ' ';
        }
        text.append(bytes);
        pending_break = line_break;
    }
    if (pending_break) text += ' ';
    if (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

void start_reading(compiler_run& run, std::string content) {
    source_reader& r = *run.reader;
    r = source_reader{};
    drop_carriage_returns(content);
    r.content = std::move(content);
    read_significant_line(r);
    next_token(run);
}

// A source saved as UTF-8 compiles, but each of its accented letters would reach the game as two
// bytes ("Ã¡" for "á"): one warning names the first line that holds one.
void warn_of_utf8(compiler_run& run, const std::string& content) {
    if (!is_utf8_text(content)) return;
    auto first = std::find_if(content.begin(), content.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    int line = 1 + static_cast<int>(std::count(content.begin(), first, '\n'));
    report_warning(run, line,
                   "A010: Aviso: el fichero esta en UTF-8 y el juego mostrara mal sus letras acentuadas; "
                   "guardalo en Windows-1252.\n");
}

}  // namespace

void reader_open(compiler_run& run, const std::string& path) {
    // A directory is no source: the reader refuses anything but a regular file.
    std::optional<std::string> content = read_whole_file(path);
    if (!content) report_error(run, ERROR_GENERAL, G_NO_INPUT);
    if (content->starts_with(utf8_byte_order_mark)) content->erase(0, utf8_byte_order_mark.size());
    warn_of_utf8(run, *content);
    start_reading(run, std::move(*content));
}

void reader_open_text(compiler_run& run, std::string content) {
    start_reading(run, std::move(content));
}

void reader_close(compiler_run& run) {
    source_reader& r = *run.reader;
    r.content = std::string{};
}

token_type next_token(compiler_run& run) {
    source_reader& r = *run.reader;
    r.at_line_start = false;
    if (!find_token_start(r)) {
        set_eof_token(r);
        return r.type;
    }
    bool first_column = r.pos == 0;
    char c = r.line[r.pos];
    if (c == '"') {
        read_quoted(r);
        set_token(run, FORM_QUOTED);
    } else if (c == '$') {
        read_setting(r);
        set_token(run, FORM_SETTING);
    } else {
        read_word(r);
        set_token(run, FORM_WORD);
    }
    r.at_line_start = first_column;
    return r.type;
}

void expect(compiler_run& run, token_type type) {
    if (run.reader->type != type) report_error(run, ERROR_SYNTAX, type);
    next_token(run);
}

void expect_at_line_start(compiler_run& run, token_type type) {
    source_reader& r = *run.reader;
    if (r.type != type) report_error(run, ERROR_SYNTAX, type);
    r.pos = 0;
    skip_blanks(r);
    r.at_line_start = r.pos == 0;
    if (ends_line(char_at(r, r.pos))) {
        r.type = TOKEN_WORD;
        r.text.clear();
        return;
    }
    read_word(r);
    set_token(run, FORM_WORD);
    if (r.type == TOKEN_SLASH_NUMBER || r.type == TOKEN_NUMBER) read_significant_line(r);
}

// An empty line in the body, and one skipped before it, stands for two line breaks.
std::string read_text_body(compiler_run& run) {
    source_reader& r = *run.reader;
    r.body.clear();
    if (r.line[0] != '/') {
        if (r.empty_line) r.body.insert(r.body.end(), 2, "\n");
        r.body.push_back(r.line);
        while (read_piece(r) && r.line[0] != '/') {
            if (r.line[0] == '\n') r.body.push_back("\n");
            r.body.push_back(r.line);
        }
    }
    r.pos = 0;
    next_token(run);
    return join_body(r.body);
}

int32_t token_number(compiler_run& run) {
    const std::string& text = run.reader->text;
    std::size_t from = text[0] == '/' || text[0] == '@' ? 1 : 0;
    int64_t value = 0;
    for (std::size_t i = from; i < text.size(); ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > std::numeric_limits<int32_t>::max())
            report_error(run, ERROR_SYNTAX, L_NUMBER_TOO_BIG);
    }
    return static_cast<int32_t>(value);
}
