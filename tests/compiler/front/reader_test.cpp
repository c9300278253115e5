/*
 * Checks how source text becomes tokens and how the free text under a numbered header becomes one
 * string. Each test opens its text with the section parsers switched off, which leaves the reader
 * on the first token, and then calls the reader's functions by hand. Tables of cases hold the
 * rules, and a parameterized test runs each row under its own name. Errors end a run by throwing
 * run_ended, and the message is then read from the captured output.
 */
#include "front_test.h"

namespace {

using front_test::parsed;

// One token with its position, copied out because the reader overwrites its current token at each
// step. The flag is true only for a token in the first column, so an indented one on a new line
// has it false.
struct token_seen {
    token_type type;
    std::string text;
    int line;
    bool at_line_start;
    bool operator==(const token_seen&) const = default;
};

std::ostream& operator<<(std::ostream& os, const token_seen& t) {
    return os << t.type << " \"" << t.text << "\" line " << t.line << (t.at_line_start ? " ^" : "");
}

// Records the current token before asking for the next, since opening the text has already read
// the first one. The end-of-file token is recorded too, so the result is not empty even for an
// empty source.
std::vector<token_seen> tokens_of(const std::string& source) {
    parsed p(source, false);
    std::vector<token_seen> seen;
    for (;;) {
        const source_reader& r = *p.run.reader;
        seen.push_back({r.type, r.text, r.line_number, r.at_line_start});
        if (r.type == TOKEN_EOF) break;
        next_token(p.run);
    }
    return seen;
}

struct token_case {
    const char* name;
    std::string source;
    std::vector<token_seen> expected;  // the end of the file is implied
};

const token_case token_cases[] = {
    {"markers_fold_but_quoted_texts_do_not",
     "/voc \"/voc\" \"/VOC\"",
     {{TOKEN_VOC, "/VOC", 1, true}, {TOKEN_STRING, "/voc", 1, false}, {TOKEN_VOC, "/VOC", 1, false}}},
    {"n_tilde_and_c_cedilla_fold_accents_stay",
     "ca\xf1\xf3n fa\xe7",
     {{TOKEN_WORD, "CA\xd1\xf3N", 1, true}, {TOKEN_WORD, "FA\xc7", 1, false}}},
    {"numbers_have_no_sign",
     "-1 007",
     {{TOKEN_WORD, "-1", 1, true}, {TOKEN_NUMBER, "007", 1, false}}},
    {"prefixed_numbers_and_lone_prefixes",
     "/25 @25 _ / @ /2a",
     {{TOKEN_SLASH_NUMBER, "/25", 1, true}, {TOKEN_FLAG_REF, "@25", 1, false},
      {TOKEN_UNDERSCORE, "_", 1, false}, {TOKEN_WORD, "/", 1, false}, {TOKEN_WORD, "@", 1, false},
      {TOKEN_WORD, "/2A", 1, false}}},
    {"comment_after_a_token_and_comment_lines",
     "GET LAMP ; take it\n;whole line\n  ; indented\n DONE",
     {{TOKEN_WORD, "GET", 1, true}, {TOKEN_WORD, "LAMP", 1, false}, {TOKEN_WORD, "DONE", 4, false}}},
    {"setting_keeps_blanks_and_case_up_to_the_comment",
     "$WindowWidth=80 ; ancho\nX",
     {{TOKEN_SETTING, "WindowWidth=80 ", 1, true}, {TOKEN_WORD, "X", 2, true}}},
    {"setting_on_the_last_line_without_line_break",
     "\t$A=1",
     {{TOKEN_SETTING, "A=1", 1, false}}},
    {"quoted_text_keeps_case_and_may_be_empty",
     "\"Hola, Mundo\" \"\"x",
     {{TOKEN_STRING, "Hola, Mundo", 1, true}, {TOKEN_STRING, "", 1, false},
      {TOKEN_WORD, "X", 1, false}}},
    {"unclosed_quote_ends_at_its_line",
     "\"abc def\nX",
     {{TOKEN_STRING, "abc def", 1, true}, {TOKEN_WORD, "X", 2, true}}},
    {"quote_inside_a_word_is_part_of_it",
     "abc\"def",
     {{TOKEN_WORD, "ABC\"DEF", 1, true}}},
    {"carriage_returns_before_line_feeds_are_dropped",
     "A\r\nB\r\n\r\nC\rD",
     {{TOKEN_WORD, "A", 1, true}, {TOKEN_WORD, "B", 2, true}, {TOKEN_WORD, "C\rD", 4, true}}},
    {"empty_and_blank_lines_count",
     "\n\n   \nA",
     {{TOKEN_WORD, "A", 4, true}}},
    {"long_lines_arrive_in_counted_pieces",
     "A" + std::string(32766, ' ') + "B\nC",
     {{TOKEN_WORD, "A", 1, true}, {TOKEN_WORD, "B", 2, true}, {TOKEN_WORD, "C", 3, true}}},
    {"longest_token", std::string(2047, 'x'), {{TOKEN_WORD, std::string(2047, 'X'), 1, true}}},
};

// GoogleTest finds this overload by the type of its argument. Without it, a failing case would be
// shown as the raw bytes of the struct.
void PrintTo(const token_case& c, std::ostream* os) {
    *os << c.name;
}

class token_rules : public testing::TestWithParam<token_case> {};

TEST_P(token_rules, give_the_expected_tokens) {
    std::vector<token_seen> expected = GetParam().expected;
    std::vector<token_seen> seen = tokens_of(GetParam().source);
    // An assertion that stops the test, because back() on an empty vector is undefined.
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().type, TOKEN_EOF);
    // The table leaves out the end of the file, so it goes before the comparison; its line number
    // is not checked here.
    seen.pop_back();
    EXPECT_EQ(seen, expected);
}

// The case name becomes part of the test name, so it must be unique in its table and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(reader, token_rules, testing::ValuesIn(token_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(reader, end_of_file_repeats) {
    parsed p("A", false);
    EXPECT_EQ(next_token(p.run), TOKEN_EOF);
    // A parser may ask again after the end: it gets the same answer, and the line number used in
    // error messages does not move on.
    EXPECT_EQ(next_token(p.run), TOKEN_EOF);
    EXPECT_EQ(p.run.reader->line_number, 1);
}

TEST(reader, token_longer_than_2047_characters_is_refused) {
    // One character more than the longest token accepted in the table above. The A comes first on
    // purpose: an error in the first token would be caught while the text is being opened, and the
    // call below would not throw.
    parsed p("A\n\"" + std::string(2048, 'x') + "\"", false);
    EXPECT_THROW(next_token(p.run), run_ended);
    EXPECT_EQ(p.output(), "juego.sce:2:L170: Error sintactico: elemento de mas de 2047 caracteres.\n");
}

TEST(reader, number_values) {
    // The prefix of "/25" and "@255" is left out of the value, and leading zeros do not make a
    // number octal: "007" is 7.
    for (auto [source, value] : {std::pair{"007", 7}, {"/25", 25}, {"@255", 255},
                                 {"2147483647", 2147483647}}) {
        parsed p(source, false);
        EXPECT_EQ(token_number(p.run), value) << source;
    }
    // One above the largest 32-bit signed value. It is read as a token without complaint and
    // refused when its value is asked for.
    parsed p("2147483648", false);
    EXPECT_THROW(token_number(p.run), run_ended);
    EXPECT_EQ(p.output(), "juego.sce:1:L180: Error sintactico: numero demasiado grande (maximo 2147483647).\n");
}

// Besides the text, a case gives the token and line where the reader stands afterwards. The body
// is read by lines and not by tokens, so this shows that the section parser can carry on from
// there.
struct body_case {
    const char* name;
    std::string source;  // a text header first
    std::string body;
    token_type next;
    int next_line;
};

// Lines are joined with one blank, and an empty line adds a backslash and an n, two characters,
// with no blank before them. So "Uno", two empty lines and "Dos" give "Uno\n\n Dos". Before any
// text the first empty line adds nothing: two of them before "Hola" give "\nHola". A slash in the
// first column ends the text, even alone, but an indented one belongs to it. Comment lines are
// dropped only until the text starts; later a semicolon is plain text.
const body_case body_cases[] = {
    {"paragraph_break", "/0\nHola,\n\nAdi\xf3s.\n/1", "Hola,\\n Adi\xf3s.", TOKEN_SLASH_NUMBER, 5},
    {"paragraph_break_with_carriage_returns", "/0\r\nHola,\r\n\r\nAdi\xf3s.\r\n/1",
     "Hola,\\n Adi\xf3s.", TOKEN_SLASH_NUMBER, 5},
    {"lines_join_with_one_blank", "/0\nUno\n  dos\ntres\n/MTX", "Uno   dos tres", TOKEN_MTX, 5},
    {"each_further_empty_line_adds_an_escape", "/0\nUno\n\n\nDos\n/1", "Uno\\n\\n Dos",
     TOKEN_SLASH_NUMBER, 6},
    {"empty_line_after_the_last_line", "/0\nUno\n\n/1", "Uno\\n", TOKEN_SLASH_NUMBER, 4},
    {"empty_lines_before_the_first_line", "/0\n\n\nHola\n/1", "\\nHola", TOKEN_SLASH_NUMBER, 5},
    {"header_followed_by_header", "/0\n/1\n", "", TOKEN_SLASH_NUMBER, 2},
    {"header_followed_by_marker_after_empty_lines", "/0\n\n/OBJ", "", TOKEN_OBJ, 3},
    {"rest_of_the_header_line_is_ignored", "/7 Texto ignorado\nCuerpo\n/8", "Cuerpo",
     TOKEN_SLASH_NUMBER, 3},
    {"indented_header", "  /3\nX\n/4", "X", TOKEN_SLASH_NUMBER, 3},
    {"comments_skipped_only_before_the_first_line", "/0\n;c\nHola\n;dentro\n /x\n/1",
     "Hola ;dentro  /x", TOKEN_SLASH_NUMBER, 6},
    {"end_of_file_ends_the_text", "/0\nUno\nDos", "Uno Dos", TOKEN_EOF, 3},
    {"end_of_file_after_the_header", "/0", "", TOKEN_EOF, 1},
    {"lone_slash_ends_the_text", "/0\nUno\n/\n", "Uno", TOKEN_WORD, 3},
};

void PrintTo(const body_case& c, std::ostream* os) {
    *os << c.name;
}

class text_body_rules : public testing::TestWithParam<body_case> {};

TEST_P(text_body_rules, give_the_expected_text) {
    const body_case& c = GetParam();
    parsed p(c.source, false);
    // The header is checked first, and the body then starts on the line after it. The indented "
    // /3" passes this check too.
    expect_at_line_start(p.run, TOKEN_SLASH_NUMBER);
    EXPECT_EQ(read_text_body(p.run), c.body);
    EXPECT_EQ(p.run.reader->type, c.next);
    EXPECT_EQ(p.run.reader->line_number, c.next_line);
    // An error while the text was being opened is caught there and shows only in this status.
    EXPECT_EQ(p.status, 0);
}

INSTANTIATE_TEST_SUITE_P(reader, text_body_rules, testing::ValuesIn(body_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(reader, expect_reports_the_expected_token) {
    parsed p("/STX", false);
    // The message names the token that was wanted, in lower case, and not the one that was found.
    EXPECT_THROW(expect(p.run, TOKEN_VOC), run_ended);
    EXPECT_EQ(p.output(), "juego.sce:1:L020: Error sintactico: se esperaba /voc.\n");
}

}  // namespace
