// Build tool: one manual source (docs/man/NAME.md) gives both the manual page and the program's
// --help text, so the synopsis a user reads in either place is the same.
//
// brxman SOURCE VERSION PAGE HELP_HEADER
//
// The source: a first line "# NAME(1) -- summary"; "## TITLE" starts a section; blocks are
// separated by empty lines. In SINOPSIS every line is one form of the command line. A line
// "* TERM -- text" is a definition (an option, a file, a variable); a block of lines indented by
// four blanks is shown as written; any other block is a paragraph.
#include <cctype>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

struct block {
    enum kind { paragraph, definition, example } type = paragraph;
    std::vector<std::string> lines;
};

struct section {
    std::string title;
    std::vector<block> blocks;
};

struct manual {
    std::string name, summary;
    std::vector<section> sections;
};

const std::string synopsis_title = "SINOPSIS";
const std::string options_title = "OPCIONES";

block::kind kind_of(const std::string& line) {
    if (line.rfind("* ", 0) == 0) return block::definition;
    if (line.rfind("    ", 0) == 0) return block::example;
    return block::paragraph;
}

// Definitions are one block each, with the plain lines below them; lines of the same kind
// otherwise join the block above.
void add_line(section& s, const std::string& line, bool after_blank) {
    block::kind kind = kind_of(line);
    if (!after_blank && !s.blocks.empty() && s.blocks.back().type == block::definition && kind == block::paragraph) {
        s.blocks.back().lines.back() += " " + line;
        return;
    }
    bool joins = !after_blank && !s.blocks.empty() && s.blocks.back().type == kind && kind != block::definition;
    if (!joins) s.blocks.push_back({kind, {}});
    s.blocks.back().lines.push_back(kind == block::definition ? line.substr(2) : line);
}

bool read_manual(std::istream& in, manual& m) {
    std::string line;
    if (!std::getline(in, line) || line.rfind("# ", 0) != 0) return false;
    size_t paren = line.find('('), dash = line.find(" -- ");
    if (paren == std::string::npos || dash == std::string::npos) return false;
    m.name = line.substr(2, paren - 2);
    m.summary = line.substr(dash + 4);
    bool after_blank = true;
    while (std::getline(in, line)) {
        if (line.rfind("## ", 0) == 0) m.sections.push_back({line.substr(3), {}});
        else if (line.empty()) after_blank = true;
        else if (m.sections.empty()) return false;
        else add_line(m.sections.back(), line, std::exchange(after_blank, false));
        if (line.rfind("## ", 0) == 0) after_blank = true;
    }
    return true;
}

// roff: backslashes and minus signs escaped, no line that roff would take for a request.
std::string roff(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\') out += "\\e";
        else if (c == '-') out += "\\-";
        else out += c;
    }
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out = "\\&" + out;
    return out;
}

std::pair<std::string, std::string> split_definition(const std::string& line) {
    size_t dash = line.find(" -- ");
    if (dash == std::string::npos) return {line, ""};
    return {line.substr(0, dash), line.substr(dash + 4)};
}

std::string upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

void write_block(std::ostream& out, const block& b, bool synopsis) {
    if (synopsis) {
        for (const std::string& line : b.lines) {
            size_t blank = line.find(' ');
            out << "\\fB" << roff(line.substr(0, blank)) << "\\fR"
                << (blank == std::string::npos ? "" : roff(line.substr(blank))) << "\n.br\n";
        }
        return;
    }
    if (b.type == block::definition) {
        auto [term, text] = split_definition(b.lines[0]);
        out << ".TP\n\\fB" << roff(term) << "\\fR\n" << roff(text) << "\n";
    } else if (b.type == block::example) {
        out << ".PP\n.RS\n.nf\n";
        for (const std::string& line : b.lines) out << roff(line.substr(4)) << "\n";
        out << ".fi\n.RE\n";
    } else {
        out << ".PP\n";
        for (const std::string& line : b.lines) out << roff(line) << "\n";
    }
}

void write_page(std::ostream& out, const manual& m, const std::string& version) {
    out << ".TH " << upper(m.name) << " 1 \"\" \"Brelandix " << version << "\" \"Manual de Brelandix\"\n"
        << ".SH NOMBRE\n" << roff(m.name) << " \\- " << roff(m.summary) << "\n";
    for (const section& s : m.sections) {
        out << ".SH " << roff(s.title) << "\n";
        for (const block& b : s.blocks) write_block(out, b, s.title == synopsis_title);
    }
}

std::string help_text(const manual& m) {
    std::string text;
    for (const section& s : m.sections) {
        if (s.title == synopsis_title)
            for (const block& b : s.blocks)
                for (const std::string& line : b.lines) text += (text.empty() ? "uso: " : "     ") + line + "\n";
    }
    std::string summary = m.summary;
    if (!summary.empty() && summary[0] >= 'a' && summary[0] <= 'z') summary[0] = static_cast<char>(summary[0] - 32);
    text += "\n" + summary + ".\n";
    for (const section& s : m.sections) {
        if (s.title != options_title) continue;
        text += "\nOpciones:\n";
        for (const block& b : s.blocks) {
            if (b.type != block::definition) continue;
            auto [term, description] = split_definition(b.lines[0]);
            std::string left = "  " + term;
            text += left + (left.size() < 26 ? std::string(26 - left.size(), ' ') : "\n" + std::string(26, ' ')) +
                    description + "\n";
        }
    }
    return text + "\nEl manual completo: man " + m.name + "\n";
}

std::string cpp_literal(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"') out += '\\';
        if (c == '\n') out += "\\n\"\n    \"";
        else out += c;
    }
    return out + "\"";
}

std::string identifier(std::string name) {
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "uso: brxman FUENTE VERSION PAGINA CABECERA\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    manual m;
    if (!read_manual(in, m)) {
        std::cerr << argv[1] << ": el manual no empieza por \"# NOMBRE(1) -- resumen\"\n";
        return 1;
    }
    std::ofstream page(argv[3]);
    write_page(page, m, argv[2]);
    std::ofstream header(argv[4]);
    header << "// Made by brxman from docs/man/" << m.name << ".md: edit that file.\n#pragma once\n\n"
           << "#include <string_view>\n\ninline constexpr std::string_view " << identifier(m.name) << "_help =\n    "
           << cpp_literal(help_text(m)) << ";\n";
    return page && header ? 0 : 1;
}
