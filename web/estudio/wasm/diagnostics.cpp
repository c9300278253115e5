// The Estudio's reading of what the tools printed, by the same parsers as the desktop editor's:
//   diagnosticos TOOL COMPILED_PATH OUTPUT_FILE
// prints one line per line of OUTPUT_FILE: "E" or "-" (whether it reports an error), a tab, the
// file it names, a tab, the line number as printed.
#include <iostream>
#include <map>
#include <string>

#include "brx/files.h"
#include "brx/toolchain.h"

int main(int argc, char** argv) {
    static const std::map<std::string, brx_tool> tools = {
        {"prexol", brx_tool::prexol}, {"brxc", brx_tool::brxc}, {"brxasm", brx_tool::brxasm}, {"blc", brx_tool::blc}};
    if (argc != 4 || !tools.count(argv[1])) return 2;
    std::optional<std::string> output = read_whole_file(argv[3]);
    if (!output) return 1;
    std::string_view rest = *output;
    while (!rest.empty()) {
        size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        tool_diagnostic d = parse_diagnostic(tools.at(argv[1]), line, argv[2]);
        std::cout << (d.error ? "E" : "-") << '\t' << d.file << '\t' << d.number_text << '\n';
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return 0;
}
