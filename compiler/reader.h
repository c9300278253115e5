// The source reader: tokens for the section parsers, text bodies for the text sections, and the
// physical line count that every diagnostic shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "run.h"

enum token_type : int32_t {
    TOKEN_CTL = 1,
    TOKEN_VOC = 2,
    TOKEN_OTX = 3,
    TOKEN_LTX = 4,
    TOKEN_CON = 5,
    TOKEN_STX = 6,
    TOKEN_MTX = 7,
    TOKEN_OBJ = 8,
    TOKEN_PRO = 9,
    TOKEN_UNDERSCORE = 10,
    TOKEN_WORD = 11,
    TOKEN_NUMBER = 12,
    TOKEN_SLASH_NUMBER = 13,
    TOKEN_EOF = 14,
    TOKEN_FLAG_REF = 15,
    TOKEN_STRING = 16,
    TOKEN_SETTING = 17,
};

constexpr std::size_t line_piece_length = 32767;  // longer physical lines arrive in pieces
constexpr std::size_t max_token_length = 2047;

struct source_reader {
    std::string content;     // the whole source, CR LF already turned into LF
    std::size_t next = 0;    // offset in content of the next piece
    std::string_view line;   // the current piece in content, with its line break when it has one
    std::size_t pos = 0;     // where the next token search starts in line
    int32_t line_number = 0;
    bool eof = false;
    bool empty_line = false;  // the last significant-line search skipped an empty line

    token_type type = TOKEN_EOF;
    std::string text;
    bool at_line_start = false;

    std::vector<std::string_view> body;  // the pieces of the text body being read, kept for reuse
};

// Opens the source file (G010 when it cannot be read) and reads the first token.
void reader_open(compiler_run& run, const std::string& path);
// The same on source text already in memory.
void reader_open_text(compiler_run& run, std::string content);
void reader_close(compiler_run& run);

token_type next_token(compiler_run& run);
void expect(compiler_run& run, token_type type);
void expect_at_line_start(compiler_run& run, token_type type);
std::string read_text_body(compiler_run& run);

// The value of the current number, slash-number or flag-reference token; L180 when it does not
// fit a signed 32-bit integer.
int32_t token_number(compiler_run& run);

inline const source_reader& reader_of(const compiler_run& run) { return *run.reader; }
inline token_type current_type(const compiler_run& run) { return run.reader->type; }
inline const std::string& current_text(const compiler_run& run) { return run.reader->text; }
