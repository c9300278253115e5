/*
 * Answers a standard option with its own status, or else leaves the arguments to run_prexol, whose
 * result becomes the exit status.
 */
#include <iostream>

#include "brx/help/prexol.h"
#include "brx/options.h"
#include "prexol.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    if (auto status = answer_standard_option(args, "prexol", prexol_help, std::cout)) return *status;
    return run_prexol(args, std::cout);
}
