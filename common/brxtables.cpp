// brxtables: writes the products of the shared tables that are files of the build.
//   brxtables colouring TEMPLATE OUTPUT   the template with @CODE_KEYWORDS@ and @CODE_CONDITIONS@
//                                         replaced by the actions and the conditions of the
//                                         condact table, in alphabetical order
//   brxtables runtime-names OUTPUT        the runtime's name strings of the condacts it names on
//                                         its error line, and its version line
//   brxtables runtime-text OUTPUT         the runtime's tables of the normal form of a byte and
//                                         of the character it prints for each byte 0x80 to 0x9F
//   brxtables estudio-condacts OUTPUT     the condacts as a JavaScript module for the Estudio
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "brx/condacts.h"
#include "brx/files.h"
#include "brx/text.h"
#include "brx/version.h"

namespace {

std::string code_words(condact_kind kind) {
    std::vector<std::string> words;
    for (const condact_info& c : condact_table())
        if (c.kind == kind) words.emplace_back(c.name);
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    std::string line;
    for (const std::string& word : words) line += (line.empty() ? "" : " ") + word;
    return line;
}

int fail(const std::string& message) {
    std::cerr << "brxtables: " << message << "\n";
    return 1;
}

int write_output(const std::string& output, const std::string& text) {
    std::string reason;
    if (!replace_file(output, text, &reason)) return fail("no se puede escribir " + output + ": " + reason);
    return 0;
}

std::string runtime_names() {
    std::string text = "; Made by brxtables from the condact table and the version.\n";
    text += ":rt_t_version dc.b \"Brelandix " + std::string(brx_version) + "\\n\"\n\n";
    text += "; Condact names for the error line.\n";
    for (const condact_info& c : condact_table())
        if (c.flags & RUNTIME_NAMED) text += ":rt_n_" + lower_ascii(c.name) + " dc.b \"" + std::string(c.name) + "\"\n";
    return text;
}

// Eight numbers a line, as the runtime's tables are laid out.
std::string number_rows(const char* directive, int count, std::string (*number)(int)) {
    std::string text;
    for (int i = 0; i < count; ++i) text += (i % 8 == 0 ? std::string(" ") + directive : std::string()) + " " +
                                            number(i) + (i % 8 == 7 ? "\n" : "");
    return text;
}

std::string runtime_text() {
    std::string text = "; Made by brxtables from the shared text rules.\n";
    text += "; The normal form of each byte: upper case, accents dropped.\n:rt_normal\n";
    text += number_rows("dc.b", 256, [](int b) { return std::to_string(normal_word_byte(static_cast<unsigned char>(b))); });
    text += "\n; Windows-1252 0x80-0x9F as Unicode; an undefined byte prints as \"?\".\n:rt_tabla_1252\n";
    text += number_rows("dc.l", 32, [](int i) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%x", static_cast<unsigned>(cp1252_shown(static_cast<unsigned char>(0x80 + i))));
        return std::string(hex);
    });
    return text;
}

int write_colouring(const std::string& template_path, const std::string& output) {
    std::string reason;
    std::optional<std::string> text = read_whole_file(template_path, &reason);
    if (!text) return fail("no se puede leer " + template_path + ": " + reason);
    for (const auto& [marker, kind] : {std::pair{std::string("@CODE_KEYWORDS@"), CONDACT_ACTION},
                                       std::pair{std::string("@CODE_CONDITIONS@"), CONDACT_CONDITION}}) {
        const std::size_t at = text->find(marker);
        if (at == std::string::npos) return fail(template_path + " no tiene " + marker);
        text->replace(at, marker.size(), code_words(kind));
    }
    return write_output(output, *text);
}

}  // namespace

// The Estudio's colouring, completion and F1 read the condacts from this module.
std::string estudio_condacts() {
    std::string text = "// Made by brxtables from the condact table.\nexport const condacts = [\n";
    for (const condact_info& c : condact_table()) {
        text += "  { name: '" + std::string(c.name) + "', action: " + (c.kind == CONDACT_ACTION ? "true" : "false") +
                ", help: '" + condact_help_key(c) + "', args: [";
        for (arg_kind a : c.args)
            if (a != ARG_NONE) text += "'" + std::string(arg_kind_help_key(a)) + "', ";
        text += "] },\n";
    }
    return text + "];\n";
}

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv, argv + argc);
    if (args.size() == 4 && args[1] == "colouring") return write_colouring(args[2], args[3]);
    if (args.size() == 3 && args[1] == "runtime-names") return write_output(args[2], runtime_names());
    if (args.size() == 3 && args[1] == "runtime-text") return write_output(args[2], runtime_text());
    if (args.size() == 3 && args[1] == "estudio-condacts") return write_output(args[2], estudio_condacts());
    return fail("uso: brxtables colouring PLANTILLA SALIDA | runtime-names SALIDA | runtime-text SALIDA | "
                "estudio-condacts SALIDA");
}
