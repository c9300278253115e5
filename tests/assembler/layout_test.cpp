// Story file layout: section padding, label addresses, header fields and checksum.
#include <gtest/gtest.h>

#include "helpers.h"

namespace {

std::string summary(int code, int data, int vcode, int vdata, const std::string& checksum) {
    return "Header size: 36 bytes.\nROM routines size: " + std::to_string(code) + " bytes.\nROM data size: " +
           std::to_string(data) + " bytes.\nRAM routines size: " + std::to_string(vcode) +
           " bytes.\nRAM data size: " + std::to_string(vdata) + " bytes.\nChecksum: " + checksum + "\n";
}

TEST(Layout, SmallListingGivesTheKnownStoryFile) {
    assembled run = assemble_text(read_file(BRX_TEST_DIR "/fixtures/small.ula"));
    ASSERT_TRUE(run.result.assembled);
    EXPECT_EQ(run.output, summary(8, 212, 0, 256, "678330136"));
    std::vector<uint8_t> expected = hex_bytes(
        "47 6C 75 6C 00 02 00 00 00 00 01 00 00 00 02 00 00 00 02 00 00 00 04 00 00 00 00 24 00 00 00 00"
        " 28 6E 7F 18 C1 00 00 81 20");
    expected.resize(256);
    for (uint8_t byte : hex_bytes("00 00 00 07")) expected.push_back(byte);
    expected.resize(512);
    EXPECT_EQ(run.result.story, expected);
}

TEST(Layout, PaddingAndAddresses) {
    // ROM routines 1001, ROM data 500, RAM routines 10, RAM data 100; :v is the RAM data's start.
    assembled run = assemble_text(
        " section code\n:main\n ds.b 1001\n section data\n dc.l :v\n ds.b 496\n"
        " section vcode\n ds.b 10\n section vdata\n:v\n ds.b 100\n");
    ASSERT_TRUE(run.result.assembled);
    const auto& story = run.result.story;
    std::string sizes = summary(1004, 752, 12, 244, "");
    EXPECT_EQ(run.output.substr(0, run.output.find("Checksum")), sizes.substr(0, sizes.find("Checksum")));
    EXPECT_EQ(word_at(story, 8), 1792u);   // RAMSTART
    EXPECT_EQ(word_at(story, 12), 2048u);  // EXTSTART
    EXPECT_EQ(word_at(story, 16), 2048u);  // ENDMEM
    EXPECT_EQ(word_at(story, 36 + 1004), 1804u);
    EXPECT_EQ(story.size(), 2048u);
}

TEST(Layout, HeaderFields) {
    struct header_case {
        const char* listing;
        uint32_t ramstart, extstart, endmem, stack, decoding;
    };
    const header_case cases[] = {
        // No RAM at all: RAMSTART = EXTSTART.
        {" section code\n:main\n quit\n", 256, 256, 256, 0, 0},
        // 220 bytes of ROM routines fill the first 256 bytes exactly.
        {" section code\n:main\n ds.b 220\n", 256, 256, 256, 0, 0},
        {" section code\n:main\n ds.b 221\n", 512, 512, 512, 0, 0},
        // The extension is rounded up to a multiple of 256.
        {" section code\n:main\n ext 100\n stack 4096\n", 256, 256, 512, 4096, 0},
        {" section code\n:main\n ext 512\n", 256, 256, 768, 0, 0},
        // So is the stack, to at least 256 bytes; without a stack directive the field stays 0.
        {" section code\n:main\n stack 1000\n", 256, 256, 256, 1024, 0},
        {" section code\n:main\n stack 0\n", 256, 256, 256, 256, 0},
        {" section code\n:main\n stack 100\n", 256, 256, 256, 256, 0},
        {" section code\n:main\n stack 4294967295\n", 256, 256, 256, 0xFFFFFF00, 0},
        {" section code\n:main\n quit\n section data\n:string_decoding_table\n dc.l 0\n", 256, 256, 256, 0, 40},
    };
    for (const header_case& c : cases) {
        assembled run = assemble_text(c.listing);
        ASSERT_TRUE(run.result.assembled) << c.listing;
        const auto& story = run.result.story;
        EXPECT_EQ(word_at(story, 8), c.ramstart) << c.listing;
        EXPECT_EQ(word_at(story, 12), c.extstart) << c.listing;
        EXPECT_EQ(word_at(story, 16), c.endmem) << c.listing;
        EXPECT_EQ(word_at(story, 20), c.stack) << c.listing;
        EXPECT_EQ(word_at(story, 24), 36u) << c.listing;
        EXPECT_EQ(word_at(story, 28), c.decoding) << c.listing;
        EXPECT_EQ(story.size(), c.extstart) << c.listing;
    }
}

TEST(Layout, SectionsResumeAtTheirOwnCounter) {
    assembled run = assemble_text(" section code\n:main\n dc.b 1\n section data\n:d\n dc.b 2\n"
                                  " section code\n:segundo\n dc.b 3\n section data\n dc.l :segundo :d\n");
    ASSERT_TRUE(run.result.assembled);
    const auto& story = run.result.story;
    EXPECT_EQ(story[36], 1);
    EXPECT_EQ(story[37], 3);
    EXPECT_EQ(story[40], 2);  // the ROM data starts after the four-byte ROM routines
    EXPECT_EQ(word_at(story, 41), 37u);
    EXPECT_EQ(word_at(story, 45), 40u);
}

TEST(Layout, ChecksumPastTwoToThe31IsNegative) {
    assembled run = assemble_text(" section code\n:main\n section data\n dc.l 0x70000000\n");
    ASSERT_TRUE(run.result.assembled);
    const auto& story = run.result.story;
    uint32_t sum = 0;
    for (size_t i = 0; i < story.size(); i += 4) sum += i == 32 ? 0 : word_at(story, i);
    EXPECT_EQ(word_at(story, 32), sum);
    ASSERT_GT(sum, 0x80000000u);
    EXPECT_NE(run.output.find("Checksum: " + std::to_string(int32_t(sum)) + "\n"), std::string::npos);
}

TEST(Layout, FatalEnds) {
    // A missing :main is fatal even after errors; an allocation that fails names the section.
    assembled no_main = assemble_text(" section code\n bogus\n");
    EXPECT_EQ(no_main.output, "ERROR - Unparseable - File t.ula, line 2\nFATAL - No :main defined\n");
    EXPECT_EQ(no_main.result.status, -1);
    assembly_limits small;
    small.max_memory = 4096;
    assembled big = assemble_text(" section code\n:main\n section vdata\n ds.b 5000\n", small);
    EXPECT_EQ(big.output, "FATAL - Unable to allocate 5120 bytes of memory for RAM data\n");
    EXPECT_EQ(big.result.status, -1);
    assembled huge = assemble_text(" section code\n:main\n ds.l 4294967295\n ds.l 4294967295\n");
    EXPECT_EQ(huge.output, "FATAL - Unable to allocate 34359738360 bytes of memory for ROM routines\n");
    assembled endmem = assemble_text(" section code\n:main\n ext 4294967040\n");
    EXPECT_EQ(endmem.output, "FATAL - Memory size 4294967296 is beyond 32 bits\n");
}

}  // namespace
