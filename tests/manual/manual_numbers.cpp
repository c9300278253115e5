// The numbers an author must know (flags, processes, word numbers, messages, attributes) are
// written once, as ";= " lines at the top of init.lib. This tool checks that the library uses no
// number those lines do not give to it or to the system, and that every table of them in the
// manual (between "<!-- números: KIND... -->" and "<!-- fin -->") is the one the lines make.
//
// Usage: manual_numbers [--escribe] INIT_LIB CHAPTER.md...   (--escribe rewrites the tables)
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "brx/condacts.h"
#include "brx/files.h"
#include "brx/text.h"

namespace {

using lines = std::vector<std::string>;

struct range {
    std::string kind, who, text;
    int from = 0, to = 0;  // to == -1: "and up"
    bool holds(int n) const { return n >= from && (to < 0 || n <= to); }
};

struct finding {
    std::vector<std::string> problems;
    void add(const std::string& p) { problems.push_back(p); }
};

lines split_lines(const std::string& text) {
    lines out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line);
    }
    return out;
}

lines words_of(const std::string& line) {
    lines out;
    std::istringstream in(line);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

std::optional<int> number(const std::string& s) {
    if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos || s.size() > 6) return std::nullopt;
    return std::stoi(s);
}

// ";= KIND FROM[-[TO]] WHO: TEXT"
std::optional<range> read_range(const std::string& line, finding& f) {
    if (line.rfind(";= ", 0) != 0) return std::nullopt;
    std::istringstream in(line.substr(3));
    range r;
    std::string numbers;
    in >> r.kind >> numbers >> r.who;
    std::getline(in, r.text);
    const size_t dash = numbers.find('-');
    const auto from = number(numbers.substr(0, dash));
    const auto to = dash == std::string::npos ? from : dash + 1 == numbers.size() ? std::optional<int>(-1)
                                                                                  : number(numbers.substr(dash + 1));
    if (!from || !to || r.who.empty() || r.who.back() != ':' || r.text.size() < 2) {
        f.add("init.lib: línea de números mal formada: " + line);
        return std::nullopt;
    }
    r.who.pop_back();
    if (r.who != "sistema" && r.who != "librería" && r.who != "autor") f.add("init.lib: quién no es sistema, librería ni autor: " + line);
    r.from = *from;
    r.to = *to;
    r.text = r.text.substr(1);
    return r;
}

const range* range_of(const std::vector<range>& ranges, const std::string& kind, int n) {
    for (const range& r : ranges)
        if (r.kind == kind && r.holds(n)) return &r;
    return nullptr;
}

// A number the library uses must be the system's or the library's, never the author's.
void check_use(const std::vector<range>& ranges, const std::string& kind, int n, int line, finding& f) {
    const range* r = range_of(ranges, kind, n);
    if (!r) f.add("init.lib:" + std::to_string(line) + ": " + kind + " " + std::to_string(n) + " no está en ninguna línea ;=");
    else if (r->who == "autor")
        f.add("init.lib:" + std::to_string(line) + ": la librería usa " + kind + " " + std::to_string(n) +
              ", que las líneas ;= dan al autor");
}

void check_overlaps(const std::vector<range>& ranges, finding& f) {
    for (size_t i = 0; i < ranges.size(); ++i)
        for (size_t k = i + 1; k < ranges.size(); ++k) {
            const range &a = ranges[i], &b = ranges[k];
            if (a.kind == b.kind && (a.holds(b.from) || b.holds(a.from)))
                f.add("init.lib: se solapan dos líneas de " + a.kind + " (" + a.text + " / " + b.text + ")");
        }
}

const std::map<std::string, std::string> word_kinds = {
    {"VERB", "verbos"}, {"NOUN", "nombres"}, {"ADJECTIVE", "adjetivos"}};

bool is_attribute_condact(const std::string& name) {
    return name == "OSET" || name == "OCLEAR" || name == "OZERO" || name == "ONOTZERO";
}

// A condact line of a process: flags (an argument of flag kind or any @N) and attributes.
void check_condact(const std::vector<range>& ranges, const lines& w, int line, finding& f) {
    const condact_info* info = find_condact_info(w[0]);
    if (!info) return;
    for (size_t i = 1; i < w.size() && i <= info->args.size(); ++i) {
        const bool indirect = w[i].size() > 1 && w[i][0] == '@';
        const auto n = number(indirect ? w[i].substr(1) : w[i]);
        if (!n) continue;
        if (indirect || info->args[i - 1] == ARG_FLAG) check_use(ranges, "flags", *n, line, f);
        else if (i == 2 && is_attribute_condact(w[0])) check_use(ranges, "atributos", *n, line, f);
    }
}

void check_library(const std::vector<range>& ranges, const lines& library, finding& f) {
    std::string section;
    for (size_t i = 0; i < library.size(); ++i) {
        const std::string& text = library[i];
        const int line = static_cast<int>(i + 1);
        if (text.empty() || text[0] == ';' || text[0] == '#') continue;
        const lines w = words_of(text.substr(0, text.find(';')));
        if (w.empty()) continue;
        if (text[0] == '/' && text.size() > 1 && std::isalpha(static_cast<unsigned char>(text[1]))) {
            section = text.substr(1, 3);
            if (section == "PRO" && w.size() > 1 && number(w[1])) check_use(ranges, "procesos", *number(w[1]), line, f);
        } else if (section == "VOC" && w.size() >= 3 && word_kinds.count(w[2]) && number(w[1])) {
            check_use(ranges, word_kinds.at(w[2]), *number(w[1]), line, f);
        } else if (section == "STX" && text[0] == '/' && number(w[0].substr(1))) {
            check_use(ranges, "mensajes-del-sistema", *number(w[0].substr(1)), line, f);
        } else if (section == "PRO" && (text[0] == ' ' || text[0] == '\t')) {
            check_condact(ranges, w, line, f);
        }
    }
}

const std::map<std::string, std::string> kind_titles = {
    {"flags", "Flags"}, {"procesos", "Procesos"}, {"verbos", "Verbos"}, {"nombres", "Nombres"},
    {"adjetivos", "Adjetivos"}, {"mensajes-del-sistema", "Mensajes del sistema"},
    {"mensajes-de-usuario", "Mensajes de usuario"}, {"atributos", "Atributos"}};

const std::map<std::string, std::string> who_texts = {
    {"sistema", "el sistema"}, {"librería", "la librería"}, {"autor", "**tuyos**"}};

std::string numbers_text(const range& r) {
    if (r.to < 0) return std::to_string(r.from) + " en adelante";
    if (r.to == r.from) return std::to_string(r.from);
    return std::to_string(r.from) + " a " + std::to_string(r.to);
}

// One kind: Números | De quién | Para qué; several: the kind first.
lines make_table(const std::vector<range>& ranges, const lines& kinds, const std::string& where, finding& f) {
    const bool several = kinds.size() > 1;
    lines out = {several ? "| Qué | Números | De quién | Para qué |" : "| " + kind_titles.at(kinds[0]) + " | De quién | Para qué |",
                 several ? "|---|---|---|---|" : "|---|---|---|"};
    for (const std::string& kind : kinds) {
        bool any = false;
        for (const range& r : ranges) {
            if (r.kind != kind) continue;
            any = true;
            out.push_back("| " + (several ? kind_titles.at(kind) + " | " : "") + numbers_text(r) + " | " + who_texts.at(r.who) +
                          " | " + r.text + " |");
        }
        if (!any) f.add(where + ": init.lib no tiene líneas ;= de " + kind);
    }
    return out;
}

const std::string table_start = "<!-- números: ";
const std::string table_end = "<!-- fin -->";

// The chapter with its tables as the ranges make them; problems name the tables that differ.
lines fill_tables(const std::vector<range>& ranges, const lines& chapter, const std::string& name, finding& f) {
    lines out;
    for (size_t i = 0; i < chapter.size(); ++i) {
        out.push_back(chapter[i]);
        if (chapter[i].rfind(table_start, 0) != 0) continue;
        const std::string where = name + ":" + std::to_string(i + 1);
        lines kinds = words_of(chapter[i].substr(table_start.size()));
        if (!kinds.empty() && kinds.back() == "-->") kinds.pop_back();
        for (const std::string& kind : kinds)
            if (!kind_titles.count(kind)) f.add(where + ": no hay números de clase «" + kind + "»");
        size_t end = i + 1;
        while (end < chapter.size() && chapter[end] != table_end) ++end;
        if (end == chapter.size()) {
            f.add(where + ": la tabla no acaba con " + table_end);
            return chapter;
        }
        lines table = f.problems.empty() ? make_table(ranges, kinds, where, f) : lines{};
        if (lines(chapter.begin() + i + 1, chapter.begin() + end) != table)
            f.add(where + ": la tabla no es la que dan las líneas ;= de init.lib (manual_numbers --escribe la rehace)");
        out.insert(out.end(), table.begin(), table.end());
        out.push_back(table_end);
        i = end;
    }
    return out;
}

std::string read_or_fail(const std::string& path) {
    std::optional<std::string> text = read_whole_file(path);
    if (!text) {
        std::cerr << "manual_numbers: no se puede leer " << path << "\n";
        std::exit(2);
    }
    return *text;
}

}  // namespace

int main(int argc, char** argv) {
    int first = 1;
    const bool rewrite = argc > 1 && std::string(argv[1]) == "--escribe";
    if (rewrite) ++first;
    if (argc - first < 1) {
        std::cerr << "uso: manual_numbers [--escribe] INIT_LIB CAPITULO.md...\n";
        return 2;
    }
    const lines library = split_lines(cp1252_to_utf8(read_or_fail(argv[first])));
    finding f;
    std::vector<range> ranges;
    for (const std::string& line : library)
        if (auto r = read_range(line, f)) ranges.push_back(*r);
    check_overlaps(ranges, f);
    check_library(ranges, library, f);
    for (int i = first + 1; i < argc; ++i) {
        const lines chapter = split_lines(read_or_fail(argv[i]));
        finding tables;
        const lines filled = fill_tables(ranges, chapter, argv[i], tables);
        if (rewrite && f.problems.empty()) {
            std::string text;
            for (const std::string& line : filled) text += line + "\n";
            std::string reason;
            if (filled != chapter && !replace_file(argv[i], text, &reason)) f.add(std::string(argv[i]) + ": " + reason);
        } else {
            f.problems.insert(f.problems.end(), tables.problems.begin(), tables.problems.end());
        }
    }
    for (const std::string& p : f.problems) std::cerr << p << "\n";
    return f.problems.empty() ? 0 : 1;
}
