// The listing brxc writes for a test source, with stand-in runtime templates, assembles without
// errors and without a missing label.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "helpers.h"

namespace {

TEST(BrxcListing, AssemblesWithStandInTemplates) {
    const std::string brxc = BRX_BIN_DIR "/brxc";
    if (access(brxc.c_str(), X_OK) != 0) GTEST_SKIP() << "brxc is not built";
    temp_dir dir;
    // brxc rewrites bxl/plugin.bxl: it works on a copy of the templates.
    std::filesystem::copy(BRX_TEST_DIR "/templates", dir.path / "library", std::filesystem::copy_options::recursive);
    std::filesystem::copy(BRX_TEST_DIR "/fixtures/juego.sce", dir.path / "juego.sce");
    program_run compiled = run_program({brxc, dir.file("juego.sce")}, {"BRXCLIBPATH=" + dir.file("library")});
    ASSERT_EQ(compiled.status, 0) << compiled.out << compiled.err;

    run_output run = run_with({"brxasm", "-i", dir.file("juego.ula"), "-o", dir.file("juego.ulx")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output.find("ERROR"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Warning: label lookup"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Checksum: "), std::string::npos) << run.output;
    std::string story = read_file(dir.file("juego.ulx"));
    ASSERT_GE(story.size(), 256u);
    EXPECT_EQ(story.substr(0, 4), "Glul");
}

}  // namespace
