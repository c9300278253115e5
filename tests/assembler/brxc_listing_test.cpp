// The listing brxc writes for a test source, with stand-in runtime templates, assembles without
// errors and without a missing label.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "helpers.h"

namespace {

// Runs a program with BRXCLIBPATH set and returns its exit status; its output is dropped.
int run_program(const std::vector<std::string>& args, const std::string& library) {
    pid_t pid = fork();
    if (pid == 0) {
        setenv("BRXCLIBPATH", library.c_str(), 1);
        std::freopen("/dev/null", "w", stdout);
        std::vector<char*> argv;
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(BrxcListing, AssemblesWithStandInTemplates) {
    const std::string brxc = BRX_BIN_DIR "/brxc";
    if (access(brxc.c_str(), X_OK) != 0) GTEST_SKIP() << "brxc is not built";
    temp_dir dir;
    // brxc rewrites bxl/plugin.bxl: it works on a copy of the templates.
    std::filesystem::copy(BRX_TEST_DIR "/templates", dir.path / "library", std::filesystem::copy_options::recursive);
    std::filesystem::copy(BRX_TEST_DIR "/fixtures/juego.sce", dir.path / "juego.sce");
    ASSERT_EQ(run_program({brxc, dir.file("juego.sce")}, dir.file("library")), 0);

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
