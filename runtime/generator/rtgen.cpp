// brx_rtgen [--copia-del-repositorio] SRC OUT [DIR...]: writes each pasted file of the template
// library (OUT/NAME) from its source SRC/NAME.rts and the files that source includes, looked for in
// SRC and then in each DIR (where the build puts the parts it makes from the shared tables). With
// --copia-del-repositorio it writes the copies checked in under runtime/bxl/, whose first line says
// where they come from and how to regenerate them. The directives are described in
// runtime/src/README.md; every other line is copied with its $NAMEs replaced. The names that the
// compiler's listing spells too ($F_VERBO, $F_NOMBRE) come defined from common/, and a source
// may define them again only with the same value; "#condact NAME" writes the header line of the
// plug-in of that condact from the condact table.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "brx/condacts.h"
#include "brx/files.h"
#include "brx/runtime_names.h"

namespace fs = std::filesystem;

namespace {

struct generator {
    std::vector<fs::path> roots;
    std::map<std::string, std::string, std::less<>> names;
    std::map<std::string, std::string, std::less<>> fixed;  // the names defined from common/
    std::map<std::string, int, std::less<>> locals;         // the named locals of the routine
    int frame = 0;                                          // how many locals the routine has
    std::string out;
    std::string error;
};

bool fail(generator& gen, const std::string& where, const std::string& what) {
    if (gen.error.empty())
        gen.error = where + ": " + what;
    return false;
}

bool name_char(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; }
bool local_char(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; }

// At line[i], a '{' opening a local's name ("{obj}"): the length up to its '}', or 0 for the
// other braces (the frame offsets "{4}" the sources may still write).
size_t local_reference(std::string_view line, size_t i) {
    if (line[i] != '{' || i + 1 >= line.size() || line[i + 1] < 'a' || line[i + 1] > 'z')
        return 0;
    size_t end = i + 1;
    while (end < line.size() && local_char(line[end]))
        ++end;
    return end < line.size() && line[end] == '}' ? end - i + 1 : 0;
}

// The line with every $NAME replaced by its value and every {local} by its frame offset.
bool substitute(generator& gen, std::string_view line, const std::string& where) {
    for (size_t i = 0; i < line.size(); ++i) {
        if (size_t length = local_reference(line, i)) {
            std::string_view name = line.substr(i + 1, length - 2);
            auto found = gen.locals.find(name);
            if (found == gen.locals.end())
                return fail(gen, where, "local desconocido {" + std::string(name) + "}");
            gen.out += "{" + std::to_string(found->second * 4) + "}";
            i += length - 1;
            continue;
        }
        if (line[i] != '$') {
            gen.out += line[i];
            continue;
        }
        size_t end = i + 1;
        while (end < line.size() && name_char(line[end]))
            ++end;
        std::string_view name = line.substr(i + 1, end - i - 1);
        auto found = gen.names.find(name);
        if (found == gen.names.end())
            return fail(gen, where, "nombre desconocido $" + std::string(name));
        gen.out += found->second;
        i = end - 1;
    }
    gen.out += '\n';
    return true;
}

// The first word of text and the rest after one blank.
std::pair<std::string_view, std::string_view> split_word(std::string_view text) {
    size_t blank = text.find(' ');
    if (blank == std::string_view::npos)
        return {text, {}};
    return {text.substr(0, blank), text.substr(blank + 1)};
}

bool parse_count(std::string_view text, int limit, int& value) {
    if (text.empty() || text.size() > 4)
        return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return value <= limit;
}

// The names of "#function NAME obj capital more": each a local, in the order of the arguments.
bool name_locals(generator& gen, std::string_view names, int& locals) {
    for (locals = 0; !names.empty(); ++locals) {
        auto [local, rest] = split_word(names);
        if (local.empty() || local[0] < 'a' || local[0] > 'z' ||
            !std::all_of(local.begin(), local.end(), local_char) || locals == 255 ||
            !gen.locals.emplace(std::string(local), locals).second)
            return false;
        names = rest;
    }
    return locals > 0;
}

// #function NAME LOCALS or #function NAME local...: the label and the header of a Glulx
// function whose arguments arrive in that many four-byte locals; the named ones are {local}
// until the next routine.
bool emit_function(generator& gen, std::string_view args, const std::string& where) {
    auto [name, locals_text] = split_word(args);
    int locals = 0;
    gen.locals.clear();
    if (name.empty() || !(parse_count(locals_text, 255, locals) || name_locals(gen, locals_text, locals)))
        return fail(gen, where, "se esperaba #function NOMBRE LOCALES o #function NOMBRE local...");
    gen.out += ":" + std::string(name) + "\n" + function_header(locals);
    gen.frame = locals;
    return true;
}

// #locals local...: the routine's locals named anew, in frame order, up to its end. For a routine
// that moves its values from one local to another (a rotation, an argument reused for a result),
// so that each name always says what its local holds.
bool rename_locals(generator& gen, std::string_view names, const std::string& where) {
    int locals = 0;
    gen.locals.clear();
    if (!name_locals(gen, names, locals) || locals > gen.frame)
        return fail(gen, where, "se esperaba #locals local... con los locales de la rutina");
    return true;
}

// #condact NAME: the plug-in's header line, ";CND NAME KIND ARG1 ARG2 ARG3 EXIT", from the row of
// the condact table.
bool emit_condact(generator& gen, std::string_view name, const std::string& where) {
    const condact_info* row = find_condact_info(name);
    if (!row || !(row->flags & PLUG_IN))
        return fail(gen, where, "no hay plug-in " + std::string(name) + " en la tabla de condactos");
    gen.out += ";CND " + std::string(row->name) + (row->kind == CONDACT_ACTION ? " a " : " c ");
    for (arg_kind arg : row->args) gen.out += std::to_string(arg) + " ";
    gen.out += std::to_string(row->exit) + "\n";
    return true;
}

bool define_name(generator& gen, std::string_view args, const std::string& where) {
    auto [name, value] = split_word(args);
    if (name.empty() || !std::all_of(name.begin(), name.end(), name_char))
        return fail(gen, where, "se esperaba #define NOMBRE VALOR");
    auto fixed = gen.fixed.find(name);
    if (fixed != gen.fixed.end() && fixed->second != value)
        return fail(gen, where, "$" + std::string(name) + " es " + fixed->second + " en common/");
    gen.names[std::string(name)] = std::string(value);
    return true;
}

// #repeat COUNT TEXT: COUNT lines of TEXT, its run of '#' replaced by the line's number
// (0 first) padded with zeros to the run's width.
bool emit_repeat(generator& gen, std::string_view args, const std::string& where) {
    auto [count_text, text] = split_word(args);
    int count = 0;
    size_t run = text.find('#');
    if (!parse_count(count_text, 9999, count) || run == std::string_view::npos)
        return fail(gen, where, "se esperaba #repeat CUENTA TEXTO con #");
    size_t width = text.find_first_not_of('#', run);
    width = (width == std::string_view::npos ? text.size() : width) - run;
    for (int n = 0; n < count; ++n) {
        std::string number = std::to_string(n);
        if (number.size() < width)
            number.insert(0, width - number.size(), '0');
        std::string line = std::string(text.substr(0, run)) + number + std::string(text.substr(run + width));
        if (!substitute(gen, line, where))
            return false;
    }
    return true;
}

bool process_file(generator& gen, const fs::path& relative, int depth);

bool directive(generator& gen, std::string_view line, const std::string& where, int depth) {
    auto [word, args] = split_word(line);
    if (word == "#" || word.empty())
        return true;
    if (word == "#include")
        return process_file(gen, fs::path(std::string(args)), depth + 1);
    if (word == "#function")
        return emit_function(gen, args, where);
    if (word == "#locals")
        return rename_locals(gen, args, where);
    if (word == "#section" && args.empty()) {
        gen.out += std::string(100, ';') + "\n";  // the rule between the parts of a pasted file
        return true;
    }
    if (word == "#repeat")
        return emit_repeat(gen, args, where);
    if (word == "#condact")
        return emit_condact(gen, args, where);
    if (word == "#define")
        return define_name(gen, args, where);
    return fail(gen, where, "directiva desconocida " + std::string(word));
}

// The comment that opens a routine already names its locals: at the first line of a run of ';'
// lines, the routine that follows the run (if one does) lends them its names.
void locals_ahead(generator& gen, std::string_view rest) {
    while (rest.starts_with(';')) {
        size_t end = rest.find('\n');
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    }
    if (!rest.starts_with("#function "))
        return;
    std::string_view locals_text = split_word(split_word(rest.substr(0, rest.find('\n'))).second).second;
    int locals = 0;
    gen.locals.clear();
    if (!parse_count(locals_text, 255, locals) && !name_locals(gen, locals_text, locals))
        gen.locals.clear();  // a bad header is reported at the header itself
}

bool process_file(generator& gen, const fs::path& relative, int depth) {
    if (depth > 16)
        return fail(gen, relative.string(), "#include anidado demasiado hondo");
    std::string reason;
    std::optional<std::string> text;
    for (const fs::path& root : gen.roots)
        if ((text = read_whole_file(root / relative, &reason)))
            break;
    if (!text)
        return fail(gen, relative.string(), "no se puede leer: " + reason);
    std::string_view rest = *text;
    bool in_comment = false;
    for (int number = 1; !rest.empty(); ++number) {
        if (rest.starts_with(';') && !in_comment)
            locals_ahead(gen, rest);
        in_comment = rest.starts_with(';');
        size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        std::string where = relative.string() + ":" + std::to_string(number);
        bool ok = line.starts_with('#') ? directive(gen, line, where, depth) : substitute(gen, line, where);
        if (!ok)
            return false;
    }
    return true;
}

constexpr std::string_view repository_option = "--copia-del-repositorio";

// The first line of a checked-in copy. The files the build writes have none: brxc pastes their
// text into every listing, and a plug-in's first line is its header.
std::string repository_marker(const fs::path& source) {
    return "; Generated by brx_rtgen from runtime/src/" + source.string() +
           "; do not edit it: change the source and regenerate this folder with build/bin/brx_rtgen " +
           std::string(repository_option) + " runtime/src runtime/bxl build/runtime/generado\n";
}

}  // namespace

int main(int argc, char** argv) {
    bool repository_copy = argc > 1 && argv[1] == repository_option;
    int first = repository_copy ? 2 : 1;
    if (argc < first + 2) {
        std::fprintf(stderr, "uso: brx_rtgen [%s] CARPETA_FUENTES CARPETA_SALIDA [CARPETA_INCLUIDOS...]\n",
                     repository_option.data());
        return 2;
    }
    fs::path root = argv[first], target = argv[first + 1];
    std::vector<fs::path> roots{root};
    for (int i = first + 2; i < argc; ++i)
        roots.emplace_back(argv[i]);
    std::error_code code;
    fs::create_directories(target, code);
    std::vector<fs::path> sources;
    for (const auto& entry : fs::directory_iterator(root, code))
        if (entry.path().extension() == ".rts")
            sources.push_back(entry.path().filename());
    if (code || sources.empty()) {
        std::fprintf(stderr, "brx_rtgen: %s: no hay fuentes .rts\n", root.string().c_str());
        return 1;
    }
    for (const auto& source : sources) {
        generator gen{roots, {}, {}, {}, {}, {}};
        for (const runtime_name& fixed : runtime_flag_names())
            gen.fixed[std::string(fixed.name)] = flag_label(fixed.flag);
        gen.names = gen.fixed;
        std::string reason;
        if (!process_file(gen, source, 0)) {
            std::fprintf(stderr, "brx_rtgen: %s\n", gen.error.c_str());
            return 1;
        }
        fs::path output = target / source.stem();
        if (repository_copy)
            gen.out.insert(0, repository_marker(source));
        if (!replace_file(output, gen.out, &reason)) {
            std::fprintf(stderr, "brx_rtgen: %s: %s\n", output.string().c_str(), reason.c_str());
            return 1;
        }
    }
    return 0;
}
