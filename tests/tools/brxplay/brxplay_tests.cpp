#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "brxplay.h"

namespace fs = std::filesystem;

namespace {

struct temp_dir {
    fs::path path;
    temp_dir() {
        std::random_device seed;
        path = fs::temp_directory_path() / ("brxplay-test-" + std::to_string(seed()));
        fs::create_directories(path / "bin");
        fs::create_directories(path / "games");
    }
    ~temp_dir() { fs::remove_all(path); }
    // A stand-in interpreter that says how it was called.
    void program(const std::string& where, const std::string& name, bool executable = true) const {
        fs::path file = path / where / name;
        std::ofstream(file) << "#!/bin/sh\necho \"" << name << " $*\"\n";
        chmod(file.c_str(), executable ? 0755 : 0644);
    }
};

struct choice_case {
    const char* what;
    std::vector<std::string> installed;  // programs in bin/, "games/NAME" for the extra directory
    bool display;
    bool terminal;
    std::vector<std::string> expected;   // program names relative to the temp dir, then arguments
};

}  // namespace

TEST(BrxplayChoice, PicksTheBestInterpreterForTheSituation) {
    const choice_case cases[] = {
        {"graphical one when a display is there", {"gargoyle-free", "glulxe"}, true, true,
         {"bin/gargoyle-free", "juego.blb"}},
        {"the older gargoyle name works too", {"gargoyle", "glulxe"}, true, false, {"bin/gargoyle", "juego.blb"}},
        {"no display: glulxe in the terminal", {"gargoyle-free", "glulxe"}, false, true, {"bin/glulxe", "juego.blb"}},
        {"display without gargoyle, from a terminal", {"glulxe", "xterm"}, true, true, {"bin/glulxe", "juego.blb"}},
        {"no terminal: glulxe inside a terminal window", {"glulxe", "xterm"}, true, false,
         {"bin/xterm", "-e", "bin/glulxe", "juego.blb"}},
        {"the Debian terminal alternative comes first", {"glulxe", "xterm", "x-terminal-emulator"}, true, false,
         {"bin/x-terminal-emulator", "-e", "bin/glulxe", "juego.blb"}},
        {"gnome-terminal takes its command after --", {"glulxe", "gnome-terminal"}, true, false,
         {"bin/gnome-terminal", "--", "bin/glulxe", "juego.blb"}},
        {"no display and no terminal: glulxe on the given input", {"glulxe"}, false, false,
         {"bin/glulxe", "juego.blb"}},
        {"glulxe found in /usr/games outside PATH", {"games/glulxe"}, false, true, {"games/glulxe", "juego.blb"}},
    };
    for (const choice_case& test : cases) {
        temp_dir dir;
        for (const std::string& name : test.installed)
            name.starts_with("games/") ? dir.program("games", name.substr(6)) : dir.program("bin", name);
        launch_environment env{(dir.path / "bin").string(), {(dir.path / "games").string()}, test.display,
                               test.terminal};
        launch_plan plan = plan_launch("juego.blb", env);
        std::vector<std::string> expected;
        for (const std::string& part : test.expected)
            expected.push_back(part.find('/') != std::string::npos ? (dir.path / part).string() : part);
        EXPECT_EQ(plan.argv, expected) << test.what;
        EXPECT_EQ(plan.error, "") << test.what;
    }
}

TEST(BrxplayChoice, MissingProgramsNameTheDebianPackage) {
    temp_dir dir;
    dir.program("bin", "glulxe", false);  // not executable: does not count
    launch_environment env{(dir.path / "bin").string(), {}, true, true};
    launch_plan plan = plan_launch("juego.ulx", env);
    EXPECT_TRUE(plan.argv.empty());
    EXPECT_NE(plan.error.find("apt-get install glulxe"), std::string::npos) << plan.error;

    dir.program("bin", "glulxe");
    env.stdin_is_terminal = false;
    plan = plan_launch("juego.ulx", env);
    EXPECT_TRUE(plan.argv.empty());
    EXPECT_NE(plan.error.find("apt-get install xterm"), std::string::npos) << plan.error;
}

TEST(BrxplayChoice, AGameNamedLikeAnOptionStaysAFile) {
    temp_dir dir;
    dir.program("bin", "glulxe");
    launch_plan plan = plan_launch("-q.ulx", {(dir.path / "bin").string(), {}, false, true});
    EXPECT_EQ(plan.argv.back(), "./-q.ulx");
}

TEST(BrxplayProgram, RunsTheChosenInterpreterWithTheGame) {
    temp_dir dir;
    dir.program("bin", "glulxe");
    std::ofstream(dir.path / "mi juego.ulx") << "Glul";
    std::string command = "cd '" + dir.path.string() + "' && env -i PATH='" + (dir.path / "bin").string() +
                          "' '" + BRXPLAY + "' 'mi juego.ulx' </dev/null 2>&1";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    std::array<char, 512> buffer;
    for (size_t got; (got = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) output.append(buffer.data(), got);
    EXPECT_EQ(pclose(pipe), 0);
    EXPECT_EQ(output, "glulxe mi juego.ulx\n");
}

TEST(BrxplayProgram, BadCommandLinesSayWhy) {
    launch_environment env{"", {}, false, true};
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"brxplay"}, "uso: brxplay JUEGO\n"},
        {{"brxplay", "/no/existe.ulx"}, "brxplay: no existe el fichero de juego /no/existe.ulx\n"},
    };
    for (const auto& [args, message] : cases) {
        std::ostringstream err;
        EXPECT_EQ(run_brxplay(args, env, err), 1);
        EXPECT_EQ(err.str(), message);
    }
}
