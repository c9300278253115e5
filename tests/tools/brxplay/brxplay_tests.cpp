/*
 * Checks how brxplay picks an interpreter for a game and how it prepares gargoyle's settings. The
 * choice tests call plan_launch with a made-up launch_environment, so the result does not depend
 * on the programs, display or terminal of the machine. The program tests run the real BRXPLAY
 * binary through a shell, where small scripts in temp_dir take the interpreters' place and print
 * the arguments they got. The remaining tests feed story_has_pictures and gargoyle_settings with
 * bytes and text built in memory.
 */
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

// bin plays the part of PATH and games that of the extra directory searched besides it. The
// directory lives as long as the object, so keep the object alive while a plan is being run.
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
        // The script needs nothing from PATH, as the tests run it with a PATH that holds only bin.
        // The stream is closed at the end of this statement, before the mode is set and the script
        // can be run.
        std::ofstream(file) << "#!/bin/sh\necho \"" << name << " $*\"\n";
        chmod(file.c_str(), executable ? 0755 : 0644);
    }
};

// One row of the choice table: the programs present, the two facts about the session, and the
// whole command that should come out.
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
        // A new directory for each case, so that programs installed for an earlier one cannot be
        // chosen.
        temp_dir dir;
        for (const std::string& name : test.installed)
            name.starts_with("games/") ? dir.program("games", name.substr(6)) : dir.program("bin", name);
        launch_environment env{(dir.path / "bin").string(), {(dir.path / "games").string()}, test.display,
                               test.terminal};
        launch_plan plan = plan_launch("juego.blb", env);
        std::vector<std::string> expected;
        // Only the parts with a slash are programs, and they get the directory put in front:
        // bin/xterm becomes its full path, while -e and juego.blb stay as they are. A game name
        // with a slash in the table would be changed too.
        for (const std::string& part : test.expected)
            expected.push_back(part.find('/') != std::string::npos ? (dir.path / part).string() : part);
        EXPECT_EQ(plan.argv, expected) << test.what;
        EXPECT_EQ(plan.error, "") << test.what;
    }
}

TEST(BrxplayChoice, MissingProgramsNameTheDebianPackage) {
    temp_dir dir;
    // With the only glulxe not executable, the plan must be empty and name the package to install.
    dir.program("bin", "glulxe", false);  // not executable: does not count
    launch_environment env{(dir.path / "bin").string(), {}, true, true};
    launch_plan plan = plan_launch("juego.ulx", env);
    EXPECT_TRUE(plan.argv.empty());
    EXPECT_NE(plan.error.find("apt-get install glulxe"), std::string::npos) << plan.error;

    dir.program("bin", "glulxe");
    // Now glulxe can be run, but there is no terminal to run it in. There is a display, so a
    // terminal window would do, and the missing package becomes xterm.
    env.stdin_is_terminal = false;
    plan = plan_launch("juego.ulx", env);
    EXPECT_TRUE(plan.argv.empty());
    EXPECT_NE(plan.error.find("apt-get install xterm"), std::string::npos) << plan.error;
}

// Without the ./ in front, the interpreter could take a name that begins with a dash for one of
// its options.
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
    // env -i clears the environment, so there is no DISPLAY, and input comes from /dev/null, so
    // there is no terminal either. That leaves glulxe started directly. The quotes let the space
    // in the game's name reach brxplay as part of one argument.
    std::string command = "cd '" + dir.path.string() + "' && env -i PATH='" + (dir.path / "bin").string() +
                          "' '" + BRXPLAY + "' 'mi juego.ulx' </dev/null 2>&1";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    std::array<char, 512> buffer;
    for (size_t got; (got = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) output.append(buffer.data(), got);
    // pclose gives the wait status, which is 0 only if the command ended normally with exit status
    // 0.
    EXPECT_EQ(pclose(pipe), 0);
    EXPECT_EQ(output, "glulxe mi juego.ulx\n");
}

TEST(BrxplayProgram, BadCommandLinesSayWhy) {
    // An empty PATH and no extra directories: both errors must come out before a missing
    // interpreter is reported.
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

namespace {

// A Blorb file's index with one entry per usage given, each pointing at no real chunk.
std::string blorb_index(const std::vector<std::string>& usages) {
    auto word = [](uint32_t v) {
        return std::string{char(v >> 24), char(v >> 16 & 0xFF), char(v >> 8 & 0xFF), char(v & 0xFF)};
    };
    // The RIdx length covers the count and the entries, 4 + 12 * n, without its own 8-byte header.
    // For one usage the index takes 8 + 16 = 24 bytes, and FORM then says 4 + 24 = 28.
    std::string index = "RIdx" + word(4 + 12 * usages.size()) + word(usages.size());
    for (const std::string& usage : usages) index += usage + word(1) + word(0);
    return "FORM" + word(4 + index.size()) + "IFRS" + index;
}

}  // namespace

TEST(BrxplayGargoyle, OnlyABlorbWithAPictureHasPictures) {
    // The entries start at 24 and 36. Cutting at 40 keeps the second one's usage, Pict, but not
    // its number and start, so an incomplete entry must not count as a picture.
    const std::pair<std::string, bool> cases[] = {
        {"Glul" + std::string(60, '\0'), false},
        {blorb_index({"Exec"}), false},
        {blorb_index({"Exec", "Snd ", "Pict"}), true},
        {blorb_index({"Exec", "Pict"}).substr(0, 40), false},  // cut before the picture's entry
        {"", false},
    };
    for (const auto& [story, pictures] : cases) EXPECT_EQ(story_has_pictures(story), pictures) << story.size();
}

TEST(BrxplayGargoyle, SettingsComeFromTheCompilersConfigurationFile) {
    // FixedFontSize has no value and so gives no line in the result, and neither does
    // WindowBorders. The line ends are CRLF, and no carriage return may be left in the values.
    std::string cfg = "WindowBorders=yes\r\nWindowWidth=90\r\nWindowHeight=30\r\nFontName=DejaVu Serif\r\n"
                      "FontSize=13\r\nFixedFontName=DejaVu Sans Mono\r\nFixedFontSize=\r\n";
    EXPECT_EQ(gargoyle_settings(cfg, false),
              "# generado por brxplay: se rehace cada vez que se abre el juego\n"
              "cols 90\nrows 30\npropfont DejaVu Serif\npropsize 13\nmonofont DejaVu Sans Mono\n"
              "graphics 0\nstylehint 1\n");
    // An empty configuration still gives the fixed lines. The second argument decides the graphics
    // line: 1 here, 0 above.
    EXPECT_EQ(gargoyle_settings("", true),
              "# generado por brxplay: se rehace cada vez que se abre el juego\ngraphics 1\nstylehint 1\n");
}

// gargoyle finds NAME.ini beside the story; one the player wrote there is never replaced.
TEST(BrxplayGargoyle, WritesTheGamesSettingsBesideItButKeepsThePlayersOwn) {
    temp_dir dir;
    dir.program("bin", "gargoyle-free");
    std::ofstream(dir.path / "juego.ulx") << "Glul";
    std::ofstream(dir.path / "juego.cfg") << "WindowWidth=72\n";
    std::ofstream(dir.path / "otro.ulx") << "Glul";
    std::ofstream(dir.path / "otro.ini") << "cols 100\n";
    // juego.ulx has a .cfg and no .ini, so its settings must be created; otro.ulx already has an
    // .ini, which must survive the launch.
    for (const char* game : {"juego.ulx", "otro.ulx"}) {
        // DISPLAY only has to be set for gargoyle to be chosen: the script that stands for it
        // opens no window, so no display :9 is needed.
        std::string command = "cd '" + dir.path.string() + "' && env -i DISPLAY=:9 PATH='" +
                              (dir.path / "bin").string() + "' '" + BRXPLAY + "' " + game + " </dev/null 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        std::array<char, 512> buffer;
        std::string output;
        for (size_t got; (got = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) output.append(buffer.data(), got);
        EXPECT_EQ(pclose(pipe), 0);
        EXPECT_EQ(output, std::string("gargoyle-free ") + game + "\n");
    }
    std::ifstream ini(dir.path / "juego.ini");
    std::string text((std::istreambuf_iterator<char>(ini)), std::istreambuf_iterator<char>());
    // The .cfg names only the width, so cols is followed directly by graphics, which is 0 because
    // the story is no Blorb with a picture.
    EXPECT_NE(text.find("\ncols 72\ngraphics 0\n"), std::string::npos) << text;
    std::ifstream own(dir.path / "otro.ini");
    std::string kept((std::istreambuf_iterator<char>(own)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "cols 100\n");
}
