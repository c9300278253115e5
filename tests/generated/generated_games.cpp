// Random valid games through the whole tool chain: each is compiled with brxc, assembled with
// brxasm, its story file's header and checksum checked, and a few random commands played in
// glulxe by brxtest. Game i of a run has the seed FIRST + i, printed with any failure, so that
// `generated_games --semilla SEED --juegos 1 BIN WORK` makes the same game again.
//
// generated_games [--semilla FIRST] [--segundos S] [--juegos N] BIN_DIR WORK_DIR
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "source_generator.h"

namespace fs = std::filesystem;

namespace {

struct options {
    uint64_t first_seed = 0;
    double seconds = 5;
    long games = -1;  // -1: as many as the time allows
    fs::path bin, work;
};

bool parse(int argc, char** argv, options& o) {
    bool seeded = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool value = i + 1 < argc;
        if (a == "--semilla" && value) o.first_seed = std::strtoull(argv[++i], nullptr, 10), seeded = true;
        else if (a == "--segundos" && value) o.seconds = std::atof(argv[++i]);
        else if (a == "--juegos" && value) o.games = std::atol(argv[++i]);
        else if (o.bin.empty()) o.bin = fs::absolute(a);
        else if (o.work.empty()) o.work = fs::absolute(a);
        else return false;
    }
    if (!seeded) o.first_seed = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    return !o.work.empty();
}

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_file(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Runs a tool in the game's folder with its output in LOG; a tool that hangs is stopped.
bool run(const fs::path& dir, const std::string& command, const std::string& log) {
    std::string line = "cd '" + dir.string() + "' && timeout 120 " + command + " >" + log + " 2>&1";
    return std::system(line.c_str()) == 0;
}

uint32_t word_at(const std::string& bytes, size_t offset) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[offset + i]);
    return value;
}

// What is wrong with the story file's header or checksum, if anything.
std::optional<std::string> story_fault(const std::string& story) {
    if (story.size() < 256 || story.size() % 256 != 0) return "longitud " + std::to_string(story.size());
    if (story.compare(0, 4, "Glul") != 0) return "no empieza por Glul";
    if (word_at(story, 4) != 0x00020000) return "version distinta de 2.0.0";
    uint32_t ramstart = word_at(story, 8), extstart = word_at(story, 12), endmem = word_at(story, 16);
    uint32_t stack = word_at(story, 20), start = word_at(story, 24);
    if (extstart != story.size()) return "EXTSTART no es la longitud del fichero";
    if (ramstart < 256 || ramstart % 256 || ramstart > extstart || endmem < extstart || endmem % 256)
        return "RAMSTART, EXTSTART y ENDMEM fuera de orden";
    if (stack < 256 || stack % 256) return "pila de " + std::to_string(stack) + " bytes";
    if (start < 36 || start >= ramstart || static_cast<unsigned char>(story[start]) < 0xC0)
        return "la funcion de arranque no es una funcion";
    uint32_t sum = 0;
    for (size_t i = 0; i < story.size(); i += 4) sum += i == 32 ? 0 : word_at(story, i);
    if (sum != word_at(story, 32)) return "suma de control erronea";
    return std::nullopt;
}

std::string walkthrough(const generated_game& game) {
    std::string text = "# ordenes al azar: ningun error del interprete\n";
    for (const std::string& command : game.commands) text += "> " + command + "\n";
    return text;
}

// Plays one game; on failure says which stage failed and leaves its folder for a look.
bool play_game(const options& o, uint64_t seed) {
    fs::path dir = o.work / ("semilla-" + std::to_string(seed));
    fs::remove_all(dir);
    fs::create_directories(dir);
    generated_game game = generate_game(seed);
    write_file(dir / "juego.sce", game.source);
    write_file(dir / "juego.paseo", walkthrough(game));
    std::string bin = "'" + o.bin.string() + "/";
    std::optional<std::string> fault;
    if (!run(dir, bin + "brxc' juego.sce", "brxc.log")) fault = "brxc: " + read_file(dir / "brxc.log");
    else if (!run(dir, bin + "brxasm' -i juego.ula -o juego.ulx", "brxasm.log") ||
             read_file(dir / "brxasm.log").find("ERROR") != std::string::npos)
        fault = "brxasm: " + read_file(dir / "brxasm.log");
    else if (auto story = story_fault(read_file(dir / "juego.ulx"))) fault = "fichero de historia: " + *story;
    else if (!run(dir, bin + "brxtest' --espera 20 juego.ulx juego.paseo", "brxtest.log"))
        fault = "brxtest: " + read_file(dir / "brxtest.log");
    if (!fault) {
        fs::remove_all(dir);
        return true;
    }
    std::cout << "semilla " << seed << ": " << *fault << "\n  fuente: " << (dir / "juego.sce").string()
              << "\n  para repetirlo: generated_games --semilla " << seed << " --juegos 1 " << o.bin.string()
              << " " << o.work.string() << "\n";
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    options o;
    if (!parse(argc, argv, o)) {
        std::cout << "uso: generated_games [--semilla N] [--segundos S] [--juegos N] BIN TRABAJO\n";
        return 2;
    }
    // brxc rewrites its library's plugin.bxl: this run compiles against a copy of its own.
    fs::remove_all(o.work / "lib");
    fs::create_directories(o.work / "lib");
    fs::copy(o.bin / "bxl", o.work / "lib" / "bxl", fs::copy_options::recursive);
    setenv("BRXCLIBPATH", (o.work / "lib").c_str(), 1);
    std::cout << "primera semilla: " << o.first_seed << std::endl;
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(o.seconds);
    long played = 0, failed = 0;
    while (o.games >= 0 ? played < o.games : played == 0 || std::chrono::steady_clock::now() < end) {
        if (!play_game(o, o.first_seed + static_cast<uint64_t>(played))) ++failed;
        ++played;
    }
    std::cout << played << " juegos generados, " << failed << " con fallos\n";
    return failed ? 1 : 0;
}
