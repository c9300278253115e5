// Instruction encoding: opcode table, addressing modes and sizes, mode packing, branch offsets.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "helpers.h"

namespace {

std::string word_hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02X %02X %02X %02X", value >> 24, (value >> 16) & 0xFF,
                  (value >> 8) & 0xFF, value & 0xFF);
    return text;
}

// "A A A A" stands for the address of the label that `tail` defines first (the start of the
// ROM data, right after the code); "O O O O" for the branch offset to it.
std::string resolve(std::string expected) {
    size_t size = 0;
    std::istringstream count(expected);
    for (std::string token; count >> token;) ++size;
    uint32_t address = uint32_t(header_size + (size + 3) / 4 * 4);
    uint32_t offset = address + 2 - uint32_t(header_size + size);
    for (auto [mark, value] : {std::pair{"A A A A", address}, std::pair{"O O O O", offset}}) {
        size_t at = expected.find(mark);
        if (at != std::string::npos) expected.replace(at, 7, word_hex(value));
    }
    return expected;
}

struct encoding_case {
    const char* line;
    const char* expected;
};

const std::string label_tail = " section data\n:cnd_present\n:p001e0001\n:bandera_salir\n:x\n dc.l 0\n";

TEST(Encoding, ExamplesAndModes) {
    const encoding_case cases[] = {
        {"copy 0x3.l (sp)", "40 83 00 00 00 03"},
        {"call :cnd_present.l 0x1.b (sp)", "30 13 08 A A A A 01"},
        {"jz (sp) :p001e0001.l", "22 38 O O O O"},
        {"jnz (:bandera_salir).l 0", "23 07 A A A A"},
        {"return 0", "31 00"},
        {"add {4}.l 2.l {4}.l", "10 3B 0B 00 00 00 04 00 00 00 02 00 00 00 04"},
        {"glk 0x4.l 0x1.b (sp)", "81 30 13 08 00 00 00 04 01"},
        // No operands: the opcode alone; one operand: one mode byte, high half zero.
        {"quit", "81 20"},
        {"restart", "81 22"},
        {"stkswap", "52"},
        {"nop", "00"},
        {"streamnum 5", "71 01 05"},
        // 0 takes no bytes, 0.b one; a label is four bytes whatever its suffix.
        {"copy 0 (sp)", "40 80"},
        {"copy 0.b (sp)", "40 81 00"},
        {"copy :x.b (sp)", "40 83 A A A A"},
        // Sizes chosen by value: signed for constants, unsigned for addresses and locals.
        {"copy -1 (sp)", "40 81 FF"},
        {"copy 200 (sp)", "40 82 00 C8"},
        {"copy -40000 (sp)", "40 83 FF FF 63 C0"},
        {"copy 0xFFFFFFFF (sp)", "40 81 FF"},
        {"copy (200) {8}", "40 95 C8 08"},
        {"copy (300) {300}", "40 A6 01 2C 01 2C"},
        {"copy (70000) (sp)", "40 87 00 01 11 70"},
        {"copy 5.w (10).l", "40 72 00 05 00 00 00 0A"},
        {"copy ~ ~", "40 00"},
        // The b of a hexadecimal number is a digit, not a suffix; "5b" has one.
        {"copy 0xfb (sp)", "40 82 00 FB"},
        {"copy 5b (sp)", "40 81 05"},
        // Leading zeros are decimal.
        {"copy 010 (sp)", "40 81 0A"},
        {"copy 001.l (sp)", "40 83 00 00 00 01"},
        // Operands past the count are ignored.
        {"return 1 2 3", "31 01 01"},
        {"mzero 16 (sp)", "81 70 81 10"},
        {"linearsearch 1 2 3 4 5 6 7 (sp)", "81 50 11 11 11 81 01 02 03 04 05 06 07"},
        // Absolute targets are not converted; 0 and 1 stay as return 0 and return 1.
        {"jumpabs :x", "81 04 03 A A A A"},
        {"jump 1", "20 01 01"},
        {"jump 0", "20 00"},
        {"jz (sp) :x.l", "22 38 O O O O"},
        // A "." label is a label: always four bytes.
        {"copy (.dato) (sp)", "40 87 A A A A"},
    };
    for (const encoding_case& c : cases) {
        std::string tail = label_tail;
        if (std::string(c.line).find(".dato") != std::string::npos) tail = " section data\n.dato\n dc.l 0\n";
        EXPECT_EQ(code_bytes(c.line, tail), hex_bytes(resolve(c.expected))) << c.line;
    }
}

TEST(Encoding, BranchToItsOwnLabelIsMinusFour) {
    EXPECT_EQ(code_bytes(":aqui jz (sp) :aqui.l"), hex_bytes("22 38 FF FF FF FC"));
}

TEST(Encoding, ConstantTargetBecomesOffset) {
    // jump at 36, three bytes: the target 100 gives 100 + 2 - 39.
    EXPECT_EQ(code_bytes("jump 100.b"), hex_bytes("20 01 3F"));
    // jne at 36, six bytes: 300 + 2 - 42.
    EXPECT_EQ(code_bytes("jne (sp) 7 300"), hex_bytes("25 18 02 07 01 04"));
}

TEST(Encoding, RamOperandIsAnOffsetFromRamstart) {
    // Fifteen bytes of code and no RAM routines: RAMSTART is 256, where :v lies.
    std::string lines = "copy [0x104] (sp)\n copy [:v] (sp)\n copy [0x104].b (sp)";
    EXPECT_EQ(code_bytes(lines, " section vdata\n:v\n dc.l 0\n"),
              hex_bytes("40 8F 00 00 00 04 40 8F 00 00 00 00 40 8D 04"));
}

TEST(Encoding, JumpTooBigIsReportedButWritten) {
    assembled run = assemble_text(" section code\n:main\n jump 200.b\n");
    EXPECT_EQ(run.output.substr(0, run.output.find("Header")),
              "Error - Relative jump too big - File t.ula, line 3\n");
    ASSERT_TRUE(run.result.assembled);
    EXPECT_EQ(run.result.story.at(38), 200 + 2 - 39);
    // The limits of one and two bytes, signed: a jump at 36 ends at 39 (.b) or 40 (.w).
    const std::pair<const char*, bool> limits[] = {
        {"jump 164.b", true}, {"jump 165.b", false}, {"jump -91.b", true}, {"jump -92.b", false},
        {"jump 32805.w", true}, {"jump 32806.w", false}, {"jump -32730.w", true}, {"jump -32731.w", false},
    };
    for (auto [line, fits] : limits) {
        assembled limit = assemble_text(std::string(" section code\n:main\n ") + line + "\n");
        EXPECT_EQ(limit.output.find("Relative jump too big") == std::string::npos, fits) << line;
        EXPECT_TRUE(limit.result.assembled) << line;
    }
}

TEST(Encoding, OperandErrors) {
    const std::pair<const char*, const char*> cases[] = {
        {"add 1 2", "ERROR - Too few operands - File t.ula, line 3\n"},
        {"copy rojo (sp)", "ERROR - Unparseable operand - File t.ula, line 3\n"},
        {"copy 0xrojo.l (sp)", "ERROR - Unparseable operand - File t.ula, line 3\n"},
        {"copy (5 (sp)", "ERROR - Unparseable operand - File t.ula, line 3\n"},
        {"copy (sp).l (sp)", "ERROR - Unparseable operand - File t.ula, line 3\n"},
        {"copy 4294967296 (sp)", "ERROR - Unparseable operand - File t.ula, line 3\n"},
        {"copy :x:rojo (sp)", "ERROR - Unparseable operand - File t.ula, line 3\n"},
        {"hasundo (sp)", "ERROR - Unparseable - File t.ula, line 3\n"},
        {"fadd 1 2 (sp)", "ERROR - Unparseable - File t.ula, line 3\n"},
        {"Copy 1 (sp)", "ERROR - Unparseable - File t.ula, line 3\n"},
    };
    for (auto [line, message] : cases) {
        assembled run = assemble_text(std::string(" section code\n:main\n ") + line + "\n");
        EXPECT_EQ(run.output, message) << line;
        EXPECT_FALSE(run.result.assembled) << line;
    }
}

TEST(Encoding, OpcodeTable) {
    const auto& rows = opcode_rows();
    size_t instructions = 0;
    for (const opcode_def& row : rows) instructions += row.kind == OP_INSTRUCTION;
    EXPECT_EQ(instructions, 87u);
    EXPECT_EQ(rows.size(), 96u);
    opcode_table table = build_opcode_table();
    const std::pair<const char*, std::pair<uint32_t, int>> telling[] = {
        {"nop", {0x00, 0}}, {"accelparam", {0x181, 2}}, {"linearsearch", {0x150, 8}},
        {"binarysearch", {0x151, 8}}, {"linkedsearch", {0x152, 7}}, {"mzero", {0x170, 2}},
        {"mcopy", {0x171, 3}}, {"glk", {0x130, 3}}, {"catch", {0x32, 2}}, {"streamunichar", {0x73, 1}},
    };
    for (auto [name, row] : telling) {
        ASSERT_TRUE(table.count(name)) << name;
        EXPECT_EQ(table.at(name)->number, row.first) << name;
        EXPECT_EQ(table.at(name)->operands, row.second) << name;
    }
}

}  // namespace
