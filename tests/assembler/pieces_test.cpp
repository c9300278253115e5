// A listing assembled in pieces at once gives what the one ordinary pass gives: the same story
// file, the same lines printed, whatever the pieces meet.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <thread>

#include "helpers.h"

namespace {

assembled in_one_pass(const std::string& listing) {
    assembly_limits one_pass;
    one_pass.piece_size = 0;
    return assemble_text(listing, one_pass);
}

// Pieces of a few bytes: most lines fall near a cut. in_pieces: whether the listing may go in
// pieces, or must go through the one pass.
void expect_same_in_pieces(const std::string& listing, bool in_pieces, uint64_t piece_size = 16) {
    assembled whole = in_one_pass(listing);
    assembly_limits small;
    small.piece_size = piece_size;
    assembled pieces = assemble_text(listing, small);
    if (std::thread::hardware_concurrency() > 1) {
        EXPECT_EQ(pieces.result.pieces > 0, in_pieces);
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
        bool in_pieces;
    } cases[] = {
        {"sections, labels both ways, reserved space",
         " section code\n:main\n call :r0.l 0.b ~\n" + repeated(body, 60) +
             ":rutina\n return 1\n section vcode\n ds.l 9\n dc.b 1\n stack 4096\n ext 512\n section code\n ext 0\n",
         true},
        {"an undefined label, each time it is used",
         " section code\n:main\n" + repeated(" copy :nadie.l (sp)\n jz (sp) :main.l\n", 40), true},
        {"a short branch that does not reach",
         " section code\n:main\n jump :lejos.b\n" + repeated(" ds.b 100\n nop\n", 30) + ":lejos\n jump :main.w\n", true},
        {"errors in a late piece",
         " section code\n:main\n" + repeated(" nop\n", 80) + " frobnicate 1\n" + repeated(" nop\n", 20), false},
        {"no section before the first byte", repeated(" nop\n", 50) + " section code\n:main\n", false},
        {"no section before the first byte of a later piece",
         repeated("; nada\n", 40) + repeated(" nop\n", 5) + " section code\n:main\n", false},
        {"line markers",
         " section code\n:main\n" + repeated(" nop\n", 40) + "# 7 \"juego.bxs\"\n" + repeated(" jump :x.b\n", 20),
         false},
        {"a line cut into pieces",
         " section code\n:main\n" + repeated(" nop\n", 40) + " dc.b " + std::string(40000, '1') + "\n nop\n",
         false},
        {"no :main", repeated(" section data\n dc.b 1 2 3\n", 40), true},
        {"a label defined in two pieces", " section code\n:main\n:doble\n" + repeated(" nop\n", 60) + ":doble\n nop\n",
         false},
        {"a weak label defined in two pieces",
         " section code\n:main\n:doble\n" + repeated(" nop\n", 60) + " weak :doble\n:doble\n nop\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expect_same_in_pieces(c.listing, c.in_pieces);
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
    expect_same_in_pieces(listing, true, listing.size() / 200);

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
