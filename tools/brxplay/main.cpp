#include <unistd.h>

#include <cstdlib>
#include <iostream>

#include "brx/help/brxplay.h"
#include "brx/options.h"
#include "brxplay.h"

namespace {

bool variable_set(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    if (auto status = answer_standard_option(args, "brxplay", brxplay_help, std::cout)) return *status;
    launch_environment env;
    if (const char* path = std::getenv("PATH")) env.path = path;
    env.extra_dirs = {"/usr/games"};
    env.has_display = variable_set("DISPLAY") || variable_set("WAYLAND_DISPLAY");
    env.stdin_is_terminal = isatty(STDIN_FILENO);
    return run_brxplay(args, env, std::cerr);
}
