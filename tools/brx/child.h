// Starting the other programs of the road: an argument list straight to the program, never a
// shell line, so a file name cannot become a command.
#pragma once

#include <string>
#include <vector>

struct child_result {
    bool started = false;
    int status = -1;     // the exit status; -1 when it did not end normally
    std::string output;  // standard output and standard error, as written
};

// Runs program with args and waits for it; captured: its output is collected, else it shares
// brx's terminal.
child_result run_child(const std::string& program, const std::vector<std::string>& args, bool captured);
