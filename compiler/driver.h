// The brxc driver: one whole compilation, with its output and exit status.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

struct brxc_environment {
    std::optional<std::string> brxclibpath;  // the BRXCLIBPATH variable, when set
    std::string executable_path;            // the running program itself (/proc/self/exe)
};

// args as the command line gives them, args[0] the program path. Returns the exit status.
int run_brxc(const std::vector<std::string>& args, const brxc_environment& env, std::ostream& out,
             std::ostream& err);
