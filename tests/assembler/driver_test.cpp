// The command line, the files and the exit codes of a whole brxasm run.
#include <gtest/gtest.h>

#include <filesystem>

#include "helpers.h"

namespace {

// The tests below mostly compare complete output, so this text must match what brxasm prints byte
// for byte, line ends included.
const std::string banner = "Brxasm 0.51\n";
const std::string usage = banner +
                          "FATAL - arguments error on invocation.\n\nsyntax :\nbrxasm -i <sourcefile> -o <gamefile>\n";
// Tied to fixtures/small.ula: a change there can alter the sizes and the checksum. The sizes add
// up to the story file: 36 + 8 + 212 = 256 bytes of ROM and 256 of RAM, 512 in all.
const std::string small_summary =
    "Header size: 36 bytes.\nROM routines size: 8 bytes.\nROM data size: 212 bytes.\n"
    "RAM routines size: 0 bytes.\nRAM data size: 256 bytes.\nChecksum: 678330136\n";

struct driver_fixture : ::testing::Test {
    // dir must stay declared above listing, because members are initialised in order of
    // declaration and listing calls dir.file. GoogleTest builds a new fixture for each test, so a
    // test may overwrite the listing without disturbing another.
    temp_dir dir;
    std::string listing = dir.file("a.ula");
    void SetUp() override { write_file(listing, read_file(BRX_TEST_DIR "/fixtures/small.ula")); }
};

TEST_F(driver_fixture, CommandLines) {
    const std::string a = dir.file("a.ulx"), b = dir.file("b.ulx");
    struct case_ {
        std::vector<std::string> args;
        bool accepted;
        std::string written;
    };
    // Options may come in either order, and -I and -Output pass for -i and -o. When -o comes twice
    // the last one names the file. Source and output are both needed: a second -i does not make up
    // for a missing -o.
    const case_ cases[] = {
        {{"-i", listing, "-o", a}, true, a},
        {{"-o", a, "-i", listing}, true, a},
        {{"-I", listing, "-Output", a}, true, a},
        {{"extra", "-i", listing, "-o", a}, true, a},
        {{"-i", listing, "-o", a, "-o", b, "-v", "x"}, true, b},
        {{"-i", listing}, false, ""},
        {{"-i", listing, "-o", a, "-v", "x"}, false, ""},
        {{"-i", listing, "-i", listing}, false, ""},
        {{"-i", listing, "-o"}, false, ""},
        {{"-i", listing, "-o", a, "-"}, false, ""},
        {{}, false, ""},
    };
    for (const case_& c : cases) {
        // A file left by the case before would upset the exists checks below. Removing a path that
        // is not there is no error.
        std::filesystem::remove(a);
        std::filesystem::remove(b);
        std::vector<std::string> args{"brxasm"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        run_output run = run_with(args);
        std::string shown = c.args.empty() ? "(none)" : c.args[0] + " ...";
        EXPECT_EQ(run.status, c.accepted ? 0 : -1) << shown;
        EXPECT_EQ(run.output, c.accepted ? banner + small_summary : usage) << shown;
        // A refused case has an empty written, which equals neither path, so both checks then
        // demand that no file was made.
        EXPECT_EQ(std::filesystem::exists(a), c.written == a) << shown;
        EXPECT_EQ(std::filesystem::exists(b), c.written == b) << shown;
        if (c.accepted) {
            EXPECT_EQ(read_file(c.written).size(), 512u) << shown;
        }
    }
}

TEST_F(driver_fixture, ErrorsLeaveAnExistingStoryFileAlone) {
    write_file(listing, " section code\n:main\n frobnicate 1\n");
    std::string story = dir.file("a.ulx");
    // The old content shows whether the failed run opened the file for writing: even truncating it
    // would change what is read back.
    write_file(story, "old");
    run_output run = run_with({"brxasm", "-i", listing, "-o", story});
    EXPECT_EQ(run.status, 2) << "a script must not go on with the old story file";
    EXPECT_EQ(run.output, banner + "ERROR - Unparseable - File " + listing + ", line 3\n");
    EXPECT_EQ(read_file(story), "old");
}

TEST_F(driver_fixture, FileFailures) {
    std::string missing = dir.file("no.ula");
    run_output no_input = run_with({"brxasm", "-i", missing, "-o", dir.file("x.ulx")});
    EXPECT_EQ(no_input.status, -1);
    EXPECT_EQ(no_input.output, banner + "FATAL - Unable to open input file " + missing + "\n");

    // Paths longer than any old fixed buffer are printed whole.
    std::string long_path = dir.path.string();
    while (long_path.size() < 1500) long_path += "/" + std::string(100, 'd');
    run_output long_input = run_with({"brxasm", "-i", long_path, "-o", dir.file("x.ulx")});
    EXPECT_EQ(long_input.output, banner + "FATAL - Unable to open input file " + long_path + "\n");

    // On Linux a directory can be opened for reading and fails only when read, yet the message
    // must be the one for a failed open.
    run_output directory = run_with({"brxasm", "-i", dir.path.string(), "-o", dir.file("x.ulx")});
    EXPECT_EQ(directory.output, banner + "FATAL - Unable to open input file " + dir.path.string() + "\n");

    std::string unwritable = dir.file("no/such/dir/x.ulx");
    run_output no_output = run_with({"brxasm", "-i", listing, "-o", unwritable});
    EXPECT_EQ(no_output.status, -1);
    // The summary stands before the FATAL line: the listing is assembled in full before the output
    // file is opened.
    EXPECT_EQ(no_output.output, banner + small_summary + "FATAL - Unable to open output file " + unwritable + "\n");
}

TEST_F(driver_fixture, FullDiskIsNotSuccess) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    // Opening /dev/full succeeds and writing to it fails for lack of space, so the error may show
    // only when buffered bytes are flushed.
    run_output run = run_with({"brxasm", "-i", listing, "-o", "/dev/full"});
    EXPECT_EQ(run.status, -1);
    EXPECT_EQ(run.output, banner + small_summary + "FATAL - Unable to write output file /dev/full - No space left on device\n");
    // Tidying up after a failed write must not delete a device node, which a run as root could do.
    EXPECT_TRUE(std::filesystem::exists("/dev/full"));
}

// The program itself: -1 after a FATAL line is the exit status 255, 2 after ERROR lines that kept
// the story file from being written; nothing goes to standard error.
TEST_F(driver_fixture, ProgramExitStatus) {
    const std::string brxasm = BRX_BIN_DIR "/brxasm";
    program_run bad = run_program({brxasm, "-i", listing});
    EXPECT_EQ(bad.status, 255);
    EXPECT_EQ(bad.out, usage);
    EXPECT_EQ(bad.err, "");
    program_run good = run_program({brxasm, "-i", listing, "-o", dir.file("a.ulx")});
    EXPECT_EQ(good.status, 0);
    EXPECT_EQ(good.out, banner + small_summary);
    EXPECT_EQ(good.err, "");
    write_file(listing, " section code\n:main\n frobnicate 1\n");
    // A new name is needed here, since the good run above has already made a.ulx.
    program_run errors = run_program({brxasm, "-i", listing, "-o", dir.file("b.ulx")});
    EXPECT_EQ(errors.status, 2);
    EXPECT_FALSE(std::filesystem::exists(dir.file("b.ulx")));
}

}  // namespace
