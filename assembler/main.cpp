/*
 * Runs the command line: a standard option that yields a status ends it before the assembler
 * starts.
 */
#include <iostream>

#include "brx/help/brxasm.h"
#include "brx/options.h"
#include "brxasm.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    if (auto status = answer_standard_option(args, "brxasm", brxasm_help, std::cout)) return *status;
    int status = run_brxasm(args, std::cout);
    std::cout.flush();
    return status;
}
