// Makes the help pages from their sources: one page per condact from condactos.txt, whose kind
// and argument kinds come from the condact table, the argument kinds from argumentos.txt, the
// pages of paginas/ from their light markup, the index page and CONTEXT.HLP, the list of condact
// pages that F1 searches.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "brx/condacts.h"
#include "brx/files.h"
#include "brx/text.h"

namespace fs = std::filesystem;

namespace {

struct ArgKind {
    std::string key, name, text;
};

struct Condact {
    const condact_info* info;
    std::string flags, messages;
    std::vector<std::string> text, example;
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
    std::string reason;
    const std::optional<std::string> text = read_whole_file(path, &reason);
    if (!text) fail("no se puede leer " + path.string() + ": " + reason);
    std::istringstream in(*text);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::string escape(const std::string& s) { return html_escape(s); }

// The page a link names: the manual's Markdown chapters become pages of their own, and a page of
// docs/ beside the manual ("../runtime.md") is the help page of the same name.
std::string link_target(const std::string& target) {
    const size_t hash = target.find('#');
    std::string file = target.substr(0, hash);
    const std::string anchor = hash == std::string::npos ? "" : target.substr(hash);
    const size_t md = file.rfind(".md");
    if (md == std::string::npos || md + 3 != file.size() || file.find("://") != std::string::npos) return target;
    file = file.substr(file.rfind('/') + 1);
    return (file == "README.md" ? "manual" : file.substr(0, file.size() - 3)) + ".html" + anchor;
}

// The end of an *emphasis* that opens at i: a closing "*" on the same line, neither side of the
// span a blank, and no other markup inside; npos when the "*" is a plain one ("2 * 3").
size_t emphasis_end(const std::string& s, size_t i) {
    if (s[i] != '*' || i + 1 >= s.size() || s[i + 1] == ' ' || s[i + 1] == '*') return std::string::npos;
    const size_t end = s.find('*', i + 2);
    if (end == std::string::npos || s[end - 1] == ' ') return std::string::npos;
    const std::string span = s.substr(i + 1, end - i - 1);
    return span.find_first_of("`[") == std::string::npos ? end : std::string::npos;
}

// `code`, **bold**, *emphasis* and [text](page.html) inside a line of text.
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
        if (const size_t end = emphasis_end(s, i); end != std::string::npos) {
            out += "<em>" + s.substr(i + 1, end - i - 1) + "</em>";
            i = end;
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

// The quick reference card on one A4 sheet, in small type and three columns, to print.
std::string print_page(const std::string& title, const std::string& body) {
    return "<!DOCTYPE html>\n<html lang=\"es\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + escape(title) +
           "</title>\n<style>\n@page { size: A4; margin: 8mm; }\n"
           "body { font-family: sans-serif; font-size: 6.5pt; line-height: 1.2; margin: 0; columns: 3; column-gap: 4mm; }\n"
           "h1 { font-size: 11pt; column-span: all; margin: 0 0 2mm; }\nh2 { font-size: 8pt; margin: 2mm 0 1mm; break-after: avoid; }\n"
           "p, ul { margin: 0 0 1mm; }\nul { padding-left: 3mm; }\ntable { border-collapse: collapse; width: 100%; "
           "break-inside: avoid; margin-bottom: 1mm; }\ntd, th { border: 0.2mm solid #888; padding: 0 1mm; text-align: left; "
           "vertical-align: top; }\ncode { font-size: 6pt; }\n</style>\n</head>\n<body>\n<h1>" + escape(title) + "</h1>\n" +
           body + "</body>\n</html>\n";
}

void write_file(const fs::path& path, const std::string& text) {
    std::string reason;
    if (!replace_file(path, text, &reason)) fail("no se puede escribir " + path.string() + ": " + reason);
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

std::string kind_text(const condact_info& c) {
    return c.kind == CONDACT_ACTION ? "acción" : "condición";
}

// A record starts "== NAME", a condact of the table.
Condact start_condact(const fs::path& path, const std::string& line) {
    const std::string name = trim(line.substr(3));
    const condact_info* info = find_condact_info(name);
    if (!info) fail(path.string() + ": " + name + " no es un condacto de la tabla");
    return Condact{info, "", "", {}, {}};
}

// Every condact of the table has its record, once.
void check_every_condact(const std::vector<Condact>& condacts) {
    for (const condact_info& c : condact_table()) {
        const auto count = std::count_if(condacts.begin(), condacts.end(), [&](const Condact& r) { return r.info == &c; });
        if (count != 1) fail(std::string(c.name) + ": el condacto tiene " + std::to_string(count) + " fichas");
    }
}

// A record: "== NAME", description lines, then "flags:", "mensajes:", "ejemplo:".
std::vector<Condact> read_condacts(const fs::path& path) {
    std::vector<Condact> condacts;
    bool in_example = false;
    for (const std::string& line : read_lines(path)) {
        if (line.rfind("== ", 0) == 0) {
            condacts.push_back(start_condact(path, line));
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
        if (c.text.empty() || c.example.empty()) fail(std::string(c.info->name) + ": falta la descripción o el ejemplo");
    check_every_condact(condacts);
    return condacts;
}

std::string condact_body(const Condact& c, const std::vector<ArgKind>& kinds) {
    const std::string name(c.info->name);
    std::string syntax = name;
    std::string args;
    for (size_t i = 0; i < c.info->args.size() && c.info->args[i] != ARG_NONE; ++i) {
        const ArgKind& kind = find_kind(kinds, std::string(arg_kind_help_key(c.info->args[i])), name);
        syntax += " " + kind.name;
        args += "<tr><td>" + std::to_string(i + 1) + "</td><td><a href=\"argumentos.html#" + kind.key + "\">" +
                escape(kind.name) + "</a></td><td>" + inline_markup(kind.text) + "</td></tr>\n";
    }
    std::string body = "<p><b>" + escape(kind_text(*c.info)) + "</b></p>\n<pre>" + escape(syntax) + "</pre>\n";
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

bool is_table_rule(const std::string& line) { return line.find_first_not_of("|-: ") == std::string::npos; }

bool is_numbered_item(const std::string& line) {
    const size_t dot = line.find(". ");
    return dot != std::string::npos && dot > 0 && line.find_first_not_of("0123456789") == dot;
}

// The markup of paginas/ and of the manual (Markdown): "# title", "## heading", "- item",
// "1. item", "|a|b|" tables (first row the header, a "|---|" rule skipped), lines indented by four
// blanks or fenced by ``` as preformatted text, other lines joined as paragraphs.
class PageReader {
public:
    explicit PageReader(const std::string& file) : page_{file, "", ""} {}

    void line(const std::string& line) {
        if (line.rfind("```", 0) == 0) fence();
        else if (fenced_) page_.body += escape(line) + "\n";
        else if (line.rfind("<!--", 0) == 0) return;  // the marks around the generated tables
        else if (line.rfind("# ", 0) == 0) page_.title = trim(line.substr(2));
        else if (line.rfind("## ", 0) == 0) heading("h2", line.substr(3));
        else if (line.rfind("### ", 0) == 0) heading("h3", line.substr(4));
        else if (line.rfind("![", 0) == 0) picture(line);
        else if (line.rfind("    ", 0) == 0) preformatted(line.substr(4));
        else if (line.rfind("- ", 0) == 0) item("ul", line.substr(2));
        else if (is_numbered_item(line)) item("ol", line.substr(line.find(". ") + 2));
        else if (line.rfind("|", 0) == 0 && !is_table_rule(line)) table_row(line);
        else if (line.rfind("|", 0) == 0) return;
        else if (trim(line).empty()) end_paragraph_and_block();
        else text(line);
    }

    Page finish() {
        end_paragraph_and_block();
        return page_;
    }

private:
    void flush_paragraph() {
        if (!paragraph_.empty()) page_.body += "<p>" + inline_markup(paragraph_) + "</p>\n";
        paragraph_.clear();
    }
    void close_block() {
        if (!block_.empty()) page_.body += "</" + block_ + ">\n";
        block_.clear();
    }
    void end_paragraph_and_block() {
        flush_paragraph();
        close_block();
    }
    // Opens the element unless it is open already; true when it was opened.
    bool open_block(const std::string& tag) {
        flush_paragraph();
        if (block_ == tag) return false;
        close_block();
        page_.body += "<" + tag + ">" + (tag == "pre" ? "" : "\n");
        block_ = tag;
        return true;
    }
    // With the anchor a "page.md#heading" link names.
    void heading(const std::string& tag, const std::string& text) {
        end_paragraph_and_block();
        page_.body += "<" + tag + "><a name=\"" + escape(heading_anchor(trim(text))) + "\"></a>" + inline_markup(trim(text)) +
                      "</" + tag + ">\n";
    }
    void preformatted(const std::string& text) {
        open_block("pre");
        page_.body += escape(text) + "\n";
    }
    // "![text](file.png)" alone on a line: a picture, with the text for who cannot see it.
    void picture(const std::string& line) {
        end_paragraph_and_block();
        const size_t mid = line.find("](");
        const size_t end = line.rfind(')');
        if (mid == std::string::npos || end == std::string::npos || end < mid) return text(line);
        page_.body += "<p><img src=\"" + escape(line.substr(mid + 2, end - mid - 2)) + "\" alt=\"" +
                      escape(line.substr(2, mid - 2)) + "\"></p>\n";
    }
    void fence() {
        if (fenced_) close_block();
        else open_block("pre");
        fenced_ = !fenced_;
    }
    void item(const std::string& list, const std::string& text) {
        open_block(list);
        page_.body += "<li>" + inline_markup(text) + "</li>\n";
    }
    void table_row(const std::string& line) {
        const std::string tag = open_block("table") ? "th" : "td";
        page_.body += "<tr>";
        for (const std::string& cell : split(line.substr(1, line.size() - 2), '|'))
            page_.body += "<" + tag + ">" + inline_markup(cell) + "</" + tag + ">";
        page_.body += "</tr>\n";
    }
    void text(const std::string& line) {
        if (block_ == "ul" || block_ == "ol") {  // an item going on over the next line
            page_.body.insert(page_.body.size() - std::string("</li>\n").size(), " " + inline_markup(trim(line)));
            return;
        }
        close_block();
        paragraph_ += (paragraph_.empty() ? "" : " ") + line;
    }

    Page page_;
    std::string paragraph_, block_;  // block_: the open list, table or preformatted element
    bool fenced_ = false;
};

Page read_page(const fs::path& path, const std::string& file) {
    PageReader reader(file);
    for (const std::string& line : read_lines(path)) reader.line(line);
    Page page = reader.finish();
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
        body += "<tr><td><a href=\"" + condact_help_key(*c.info) + ".html\">" + escape(std::string(c.info->name)) +
                "</a></td><td>" + escape(kind_text(*c.info)) +
                "</td><td>" + inline_markup(c.text.front()) + "</td></tr>\n";
    return body + "</table>\n";
}

// Shorter names first, so that the first index line holding a condact's name is its own page.
std::string context_index() {
    std::vector<std::string> keys;
    for (const condact_info& c : condact_table()) keys.push_back(condact_help_key(c));
    std::sort(keys.begin(), keys.end(), [](const std::string& a, const std::string& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    std::string index;
    for (const std::string& key : keys) index += key + "\n";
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

// The manual's pictures go with its pages.
void copy_pictures(const fs::path& folder, const fs::path& out) {
    if (!fs::is_directory(folder)) return;
    fs::create_directories(out);
    for (const fs::path& picture : files_of(folder, ".png"))
        fs::copy_file(picture, out / picture.filename(), fs::copy_options::overwrite_existing);
}

// The author's manual: README.md is its first page, each chapter a page linked from it.
std::vector<Page> read_manual(const fs::path& folder) {
    std::vector<fs::path> files = files_of(folder, ".md");
    std::stable_partition(files.begin(), files.end(), [](const fs::path& f) { return f.filename() == "README.md"; });
    std::vector<Page> chapters;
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
        std::vector<Page> manual = read_manual(argv[3]);
        copy_pictures(fs::path(argv[3]) / "imagenes", out / "imagenes");
        for (Page& chapter : manual) {
            if (chapter.file.ends_with("-tarjeta.html")) {  // the quick reference card, also on paper
                write_file(out / "tarjeta-a4.html", print_page(chapter.title, chapter.body));
                chapter.body += "<p><a href=\"tarjeta-a4.html\">La tarjeta en una hoja A4, para imprimir</a></p>\n";
            }
            write_file(out / chapter.file, html_page(chapter.title, chapter.body));
        }
        if (!manual.empty()) pages.insert(pages.begin(), manual.front());  // the index names the manual's first page
    }
    for (const Condact& c : condacts)
        write_file(out / (condact_help_key(*c.info) + ".html"), html_page(std::string(c.info->name), condact_body(c, kinds)));
    write_file(out / "argumentos.html", html_page("Clases de argumento", arg_kinds_body(kinds)));
    write_file(out / "index.html", html_page("Ayuda de Brelandix", index_body(pages, condacts)));
    write_file(out / "CONTEXT.HLP", context_index());
    return 0;
}
