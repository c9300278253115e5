// A listing assembled in pieces at once gives what the one ordinary pass gives: the same story
// file, the same lines printed, whatever the pieces meet.
#include <gtest/gtest.h>

#include <sched.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "helpers.h"

namespace {

assembled in_one_pass(const std::string& listing) {
    assembly_limits one_pass;
    one_pass.piece_size = 0;
    return assemble_text(listing, one_pass);
}

// Pieces of a few bytes: most lines fall near a cut. why: what makes the listing go through
// the one pass, none when it may go in pieces.
void expect_same_in_pieces(const std::string& listing, one_pass_reason why, uint64_t piece_size = 16) {
    assembled whole = in_one_pass(listing);
    assembly_limits small;
    small.piece_size = piece_size;
    assembled pieces = assemble_text(listing, small);
    if (usable_processors() >= 3) {
        EXPECT_EQ(one_pass_reason_name(pieces.result.one_pass), one_pass_reason_name(why));
        EXPECT_EQ(pieces.result.pieces > 0, why == one_pass_reason::none);
    }
    EXPECT_EQ(pieces.output, whole.output);
    EXPECT_EQ(pieces.result.status, whole.result.status);
    EXPECT_EQ(pieces.result.assembled, whole.result.assembled);
    EXPECT_EQ(pieces.result.first_pass_sizes, whole.result.first_pass_sizes);
    EXPECT_TRUE(pieces.result.story == whole.result.story);
}

std::string repeated(const std::string& lines, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        std::string copy = lines;
        for (size_t at; (at = copy.find("@")) != std::string::npos;) copy.replace(at, 1, std::to_string(i));
        text += copy;
    }
    return text;
}

TEST(Pieces, SameStoryAndMessages) {
    const std::string body =
        ":r@\n jz (sp) :r@_fin.l\n copy :t@.l (sp)\n call :rutina.l 1.b ~\n jne {0}.l 0x24.l :r@_fin.l\n"
        ":r@_fin\n return 0 ; fin\n section data\n:t@ dc.b 72 111 108 97 0\n dc.l :r@ :t@::r@ :t@:4\n"
        " ds.b 3\n section vdata\n:v@\n dc.w 7 -1\n section code\n";
    const struct {
        const char* what;
        std::string listing;
        one_pass_reason why;
    } cases[] = {
        {"sections, labels both ways, reserved space",
         " section code\n:main\n call :r0.l 0.b ~\n" + repeated(body, 60) +
             ":rutina\n return 1\n section vcode\n ds.l 9\n dc.b 1\n stack 4096\n ext 512\n section code\n ext 0\n",
         one_pass_reason::none},
        {"an undefined label, each time it is used",
         " section code\n:main\n" + repeated(" copy :nadie.l (sp)\n jz (sp) :main.l\n", 40), one_pass_reason::none},
        {"a short branch that does not reach",
         " section code\n:main\n jump :lejos.b\n" + repeated(" ds.b 100\n nop\n", 30) + ":lejos\n jump :main.w\n", one_pass_reason::none},
        {"errors in a late piece",
         " section code\n:main\n" + repeated(" nop\n", 80) + " frobnicate 1\n" + repeated(" nop\n", 20), one_pass_reason::message},
        {"no section before the first byte", repeated(" nop\n", 50) + " section code\n:main\n", one_pass_reason::message},
        {"no section before the first byte of a later piece",
         repeated("; nada\n", 40) + repeated(" nop\n", 5) + " section code\n:main\n", one_pass_reason::no_section},
        {"line markers",
         " section code\n:main\n" + repeated(" nop\n", 40) + "# 7 \"juego.bxs\"\n" + repeated(" jump :x.b\n", 20),
         one_pass_reason::line_marker},
        {"a line cut into pieces",
         " section code\n:main\n" + repeated(" nop\n", 40) + " dc.b " + std::string(40000, '1') + "\n nop\n",
         one_pass_reason::long_line},
        {"no :main", repeated(" section data\n dc.b 1 2 3\n", 40), one_pass_reason::none},
        {"a label defined in two pieces", " section code\n:main\n:doble\n" + repeated(" nop\n", 60) + ":doble\n nop\n",
         one_pass_reason::label_defined_twice},
        {"a weak label defined in two pieces",
         " section code\n:main\n:doble\n" + repeated(" nop\n", 60) + " weak :doble\n:doble\n nop\n", one_pass_reason::none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expect_same_in_pieces(c.listing, c.why);
    }
}

// Restricted to fewer than three processors, a listing long enough for pieces goes through the
// one pass: two threads gain too little to pay for the pieces.
TEST(Pieces, FewProcessorsGoInOnePass) {
    cpu_set_t saved;
    ASSERT_EQ(sched_getaffinity(0, sizeof saved, &saved), 0);
    const std::string listing = " section code\n:main\n" + repeated(" nop\n", 80);
    for (int allowed : {1, 2}) {
        cpu_set_t few;
        CPU_ZERO(&few);
        for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < allowed; ++cpu)
            if (CPU_ISSET(cpu, &saved)) CPU_SET(cpu, &few), ++taken;
        ASSERT_EQ(sched_setaffinity(0, sizeof few, &few), 0);
        EXPECT_EQ(usable_processors(), size_t(std::min(allowed, CPU_COUNT(&saved))));
        assembly_limits small;
        small.piece_size = 16;
        assembled result = assemble_text(listing, small);
        ASSERT_EQ(sched_setaffinity(0, sizeof saved, &saved), 0);
        EXPECT_EQ(result.result.pieces, 0u);
        EXPECT_EQ(one_pass_reason_name(result.result.one_pass), "few processors");
        EXPECT_TRUE(result.result.story == in_one_pass(listing).result.story);
    }
}

// The listing of a real game, with the game runtime, in pieces of a few kilobytes.
TEST(Pieces, GameListing) {
    const std::string brxc = BRX_BIN_DIR "/brxc";
    if (access(brxc.c_str(), X_OK) != 0) GTEST_SKIP() << "brxc is not built";
    temp_dir dir;
    std::filesystem::create_directories(dir.path / "library");
    std::filesystem::copy(BRX_BIN_DIR "/bxl", dir.path / "library" / "bxl", std::filesystem::copy_options::recursive);
    std::filesystem::copy(BRX_TEST_DIR "/fixtures/juego.sce", dir.path / "juego.sce");
    program_run compiled = run_program({brxc, dir.file("juego.sce")}, {"BRXCLIBPATH=" + dir.file("library")});
    ASSERT_EQ(compiled.status, 0) << compiled.out << compiled.err;
    std::string listing = read_file(dir.file("juego.ula"));
    ASSERT_GT(listing.size(), 100000u);
    expect_same_in_pieces(listing, one_pass_reason::none, listing.size() / 200);

    // The command line reads a regular file of 16 MB or more in pieces by position; the story
    // is the same.
    std::string large = dir.file("grande.ula");
    write_file(large, listing + repeated(" section data\n dc.b 100 101 102 103 104 105 106 107 \n", 340000));
    run_output run = run_with({"brxasm", "-i", large, "-o", dir.file("grande.ulx")});
    assembled whole = in_one_pass(read_file(large));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(read_file(dir.file("grande.ulx")) == std::string(whole.result.story.begin(), whole.result.story.end()));
}

}  // namespace
