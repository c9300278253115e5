#include <cstdlib>
#include <iostream>

#include "driver.h"

int main(int argc, char** argv) {
    brxc_environment env;
    if (const char* path = std::getenv("BRXCLIBPATH")) env.brxclibpath = path;
    env.executable_path = "/proc/self/exe";
    std::vector<std::string> args(argv, argv + argc);
    return run_brxc(args, env, std::cout, std::cerr);
}
