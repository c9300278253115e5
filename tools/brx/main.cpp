#include <langinfo.h>

#include <clocale>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "brx.h"
#include "brx/help/brx.h"
#include "brx/options.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    if (auto status = answer_standard_option(args, "brx", brx_help, std::cout)) return *status;
    // "brx compila --help" is help too: every subcommand is in the one page.
    if (args.size() == 3 && args[2] == "--help") return *answer_standard_option({args[0], "--help"}, "brx", brx_help, std::cout);
    std::setlocale(LC_CTYPE, "");
    brx_context context;
    std::error_code error;
    // Started through a link in PATH, the programs are beside the link's target.
    context.own_directory = std::filesystem::canonical("/proc/self/exe", error).parent_path().string();
    context.utf8_terminal = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    return run_brx(args, context, std::cout);
}
