#include <iostream>

#include "blc.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    return run_blc(args, std::cout);
}
