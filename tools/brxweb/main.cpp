#include <iostream>

#include "brx/help/brxweb.h"
#include "brx/options.h"
#include "brxweb.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    if (auto status = answer_standard_option(args, "brxweb", brxweb_help, std::cout)) return *status;
    return run_brxweb(args, std::cout);
}
