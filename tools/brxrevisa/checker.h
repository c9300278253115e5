// The game checker: reads a game as brxc does and reports what would break in the player's
// hands, or what the author most likely did not mean, each finding with its line and a sentence
// that says what to change. Single-threaded and free of child processes, so that it also runs
// inside a browser page.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

enum class severity { warning, error };

struct finding {
    severity level;
    std::string code;  // "R" and three digits
    int line = 0;      // of the checked source; 0 when it names none
    std::string text;  // UTF-8, one sentence or two
};

struct check_options {
    // Where the compiler's library (bxl/) is, for the game's plug-in condacts; none: only the
    // built-in condacts are known.
    std::optional<std::string> library_directory;
};

struct check_result {
    bool read = false;          // false: the compiler refused the source, compiler_line says why
    std::string compiler_line;  // brxc's diagnostic, as it prints it (Windows-1252)
    std::vector<finding> findings;  // by line
};

// source: the game's bytes, as a .sce file holds them; name: the file name the findings show.
check_result check_game(const std::string& source, const std::string& name, const check_options& options);

// The same, reading the library's plug-ins (and rewriting its plugin.bxl, as brxc does) only for a
// game that needs condacts besides the built-in ones and those the library ships.
check_result check_game_in_library(const std::string& source, const std::string& name, const std::string& library);

// One finding as a line: "FILE:LINE:CODE: error: TEXT" or "FILE:LINE:CODE: aviso: TEXT".
std::string finding_line(const std::string& file, const finding& f);

// The command line of the checker: brxrevisa [--estricto] [--biblioteca DIR] FUENTE. Prints the
// findings and a summary; 0 clean or warnings only, 1 errors (or warnings with --estricto), 2
// when the game cannot be checked.
int run_brxrevisa(const std::vector<std::string>& args, std::ostream& out);
