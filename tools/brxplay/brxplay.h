// brxplay, the interpreter launcher: opens a story file in the best Glulx interpreter installed.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// What the choice depends on, read from the process at start and given by hand in tests.
struct launch_environment {
    std::string path;                     // the PATH variable
    std::vector<std::string> extra_dirs;  // searched after PATH: Debian puts its games in /usr/games
    bool has_display = false;             // DISPLAY or WAYLAND_DISPLAY set
    bool stdin_is_terminal = false;
};

struct launch_plan {
    std::vector<std::string> argv;  // argv[0] is the program's full path; empty on failure
    std::string error;              // the message for the user when no interpreter can be started
};

launch_plan plan_launch(const std::string& game, const launch_environment& env);

// Whether a story file is a Blorb that holds at least one picture.
bool story_has_pictures(const std::string& story);
// The text of gargoyle's NAME.ini for a game: from the compiler's NAME.cfg and its pictures.
std::string gargoyle_settings(const std::string& cfg, bool pictures);
// Writes NAME.ini beside the game for gargoyle, unless the player wrote one there.
void write_gargoyle_settings(const std::string& game);

// The program: brxplay GAME. Replaces itself with the interpreter; returns only on failure.
int run_brxplay(const std::vector<std::string>& args, const launch_environment& env, std::ostream& err);
