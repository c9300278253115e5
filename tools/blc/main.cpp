#include <iostream>

#include "brx/help/blc.h"
#include "brx/options.h"
#include "blc.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    if (auto status = answer_standard_option(args, "blc", blc_help, std::cout)) return *status;
    return run_blc(args, std::cout);
}
