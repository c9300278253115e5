#include <iostream>

#include "brxasm.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    int status = run_brxasm(args, std::cout);
    std::cout.flush();
    return status;
}
