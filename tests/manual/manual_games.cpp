// Turns the manual's marked blocks into the games they describe, so that a test builds and plays
// every example the reader sees. A block ```brelandix juego=J paso=N``` holds what the author adds
// to the starter library at step N of game J; the source of a step is init.lib with the blocks of
// every step up to it. ```partida juego=J paso=N``` is a walkthrough of that step (brxtest's
// format; each block one game from the start), ```brxc juego=J paso=N``` lines the compiler's output must hold (an error example).
// A block marked id=ID can be changed at a later step by a block marked reemplaza=ID.
//
// Usage: manual_games INIT_LIB OUT_DIR CHAPTER.md...; writes OUT_DIR/J-N.bxs, J-N.paseo (J-N.2.paseo...), J-N.brxc.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "brx/files.h"
#include "brx/text.h"
#include "manual_text.h"

namespace fs = std::filesystem;

namespace {


struct block {
    std::string kind, game, where, id, replaces;
    int step = 0;
    lines text;
};

struct section {
    std::string header;  // empty for the lines before the first section
    lines body;
};

[[noreturn]] void fail(const std::string& message) {
    std::cerr << "manual_games: " << message << "\n";
    std::exit(1);
}

// The manual is UTF-8; games are Windows-1252.
std::string to_cp1252(const std::string& utf8, const std::string& where) {
    cp1252_conversion converted = utf8_to_cp1252(utf8);
    if (!converted.lost.empty()) fail(where + ": " + describe_unmappable(converted.lost.front()) + " no cabe en Windows-1252");
    return converted.bytes;
}

std::optional<std::string> attribute(const std::string& info, const std::string& name) {
    std::istringstream words(info);
    for (std::string word; words >> word;)
        if (word.rfind(name + "=", 0) == 0) return word.substr(name.size() + 1);
    return std::nullopt;
}

// Every fenced block whose kind is brelandix, partida or brxc.
std::vector<block> read_blocks(const fs::path& chapter) {
    std::optional<std::string> text = read_whole_file(chapter);
    if (!text) fail("no se puede leer " + chapter.string());
    std::vector<block> blocks;
    lines all = split_lines(*text);
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i].rfind("```", 0) != 0 || all[i].size() == 3) continue;
        std::string info = all[i].substr(3);
        std::string kind = info.substr(0, info.find(' '));
        std::size_t end = i + 1;
        while (end < all.size() && all[end].rfind("```", 0) != 0) ++end;
        if (kind == "brelandix" || kind == "partida" || kind == "brxc") {
            block b;
            b.kind = kind;
            b.game = attribute(info, "juego").value_or("");
            b.where = chapter.filename().string() + ":" + std::to_string(i + 1);
            if (b.game.empty()) fail(b.where + ": un bloque " + kind + " sin juego=");
            b.step = std::stoi(attribute(info, "paso").value_or("1"));
            b.id = attribute(info, "id").value_or("");
            b.replaces = attribute(info, "reemplaza").value_or("");
            // Walkthroughs and expected output stay UTF-8: brxtest reads it, and the runner
            // converts the compiler's output to compare.
            for (std::size_t k = i + 1; k < end; ++k)
                b.text.push_back(kind == "brelandix" ? to_cp1252(all[k], b.where) : all[k]);
            blocks.push_back(std::move(b));
        }
        i = end;
    }
    return blocks;
}

bool is_section_header(const std::string& line) {
    return line.size() >= 4 && line[0] == '/' && std::isalpha(static_cast<unsigned char>(line[1]));
}

std::string section_name(const std::string& header) { return header.substr(1, 3); }

std::vector<section> split_sections(const lines& source) {
    std::vector<section> sections(1);
    for (const std::string& line : source) {
        if (is_section_header(line)) sections.push_back({line, {}});
        else sections.back().body.push_back(line);
    }
    return sections;
}

// The number of a "/N" entry line, or -1.
int entry_number(const std::string& line) {
    if (line.size() < 2 || line[0] != '/' || !std::isdigit(static_cast<unsigned char>(line[1]))) return -1;
    return std::stoi(line.substr(1));
}

std::vector<lines> split_entries(const lines& body, lines& before) {
    std::vector<lines> entries;
    for (const std::string& line : body) {
        if (entry_number(line) >= 0) entries.push_back({line});
        else if (entries.empty()) before.push_back(line);
        else entries.back().push_back(line);
    }
    return entries;
}

// Numbered entries replace those of the same number; new ones go at the end of the section.
void merge_entries(lines& body, const lines& added) {
    lines before, ignored;
    std::vector<lines> entries = split_entries(body, before);
    for (lines& entry : split_entries(added, ignored)) {
        auto same = std::find_if(entries.begin(), entries.end(),
                                 [&](const lines& e) { return entry_number(e[0]) == entry_number(entry[0]); });
        if (same != entries.end()) *same = entry;
        else entries.push_back(entry);
    }
    body = before;
    for (const lines& entry : entries) body.insert(body.end(), entry.begin(), entry.end());
}

// The game's own responses go before the library's, where init.lib says to put them.
const std::string library_responses = "; --- Respuestas de la librer\xed" "a ---";

void merge_process(lines& body, const lines& added) {
    auto mark = std::find(body.begin(), body.end(), library_responses);
    if (mark == body.end()) fail("la tabla de respuestas de la librería no tiene la línea \"" + library_responses + "\"");
    body.insert(mark, added.begin(), added.end());
}

void merge_section(std::vector<section>& game, const section& added) {
    auto same = std::find_if(game.begin(), game.end(), [&](const section& s) { return s.header == added.header; });
    if (same == game.end()) {
        if (section_name(added.header) != "PRO") fail("la librería no tiene la sección " + added.header);
        game.push_back(added);
        return;
    }
    const std::string name = section_name(added.header);
    if (name == "CTL" || name == "VOC") same->body.insert(same->body.end(), added.body.begin(), added.body.end());
    else if (added.header == "/PRO 0") merge_process(same->body, added.body);
    else if (name == "PRO") same->body.insert(same->body.end(), added.body.begin(), added.body.end());
    else merge_entries(same->body, added.body);
}

std::string join_crlf(const std::vector<section>& sections) {
    std::string out;
    for (const section& s : sections) {
        if (!s.header.empty()) out += s.header + "\r\n";
        for (const std::string& line : s.body) out += line + "\r\n";
    }
    return out;
}

std::string join_lf(const lines& text) {
    std::string out;
    for (const std::string& line : text) out += line + "\n";
    return out;
}

void write(const fs::path& path, const std::string& bytes) {
    std::string reason;
    if (!replace_file(path, bytes, &reason)) fail("no se puede escribir " + path.string() + ": " + reason);
}

// The blocks of a game up to a step, in order; a block that replaces an earlier one (reemplaza=ID)
// takes its place, so a changed response stays where the reader first wrote it.
std::vector<const block*> blocks_of_step(const std::vector<block>& blocks, const std::string& game, int step) {
    std::vector<const block*> chosen;
    std::map<std::string, std::size_t> slot;
    for (const block& b : blocks) {
        if (b.game != game || b.step > step) continue;
        if (b.replaces.empty()) {
            if (!b.id.empty()) slot[b.id] = chosen.size();
            chosen.push_back(&b);
        } else if (auto earlier = slot.find(b.replaces); earlier != slot.end()) {
            chosen[earlier->second] = &b;
        } else {
            fail(b.where + ": no hay ningún bloque anterior con id=" + b.replaces);
        }
    }
    return chosen;
}

void write_game(const lines& library, const std::vector<block>& blocks, const std::string& game, int step,
                const fs::path& out) {
    std::vector<section> source = split_sections(library);
    std::vector<std::string> plays;
    std::string compiler;
    for (const block* b : blocks_of_step(blocks, game, step)) {
        if (b->kind == "brelandix") {
            // Lines before a block's first section (#picture...) open the source.
            std::vector<section> added = split_sections(b->text);
            source[0].body.insert(source[0].body.end(), added[0].body.begin(), added[0].body.end());
            for (std::size_t k = 1; k < added.size(); ++k) merge_section(source, added[k]);
        } else if (b->step == step) {
            if (b->kind == "partida") plays.push_back(join_lf(b->text));
            else compiler += join_lf(b->text);
        }
    }
    const std::string stem = game + "-" + std::to_string(step);
    write(out / (stem + ".bxs"), join_crlf(source));
    for (std::size_t k = 0; k < plays.size(); ++k)
        write(out / (stem + (k ? "." + std::to_string(k + 1) : "") + ".paseo"), plays[k]);
    if (!compiler.empty()) write(out / (stem + ".brxc"), compiler);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) fail("uso: manual_games INIT_LIB OUT_DIR CAPITULO.md...");
    std::optional<std::string> library = read_whole_file(argv[1]);
    if (!library) fail(std::string("no se puede leer ") + argv[1]);
    std::vector<block> blocks;
    for (int i = 3; i < argc; ++i) {
        std::vector<block> more = read_blocks(argv[i]);
        blocks.insert(blocks.end(), more.begin(), more.end());
    }
    std::map<std::string, std::vector<int>> steps;
    for (const block& b : blocks) steps[b.game].push_back(b.step);
    fs::create_directories(argv[2]);
    lines base = split_lines(*library);
    for (auto& [game, numbers] : steps) {
        std::sort(numbers.begin(), numbers.end());
        numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
        for (int step : numbers) write_game(base, blocks, game, step, argv[2]);
    }
    return 0;
}
