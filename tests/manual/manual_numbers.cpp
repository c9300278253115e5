// The numbers an author must know (flags, processes, word numbers, messages, attributes) are
// written once, as ";= " lines at the top of init.lib. This tool checks that the library uses no
// number those lines do not give to it or to the system, and that every table of them in the
// manual (between "<!-- números: KIND... -->" and "<!-- fin -->") is the one the lines make.
//
// It also checks what else in the chapters can drift from its source: the card of condacts
// (between "<!-- condactos -->" and "<!-- fin -->") names every condact of the table once, with as
// many arguments as it takes, and every link to a chapter or a heading leads somewhere.
//
// Usage: manual_numbers [--escribe] INIT_LIB CHAPTER.md...   (--escribe rewrites the tables)
#include <filesystem>
#include <algorithm>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "brx/condacts.h"
#include "brx/files.h"
#include "brx/text.h"
#include "manual_text.h"

namespace {


struct range {
    std::string kind, who, text;
    int from = 0, to = 0;  // to == -1: "and up"
    bool holds(int n) const { return n >= from && (to < 0 || n <= to); }
};

struct finding {
    std::vector<std::string> problems;
    void add(const std::string& p) { problems.push_back(p); }
};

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
        if (kinds.empty()) {
            f.add(where + ": una tabla de números sin clase");
            return chapter;
        }
        for (const std::string& kind : kinds)
            if (!kind_titles.count(kind)) {
                f.add(where + ": no hay números de clase «" + kind + "»");
                return chapter;
            }
        size_t end = i + 1;
        while (end < chapter.size() && chapter[end] != table_end) ++end;
        if (end == chapter.size()) {
            f.add(where + ": la tabla no acaba con " + table_end);
            return chapter;
        }
        const size_t before = f.problems.size();
        lines table = make_table(ranges, kinds, where, f);
        if (f.problems.size() != before) return chapter;
        if (lines(chapter.begin() + i + 1, chapter.begin() + end) != table)
            f.add(where + ": la tabla no es la que dan las líneas ;= de init.lib (manual_numbers --escribe la rehace)");
        out.insert(out.end(), table.begin(), table.end());
        out.push_back(table_end);
        i = end;
    }
    return out;
}

// `NAME arg...` in the card: each condact of the table once, with its number of arguments.
void check_condact_card(const lines& chapter, const std::string& name, finding& f) {
    std::map<std::string, int> seen;
    bool inside = false, any = false;
    for (size_t i = 0; i < chapter.size(); ++i) {
        if (chapter[i] == "<!-- condactos -->") inside = any = true;
        else if (chapter[i] == table_end) inside = false;
        if (!inside) continue;
        for (size_t open = chapter[i].find('`'); open != std::string::npos; open = chapter[i].find('`', open + 1)) {
            const size_t close = chapter[i].find('`', open + 1);
            if (close == std::string::npos) break;
            const lines w = words_of(chapter[i].substr(open + 1, close - open - 1));
            open = close;
            const condact_info* info = w.empty() ? nullptr : find_condact_info(w[0]);
            if (!info) continue;
            size_t args = 0;
            while (args < info->args.size() && info->args[args] != ARG_NONE) ++args;
            if (w.size() - 1 != args)
                f.add(name + ":" + std::to_string(i + 1) + ": " + w[0] + " lleva " + std::to_string(args) + " argumentos");
            ++seen[w[0]];
        }
    }
    if (!any) return;
    for (const condact_info& c : condact_table())
        if (seen[std::string(c.name)] != 1) f.add(name + ": la tarjeta nombra " + std::to_string(seen[std::string(c.name)]) + " veces " + std::string(c.name));
}

std::vector<std::string> anchors_of(const lines& chapter) {
    std::vector<std::string> anchors;
    for (const std::string& line : chapter)
        if (line.rfind("## ", 0) == 0 || line.rfind("### ", 0) == 0) anchors.push_back(heading_anchor(line.substr(line.find(' ') + 1)));
    return anchors;
}

// Every "](target)" outside code: a file beside the chapter and, after "#", one of its headings.
void check_links(const lines& chapter, const std::string& name, finding& f) {
    namespace fs = std::filesystem;
    bool fenced = false;
    for (size_t i = 0; i < chapter.size(); ++i) {
        if (chapter[i].rfind("```", 0) == 0) fenced = !fenced;
        if (fenced) continue;
        for (size_t at = chapter[i].find("]("); at != std::string::npos; at = chapter[i].find("](", at + 2)) {
            const size_t end = chapter[i].find(')', at);
            if (end == std::string::npos) break;
            const std::string target = chapter[i].substr(at + 2, end - at - 2);
            if (target.find("://") != std::string::npos) continue;
            const size_t hash = target.find('#');
            const std::string file = target.substr(0, hash);
            const fs::path path = file.empty() ? fs::path(name) : fs::path(name).parent_path() / file;
            const std::string where = name + ":" + std::to_string(i + 1) + ": ";
            if (!fs::exists(path)) {
                f.add(where + "el enlace lleva a " + file + ", que no existe");
                continue;
            }
            if (hash == std::string::npos || path.extension() != ".md") continue;
            const std::optional<std::string> text = read_whole_file(path);
            const auto anchors = anchors_of(split_lines(text.value_or("")));
            if (std::find(anchors.begin(), anchors.end(), target.substr(hash + 1)) == anchors.end())
                f.add(where + "el enlace lleva a " + target + ", y ese apartado no existe");
        }
    }
}

struct chapter_text {
    std::string file, title;
    lines text;
};

// The condacts a chapter shows: the first word of an indented line of a brelandix block, and
// `NAME` or `NAME args` in its prose.
std::set<std::string> condacts_shown(const lines& chapter) {
    std::set<std::string> shown;
    bool code = false;
    for (const std::string& line : chapter) {
        if (line.rfind("```", 0) == 0) {
            code = !code && line.rfind("```brelandix", 0) == 0;
            continue;
        }
        if (code) {
            const lines w = words_of(line);
            if (!line.empty() && line[0] == ' ' && !w.empty() && find_condact_info(w[0])) shown.insert(w[0]);
            continue;
        }
        for (size_t open = line.find('`'); open != std::string::npos; open = line.find('`', open + 1)) {
            const size_t close = line.find('`', open + 1);
            if (close == std::string::npos) break;
            const lines w = words_of(line.substr(open + 1, close - open - 1));
            if (!w.empty() && find_condact_info(w[0])) shown.insert(w[0]);
            open = close;
        }
    }
    return shown;
}

const std::string index_start = "<!-- índice: condactos -->";

// Every condact with the chapters that show it (the card, which names them all, only when no
// other does).
lines condact_index(const std::vector<chapter_text>& chapters, const std::string& self) {
    std::vector<std::set<std::string>> shown;
    for (const chapter_text& c : chapters) shown.push_back(condacts_shown(c.text));
    std::vector<std::string> names;
    for (const condact_info& c : condact_table()) names.emplace_back(c.name);
    std::sort(names.begin(), names.end());
    lines out;
    for (const std::string& name : names) {
        std::string where, card;
        for (size_t k = 0; k < chapters.size(); ++k) {
            if (chapters[k].file == self || !shown[k].count(name)) continue;
            const std::string link = "[" + chapters[k].title + "](" + chapters[k].file + ")";
            if (std::find(chapters[k].text.begin(), chapters[k].text.end(), "<!-- condactos -->") != chapters[k].text.end()) card = link;
            else where += (where.empty() ? "" : ", ") + link;
        }
        out.push_back("- `" + name + "`: " + (where.empty() ? card : where));
    }
    return out;
}

// The chapter with its index of condacts as the chapters make it.
lines fill_index(const std::vector<chapter_text>& chapters, const chapter_text& self, finding& f) {
    lines out;
    for (size_t i = 0; i < self.text.size(); ++i) {
        out.push_back(self.text[i]);
        if (self.text[i] != index_start) continue;
        size_t end = i + 1;
        while (end < self.text.size() && self.text[end] != table_end) ++end;
        const lines index = condact_index(chapters, self.file);
        if (lines(self.text.begin() + i + 1, self.text.begin() + std::min(end, self.text.size())) != index)
            f.add(self.file + ":" + std::to_string(i + 1) + ": el índice de condactos no es el que dan los capítulos (manual_numbers --escribe lo rehace)");
        out.insert(out.end(), index.begin(), index.end());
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
    std::vector<chapter_text> chapters;
    for (int i = first + 1; i < argc; ++i) {
        chapter_text c{argv[i], "", split_lines(read_or_fail(argv[i]))};
        for (const std::string& line : c.text)
            if (line.rfind("# ", 0) == 0 && c.title.empty()) c.title = line.substr(2);
        c.file = std::filesystem::path(argv[i]).filename().string();
        chapters.push_back(std::move(c));
    }
    for (int i = first + 1; i < argc; ++i) {
        const chapter_text& chapter = chapters[i - first - 1];
        check_condact_card(chapter.text, argv[i], f);
        check_links(chapter.text, argv[i], f);
        finding tables;
        lines filled = fill_tables(ranges, chapter.text, argv[i], tables);
        filled = fill_index(chapters, {chapter.file, chapter.title, filled}, tables);
        if (rewrite && f.problems.empty()) {
            std::string text;
            for (const std::string& line : filled) text += line + "\n";
            std::string reason;
            if (filled != chapter.text && !replace_file(argv[i], text, &reason)) f.add(std::string(argv[i]) + ": " + reason);
        } else {
            f.problems.insert(f.problems.end(), tables.problems.begin(), tables.problems.end());
        }
    }
    for (const std::string& p : f.problems) std::cerr << p << "\n";
    return f.problems.empty() ? 0 : 1;
}
