/*
 * Lets the standard options answer first, then passes the arguments to run_brxrevisa, whose result
 * is the exit status.
 */
#include <iostream>

#include "brx/help/brxrevisa.h"
#include "brx/options.h"
#include "checker.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    if (auto status = answer_standard_option(args, "brxrevisa", brxrevisa_help, std::cout)) return *status;
    return run_brxrevisa(args, std::cout);
}
