// Makes the help pages from their sources: one page per condact from condactos.txt, the argument
// kinds from argumentos.txt, the pages of paginas/ from their light markup, the index page and
// CONTEXT.HLP, the list of condact pages that F1 searches.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct ArgKind {
    std::string key, name, text;
};

struct Condact {
    std::string name, kind, flags, messages;
    std::vector<std::string> args, text, example;
};

struct Page {
    std::string file, title, body;
};

[[noreturn]] void fail(const std::string& message) {
    std::cerr << "brxhelpgen: " << message << "\n";
    std::exit(1);
}

std::string trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

std::vector<std::string> split(const std::string& s, char by) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, by)) parts.push_back(trim(part));
    return parts;
}

std::vector<std::string> read_lines(const fs::path& path) {
    std::ifstream in(path);
    if (!in) fail("no se puede leer " + path.string());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

std::string escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else out += c;
    }
    return out;
}

// The page a link names: the manual's Markdown chapters become pages of their own.
std::string link_target(const std::string& target) {
    if (target == "README.md") return "manual.html";
    const size_t md = target.rfind(".md");
    return md != std::string::npos && md + 3 == target.size() ? target.substr(0, md) + ".html" : target;
}

// `code`, **bold** and [text](page.html) inside a line of text.
std::string inline_markup(const std::string& raw) {
    const std::string s = escape(raw);
    std::string out;
    bool bold = false;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '`') {
            const size_t end = s.find('`', i + 1);
            if (end != std::string::npos) {
                out += "<code>" + s.substr(i + 1, end - i - 1) + "</code>";
                i = end;
                continue;
            }
        }
        if (s.compare(i, 2, "**") == 0) {
            out += bold ? "</b>" : "<b>";
            bold = !bold;
            ++i;
            continue;
        }
        if (s[i] == '[') {
            const size_t mid = s.find("](", i);
            const size_t end = mid == std::string::npos ? mid : s.find(')', mid);
            if (end != std::string::npos) {
                out += "<a href=\"" + link_target(s.substr(mid + 2, end - mid - 2)) + "\">" + s.substr(i + 1, mid - i - 1) + "</a>";
                i = end;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

std::string html_page(const std::string& title, const std::string& body) {
    return "<!DOCTYPE html>\n<html lang=\"es\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + escape(title) +
           " - Ayuda de Brelandix</title>\n<style>\nbody { font-family: sans-serif; margin: 1em 2em; }\n"
           "pre { background: #eef3fa; padding: 0.5em; }\ntable { border-collapse: collapse; }\n"
           "td, th { border: 1px solid #86b7e8; padding: 2px 6px; text-align: left; }\n</style>\n</head>\n<body>\n"
           "<p><a href=\"index.html\">Índice de la ayuda</a></p>\n<h1>" + escape(title) + "</h1>\n" + body +
           "</body>\n</html>\n";
}

void write_file(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) fail("no se puede escribir " + path.string());
}

std::vector<ArgKind> read_arg_kinds(const fs::path& path) {
    std::vector<ArgKind> kinds;
    for (const std::string& line : read_lines(path)) {
        if (trim(line).empty() || line[0] == '#') continue;
        const auto parts = split(line, '|');
        if (parts.size() != 3) fail(path.string() + ": línea mal formada: " + line);
        kinds.push_back({parts[0], parts[1], parts[2]});
    }
    return kinds;
}

const ArgKind& find_kind(const std::vector<ArgKind>& kinds, const std::string& key, const std::string& condact) {
    for (const ArgKind& kind : kinds)
        if (kind.key == key) return kind;
    fail(condact + ": clase de argumento desconocida: " + key);
}

// A record: "== NAME | kind | args", description lines, then "flags:", "mensajes:", "ejemplo:".
std::vector<Condact> read_condacts(const fs::path& path) {
    std::vector<Condact> condacts;
    bool in_example = false;
    for (const std::string& line : read_lines(path)) {
        if (line.rfind("== ", 0) == 0) {
            const auto parts = split(line.substr(3), '|');
            if (parts.size() != 3) fail(path.string() + ": cabecera mal formada: " + line);
            Condact c{parts[0], parts[1], "", "", {}, {}, {}};
            if (parts[2] != "-") c.args = split(parts[2], ',');
            condacts.push_back(c);
            in_example = false;
            continue;
        }
        if (line.empty() || line[0] == '#' || condacts.empty()) {
            in_example = in_example && line.empty() ? false : in_example;
            continue;
        }
        Condact& c = condacts.back();
        if (in_example) c.example.push_back(line);
        else if (line.rfind("flags:", 0) == 0) c.flags = trim(line.substr(6));
        else if (line.rfind("mensajes:", 0) == 0) c.messages = trim(line.substr(9));
        else if (line.rfind("ejemplo:", 0) == 0) in_example = true;
        else c.text.push_back(line);
    }
    for (const Condact& c : condacts)
        if (c.text.empty() || c.example.empty()) fail(c.name + ": falta la descripción o el ejemplo");
    return condacts;
}

std::string condact_body(const Condact& c, const std::vector<ArgKind>& kinds) {
    std::string syntax = c.name;
    std::string args;
    for (size_t i = 0; i < c.args.size(); ++i) {
        const ArgKind& kind = find_kind(kinds, c.args[i], c.name);
        syntax += " " + kind.name;
        args += "<tr><td>" + std::to_string(i + 1) + "</td><td><a href=\"argumentos.html#" + kind.key + "\">" +
                escape(kind.name) + "</a></td><td>" + inline_markup(kind.text) + "</td></tr>\n";
    }
    std::string body = "<p><b>" + escape(c.kind) + "</b></p>\n<pre>" + escape(syntax) + "</pre>\n";
    for (const std::string& line : c.text) body += "<p>" + inline_markup(line) + "</p>\n";
    body += "<h2>Argumentos</h2>\n";
    body += args.empty() ? "<p>Ninguno.</p>\n" : "<table>\n<tr><th>Nº</th><th>Clase</th><th>Valores</th></tr>\n" + args + "</table>\n";
    body += "<h2>Flags y mensajes</h2>\n<p>Flags: " + (c.flags.empty() ? "ninguno" : escape(c.flags)) +
            ". Mensajes de sistema: " + (c.messages.empty() ? "ninguno" : escape(c.messages)) +
            ". Véase <a href=\"runtime.html\">el sistema de ejecución</a>.</p>\n";
    body += "<h2>Ejemplo</h2>\n<pre>";
    for (const std::string& line : c.example) body += escape(line) + "\n";
    return body + "</pre>\n";
}

void flush_paragraph(std::string& paragraph, std::string& body) {
    if (!paragraph.empty()) body += "<p>" + inline_markup(paragraph) + "</p>\n";
    paragraph.clear();
}

bool is_table_rule(const std::string& line) { return line.find_first_not_of("|-: ") == std::string::npos; }

bool is_numbered_item(const std::string& line) {
    const size_t dot = line.find(". ");
    return dot != std::string::npos && dot > 0 && line.find_first_not_of("0123456789") == dot;
}

// The markup of paginas/ and of the manual (Markdown): "# title", "## heading", "- item",
// "1. item", "|a|b|" tables (first row the header, a "|---|" rule skipped), lines indented by four
// blanks or fenced by ``` as preformatted text, other lines joined as paragraphs.
Page read_page(const fs::path& path, const std::string& file) {
    Page page{file, "", ""};
    bool fenced = false;
    std::string paragraph, block;  // block: the open list, table or preformatted element
    bool header_row = false;
    auto close_block = [&] {
        if (!block.empty()) page.body += "</" + block + ">\n";
        block.clear();
    };
    auto open_block = [&](const std::string& tag) {
        flush_paragraph(paragraph, page.body);
        if (block == tag) return false;
        close_block();
        page.body += "<" + tag + ">";
        page.body += tag == "pre" ? "" : "\n";
        block = tag;
        return true;
    };
    for (const std::string& line : read_lines(path)) {
        if (line.rfind("```", 0) == 0) {
            if (!fenced) open_block("pre");
            else close_block();
            fenced = !fenced;
        } else if (fenced) {
            page.body += escape(line) + "\n";
        } else if (line.rfind("# ", 0) == 0) {
            page.title = trim(line.substr(2));
        } else if (line.rfind("## ", 0) == 0) {
            flush_paragraph(paragraph, page.body);
            close_block();
            page.body += "<h2>" + inline_markup(trim(line.substr(3))) + "</h2>\n";
        } else if (line.rfind("    ", 0) == 0) {
            open_block("pre");
            page.body += escape(line.substr(4)) + "\n";
        } else if (line.rfind("- ", 0) == 0) {
            open_block("ul");
            page.body += "<li>" + inline_markup(line.substr(2)) + "</li>\n";
        } else if (is_numbered_item(line)) {
            open_block("ol");
            page.body += "<li>" + inline_markup(line.substr(line.find(". ") + 2)) + "</li>\n";
        } else if (line.rfind("|", 0) == 0 && is_table_rule(line)) {
            continue;
        } else if (line.rfind("|", 0) == 0) {
            if (open_block("table")) header_row = true;
            const auto cells = split(line.substr(1, line.size() - 2), '|');
            const std::string tag = header_row ? "th" : "td";
            page.body += "<tr>";
            for (const std::string& cell : cells) page.body += "<" + tag + ">" + inline_markup(cell) + "</" + tag + ">";
            page.body += "</tr>\n";
            header_row = false;
        } else if (trim(line).empty()) {
            flush_paragraph(paragraph, page.body);
            close_block();
        } else if (block == "ul" || block == "ol") {
            page.body.insert(page.body.size() - 6, " " + inline_markup(trim(line)));  // a list item goes on
        } else {
            close_block();
            paragraph += (paragraph.empty() ? "" : " ") + line;
        }
    }
    flush_paragraph(paragraph, page.body);
    close_block();
    if (page.title.empty()) fail(path.string() + ": falta el título");
    return page;
}

std::string arg_kinds_body(const std::vector<ArgKind>& kinds) {
    std::string body = "<p>Cada argumento de un condacto es de una de estas clases. En cualquier posición, "
                       "<code>@n</code> toma el valor del flag n.</p>\n<table>\n<tr><th>Clase</th><th>Valores</th></tr>\n";
    for (const ArgKind& kind : kinds)
        body += "<tr><td><a name=\"" + kind.key + "\"></a>" + escape(kind.name) + "</td><td>" + inline_markup(kind.text) +
                "</td></tr>\n";
    return body + "</table>\n";
}

std::string index_body(const std::vector<Page>& pages, const std::vector<Condact>& condacts) {
    std::string body = "<p>La ayuda del sistema de autor Brelandix. F1 sobre un condacto en el editor abre su página.</p>\n"
                       "<h2>El lenguaje y las herramientas</h2>\n<ul>\n";
    for (const Page& page : pages)
        body += "<li><a href=\"" + page.file + "\">" + escape(page.title) + "</a></li>\n";
    body += "<li><a href=\"argumentos.html\">Clases de argumento de los condactos</a></li>\n</ul>\n";
    body += "<h2>Condactos</h2>\n<table>\n<tr><th>Condacto</th><th>Clase</th><th>Qué hace</th></tr>\n";
    for (const Condact& c : condacts)
        body += "<tr><td><a href=\"" + lower(c.name) + ".html\">" + escape(c.name) + "</a></td><td>" + escape(c.kind) +
                "</td><td>" + inline_markup(c.text.front()) + "</td></tr>\n";
    return body + "</table>\n";
}

// Shorter names first, so that the first index line holding a condact's name is its own page.
std::string context_index(std::vector<Condact> condacts) {
    std::sort(condacts.begin(), condacts.end(), [](const Condact& a, const Condact& b) {
        return a.name.size() != b.name.size() ? a.name.size() < b.name.size() : a.name < b.name;
    });
    std::string index;
    for (const Condact& c : condacts) index += lower(c.name) + "\n";
    return index;
}

}  // namespace

// The files of a folder with one extension, in name order.
std::vector<fs::path> files_of(const fs::path& folder, const std::string& extension) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == extension) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// The author's manual: README.md is its first page, each chapter a page linked from it.
std::vector<Page> read_manual(const fs::path& folder) {
    std::vector<Page> chapters;
    std::vector<fs::path> files = files_of(folder, ".md");
    std::stable_partition(files.begin(), files.end(), [](const fs::path& f) { return f.filename() == "README.md"; });
    for (const fs::path& file : files) {
        const std::string name = file.filename() == "README.md" ? "manual.html" : file.stem().string() + ".html";
        chapters.push_back(read_page(file, name));
        chapters.back().body += "<p><a href=\"manual.html\">Manual del autor</a></p>\n";
    }
    return chapters;
}

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) fail("uso: brxhelpgen CARPETA_FUENTE CARPETA_SALIDA [CARPETA_MANUAL]");
    const fs::path source = argv[1], out = argv[2];
    fs::create_directories(out);
    const auto kinds = read_arg_kinds(source / "argumentos.txt");
    const auto condacts = read_condacts(source / "condactos.txt");
    std::vector<Page> pages;
    for (const fs::path& file : files_of(source / "paginas", ".txt"))
        pages.push_back(read_page(file, file.stem().string() + ".html"));
    for (const Page& page : pages) write_file(out / page.file, html_page(page.title, page.body));
    if (argc == 4) {
        const std::vector<Page> manual = read_manual(argv[3]);
        for (const Page& chapter : manual) write_file(out / chapter.file, html_page(chapter.title, chapter.body));
        if (!manual.empty()) pages.insert(pages.begin(), manual.front());  // the index names the manual's first page
    }
    for (const Condact& c : condacts) write_file(out / (lower(c.name) + ".html"), html_page(c.name, condact_body(c, kinds)));
    write_file(out / "argumentos.html", html_page("Clases de argumento", arg_kinds_body(kinds)));
    write_file(out / "index.html", html_page("Ayuda de Brelandix", index_body(pages, condacts)));
    write_file(out / "CONTEXT.HLP", context_index(condacts));
    return 0;
}
