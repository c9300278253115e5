// brxtables: writes the products of the shared condact table that are files of the build.
//   brxtables colouring TEMPLATE OUTPUT   the template with @CODE_KEYWORDS@ replaced by the code
//                                         colouring's keywords, in alphabetical order
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "brx/condacts.h"
#include "brx/files.h"

namespace {

std::string code_keywords() {
    std::vector<std::string> words;
    for (const condact_info& c : condact_table())
        if (c.flags & COLOURED) words.emplace_back(c.name);
    std::sort(words.begin(), words.end());
    std::string line;
    for (const std::string& word : words) line += (line.empty() ? "" : " ") + word;
    return line;
}

int fail(const std::string& message) {
    std::cerr << "brxtables: " << message << "\n";
    return 1;
}

int write_colouring(const std::string& template_path, const std::string& output) {
    std::string reason;
    std::optional<std::string> text = read_whole_file(template_path, &reason);
    if (!text) return fail("no se puede leer " + template_path + ": " + reason);
    const std::string marker = "@CODE_KEYWORDS@";
    const std::size_t at = text->find(marker);
    if (at == std::string::npos) return fail(template_path + " no tiene " + marker);
    text->replace(at, marker.size(), code_keywords());
    if (!replace_file(output, *text, &reason)) return fail("no se puede escribir " + output + ": " + reason);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv, argv + argc);
    if (args.size() == 4 && args[1] == "colouring") return write_colouring(args[2], args[3]);
    return fail("uso: brxtables colouring PLANTILLA SALIDA");
}
