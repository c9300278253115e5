#include <cstdlib>
#include <iostream>

#include "brx/help/brxc.h"
#include "brx/options.h"
#include "driver.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    if (auto status = answer_standard_option(args, "brxc", brxc_help, std::cout)) return *status;
    brxc_environment env;
    if (const char* path = std::getenv("BRXCLIBPATH")) env.brxclibpath = path;
    env.executable_path = "/proc/self/exe";
    return run_brxc(args, env, std::cout, std::cerr);
}
