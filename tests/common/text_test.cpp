// The shared text rules: Windows-1252 and Unicode, UTF-8 sources, and the normal form of words.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "brx/text.h"

namespace {

std::string all_bytes() {
    std::string bytes;
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
    return bytes;
}

// A table of the runtime as the game carries it: the numbers of the data lines after label.
std::vector<unsigned long> runtime_table(const std::string& label) {
    std::ifstream in(BRX_SOURCE_DIR "/runtime/bxl/interpre.bxl");
    std::vector<unsigned long> table;
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        if (line == label) {
            inside = true;
        } else if (inside && (line.rfind(" dc.b ", 0) == 0 || line.rfind(" dc.l ", 0) == 0)) {
            std::istringstream numbers(line.substr(6));
            for (std::string n; numbers >> n;) table.push_back(std::stoul(n, nullptr, 0));
        } else if (inside) {
            break;
        }
    }
    return table;
}

}  // namespace

TEST(Cp1252, EveryByteSurvivesUnicodeAndBackAndTheUndefinedOnesAreC1Controls) {
    const std::string bytes = all_bytes();
    std::string back;
    for (char b : bytes) back += static_cast<char>(*unicode_to_cp1252(cp1252_to_unicode(static_cast<unsigned char>(b))));
    EXPECT_EQ(back, bytes);
    for (unsigned char b : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
        EXPECT_TRUE(cp1252_is_undefined(b));
        EXPECT_EQ(cp1252_to_unicode(b), char32_t(b));
        EXPECT_EQ(cp1252_shown(b), U'?');
    }
    EXPECT_EQ(cp1252_to_utf8("\x80\x93\x94\xF1\x81"), "\xE2\x82\xAC\xE2\x80\x9C\xE2\x80\x9D\xC3\xB1\xC2\x81");
    EXPECT_EQ(cp1252_to_utf8_shown("a\x81\x80"), "a?\xE2\x82\xAC");
    const std::vector<unsigned long> printed = runtime_table(":rt_tabla_1252");  // what the runtime prints
    ASSERT_EQ(printed.size(), 32u);
    for (int i = 0; i < 32; ++i) EXPECT_EQ(cp1252_shown(static_cast<unsigned char>(0x80 + i)), printed[i]) << i;
    EXPECT_FALSE(unicode_to_cp1252(U'\u2603'));
    EXPECT_EQ(*unicode_to_cp1252(U'\u0178'), 0x9F);
}

TEST(Utf8, ASourceIsUtf8WhenItIsValidAndHoldsAMultiByteSequence) {
    const struct {
        const char* what;
        std::string bytes;
        bool utf8;
    } cases[] = {
        {"plain ASCII", "/VOC\nNORTE 0 NOUN\n", false},
        {"Windows-1252 accents", "Cami\xF3n", false},
        {"UTF-8 accents", "Cami\xC3\xB3n", true},
        {"four-byte character", "\xF0\x9F\x98\x80", true},
        {"cut sequence", "Cami\xC3", false},
        {"overlong slash", "\xC0\xAF", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"past U+10FFFF", "\xF4\x90\x80\x80", false},
    };
    for (const auto& c : cases) EXPECT_EQ(is_utf8_text(c.bytes), c.utf8) << c.what;
}

TEST(Utf8, ConversionNamesEveryCharacterWindows1252CannotHoldWithItsLine) {
    cp1252_conversion converted = utf8_to_cp1252("\xEF\xBB\xBF" "ca\xC3\xB1" "a \xE2\x82\xAC\n\xE2\x98\x83\n\nx\xF0\x9F\x98\x80");
    EXPECT_EQ(converted.bytes, "ca\xF1" "a \x80\n?\n\nx?");
    ASSERT_EQ(converted.lost.size(), 2u);
    EXPECT_EQ(describe_unmappable(converted.lost[0]), "U+2603 en la linea 2");
    EXPECT_EQ(describe_unmappable(converted.lost[1]), "U+1F600 en la linea 4");
}

TEST(Words, TheNormalFormIsTheRuntimes) {
    const std::vector<unsigned long> runtime = runtime_table(":rt_normal");
    ASSERT_EQ(runtime.size(), 256u);
    for (int b = 0; b < 256; ++b) EXPECT_EQ(normal_word_byte(static_cast<unsigned char>(b)), runtime[b]) << b;
    const struct {
        const char* word;
        const char* normal;
    } cases[] = {
        {"enci\xE9ndela", "ENCIENDELA"},
        {"\xF1" "and\xFA", "\xD1" "ANDU"},
        {"LE\xD3N", "LEON"},
        {"ping\xFCino", "PINGUINO"},
        {"ma\xE7\xE3", "MA\xC7\xE3"},  // ã keeps its tilde, as in the runtime
        {"murci\xE9lagos", "MURCIELAGO"},
    };
    for (const auto& c : cases) EXPECT_EQ(normal_word(c.word), c.normal) << c.word;
}

// The rules that must differ from the normal form, each for its stated reason.
TEST(Words, TheCompilersReadingTheAsciiRuleAndTheSymbolRuleKeepWhatTheyKeep) {
    EXPECT_EQ(compiler_word_upper("le\xF3n ni\xF1o \xE7"), "LE\xF3N NI\xD1O \xC7");
    EXPECT_EQ(compiler_vocabulary_key("linternaroja"), "LINTERNARO");
    EXPECT_EQ(upper_ascii("png \xE1"), "PNG \xE1");
    EXPECT_TRUE(same_ascii_name("WindowWidth", "WINDOWWIDTH"));
    EXPECT_FALSE(same_ascii_name("ON", "ONE"));
    EXPECT_EQ(latin1_upper("\xE1rbol \xFF\xF7"), "\xC1RBOL \xFF\xF7");
}
