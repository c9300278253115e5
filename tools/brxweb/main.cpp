#include <iostream>

#include "brxweb.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    return run_brxweb(args, std::cout);
}
