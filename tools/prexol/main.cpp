#include <iostream>

#include "prexol.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    return run_prexol(args, std::cout);
}
