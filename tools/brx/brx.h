// brx, the author's one command: a new game, its build, play, walkthroughs, web publishing and
// the checker, each a Spanish subcommand over the other programs of the road.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

struct brx_context {
    std::string own_directory;  // where the other programs, init.lib and bxl/ are
    bool utf8_terminal = true;  // the terminal shows UTF-8; else Windows-1252 bytes
};

// args as the command line gives them, args[0] the program. The status: 0 done; 1 a stage
// failed (its name is said); 2 the command line, the game or a program is missing.
int run_brx(const std::vector<std::string>& args, const brx_context& context, std::ostream& out);
