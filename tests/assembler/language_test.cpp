// The assembly language: line pieces and markers, comments, tokens, labels, numbers, strings,
// directives and their messages.
#include <gtest/gtest.h>

#include "helpers.h"

namespace {

std::string errors_of(const std::string& listing) {
    return assemble_text(listing).output;
}

// The listing followed by a :main, so that only its own messages are printed.
std::string with_main(const std::string& listing) {
    return errors_of(listing + "\n section code\n:main\n");
}

TEST(Language, DataDirectives) {
    const std::pair<const char*, const char*> cases[] = {
        {"dc.b \"abc\"", "E0 61 62 63 00"},
        {"dc.b 1 \"a\\nb\\tc\" 9 9", "01 E0 61 0A 62 5C 74 63 00"},
        {"dc.b 0xE0 72 0x00.b 300 -1", "E0 48 00 2C FF"},
        {"dc.w 1 0x1234 -2", "00 01 12 34 FF FE"},
        {"dc.l 001.l 010 2.l -1", "00 00 00 01 00 00 00 0A 00 00 00 02 FF FF FF FF"},
        {"ds.b 3\n ds.w 1\n ds.l 1\n dc.b 7", "00 00 00 00 00 00 00 00 00 07"},
        // Only the first ten tokens are read: the directive and nine numbers.
        {"dc.b 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16", "01 02 03 04 05 06 07 08 09"},
        {"return 0 ; debemos salir de todas las funciones", "31 00"},
        {"return\t0\r", "31 00"},
        // A ";" inside a string belongs to it in both passes, so what follows keeps its address.
        {"dc.b \"a;b\" ; comentario \"x\"\n dc.l :tras\n:tras", "E0 61 3B 62 00 00 00 00 2D"},
    };
    for (auto [lines, expected] : cases) EXPECT_EQ(code_bytes(lines), hex_bytes(expected)) << lines;
}

TEST(Language, LabelExpressions) {
    // :main at 36; the labels below it at 36 + 16.
    const std::string tail = ":tabla\n:otra\n dc.l 0\n";
    EXPECT_EQ(code_bytes(" dc.l :tabla :tabla:8 :tabla::otra :main", tail),
              hex_bytes("00 00 00 34 00 00 00 3C 00 00 00 68 00 00 00 24 00 00 00 00"));
    // The first definition of a name is used everywhere; the second one is named in a warning,
    // unless "weak" says it is a stand-in.
    assembled twice = assemble_text(" section code\n:main\n:x\n dc.l :x\n:x\n dc.l :x\n");
    ASSERT_TRUE(twice.result.assembled);
    EXPECT_EQ(word_at(twice.result.story, 36), 36u);
    EXPECT_EQ(word_at(twice.result.story, 40), 36u);
    EXPECT_EQ(twice.output.substr(0, twice.output.find('\n') + 1),
              "Warning - Label :x defined twice, the first definition is kept - File t.ula, line 5\n");
    EXPECT_EQ(twice.result.status, 0);
    for (const char* listing : {" section code\n:main\n:x\n dc.l :x\n weak :x\n:x\n dc.l :x\n",
                                " section code\n weak :x\n:main\n:x\n dc.l :x\n:x\n dc.l :x\n"}) {
        assembled stand_in = assemble_text(listing);
        EXPECT_TRUE(stand_in.result.story == twice.result.story) << listing;
        EXPECT_EQ(stand_in.output.find("Warning"), std::string::npos) << listing;
    }
    EXPECT_NE(assemble_text(" section code\n:main\n weak x\n").output.find("ERROR - Unparseable operand"),
              std::string::npos);
}

// A number that does not fit the directive keeps only its low bytes, with a warning naming it.
TEST(Language, ANumberTooBigForDcBOrDcWIsNamed) {
    const struct {
        const char* line;
        const char* bytes;
        const char* warning;
    } cases[] = {
        {" dc.b 0x1ff 7", "FF 07", "Warning - Value 0x1ff does not fit in dc.b, only its low byte is stored - File t.ula, line 3\n"},
        {" dc.b 256", "00", "Warning - Value 256 does not fit in dc.b, only its low byte is stored - File t.ula, line 3\n"},
        {" dc.b -129", "7F", "Warning - Value -129 does not fit in dc.b, only its low byte is stored - File t.ula, line 3\n"},
        {" dc.w 0x10002", "00 02",
         "Warning - Value 0x10002 does not fit in dc.w, only its low two bytes are stored - File t.ula, line 3\n"},
        {" dc.b 255 0 -1 -128 0xff", "FF 00 FF 80 FF", ""},
        {" dc.w 65535 -32768", "FF FF 80 00", ""},
    };
    for (const auto& c : cases) {
        assembled run = assemble_text(std::string(" section code\n:main\n") + c.line + "\n");
        ASSERT_TRUE(run.result.assembled) << c.line;
        std::vector<uint8_t> expected = hex_bytes(c.bytes);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), run.result.story.begin() + 36)) << c.line;
        EXPECT_EQ(run.output.substr(0, run.output.find("Header size")), c.warning) << c.line;
    }
}

TEST(Language, UndefinedLabelWarnsInSecondPass) {
    assembled run = assemble_text(" section code\n:main\n dc.l :nada :nada:4\n jump :nada\n");
    EXPECT_EQ(run.output.substr(0, run.output.find("Header")),
              "Warning: label lookup :nada @ 0\nWarning: label lookup :nada @ 0\n"
              "Warning: label lookup :nada @ 0\n");
    ASSERT_TRUE(run.result.assembled);
    EXPECT_EQ(word_at(run.result.story, 40), 4u);
}

TEST(Language, LineMarkers) {
    EXPECT_EQ(with_main(" section code\n# 120 \"juego.sce\"\n bogus\n bogus\n"),
              "ERROR - Unparseable - File juego.sce, line 120\n"
              "ERROR - Unparseable - File juego.sce, line 121\n");
    std::string long_name(2000, 'n');
    EXPECT_EQ(with_main("# 7 \"" + long_name + "\"\n bogus\n"),
              "ERROR - Unparseable - File " + long_name + ", line 7\n");
    EXPECT_EQ(with_main("#include algo\n#  \"x\"\n# 5 \"con blanco\"\n# 5 \"sin cierre\n"),
              "ERROR - Bad line marker - File t.ula, line 1\n"
              "ERROR - Bad line marker - File t.ula, line 2\n"
              "ERROR - Bad line marker - File t.ula, line 3\n"
              "ERROR - Bad line marker - File t.ula, line 4\n");
}

TEST(Language, LongLinesAreReadInPieces) {
    // 40000 blanks and a word: the word falls in the second piece, line 2; the next line is 3.
    EXPECT_EQ(with_main(std::string(40000, ' ') + "bogus\nbogus\n"),
              "ERROR - Unparseable - File t.ula, line 2\nERROR - Unparseable - File t.ula, line 3\n");
}

TEST(Language, LineErrors) {
    const std::string label63 = ":" + std::string(62, 'a');
    const std::string label64 = label63 + "a";
    const std::pair<std::string, std::string> cases[] = {
        {" section code\n:main\n dc.b 'a'\n", "ERROR - Unparseable operand - File t.ula, line 3\n"},
        {" section code\n:main\n dc.b rojo\n", "ERROR - Unparseable operand - File t.ula, line 3\n"},
        {" section code\n:main\n dc.w :main\n", "ERROR - Unparseable operand - File t.ula, line 3\n"},
        {" section code\n:main\n dc.b \"abierta\n", "ERROR - Unparseable operand - File t.ula, line 3\n"},
        {" section code\n:main\n dc.l 0xrojo.l\n", "ERROR - Unparseable operand - File t.ula, line 3\n"},
        {" section code\n:main\n dc.l 4294967296\n", "ERROR - Unparseable operand - File t.ula, line 3\n"},
        {" section code\n:main\n ds.b -1\n", "ERROR - Unparseable operand - File t.ula, line 3\n"},
        {" section code\n:main\n stack grande\n", "ERROR - Unparseable operand - File t.ula, line 3\n"},
        {" section rom\n section code\n:main\n", "ERROR - Bad section directive - File t.ula, line 1\n"},
        {" section\n section code\n:main\n", "ERROR - Too few operands - File t.ula, line 1\n"},
        {" section code\n:main\n ds.l\n", "ERROR - Too few operands - File t.ula, line 3\n"},
        {":main\n section code\n", "ERROR - Missing section directive - File t.ula, line 1\n"
                                   "FATAL - No :main defined\n"},
        {" quit\n section code\n:main\n", "ERROR - Missing section directive - File t.ula, line 1\n"},
        {" dc.b 1\n section code\n:main\n", "ERROR - Missing section directive - File t.ula, line 1\n"},
        {" section code\n:main\n" + label64 + "\n", "ERROR - Label too long - File t.ula, line 3\n"},
        {" section code\n:main\n dc.l " + label64 + "\n", "ERROR - Label too long - File t.ula, line 3\n"},
        {" section code\n:main\n jump " + label64 + "\n", "ERROR - Label too long - File t.ula, line 3\n"},
    };
    for (const auto& [listing, message] : cases) EXPECT_EQ(errors_of(listing), message) << listing;
    // 63 characters are allowed; stack and ext may come before any section.
    assembled fine = assemble_text(" stack 256\n ext 256\n section code\n" + label63 + "\n:main\n dc.l " +
                                   label63 + "\n");
    ASSERT_TRUE(fine.result.assembled) << fine.output;
    EXPECT_EQ(word_at(fine.result.story, 36), 36u);
}

}  // namespace
