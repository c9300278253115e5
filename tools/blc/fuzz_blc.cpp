// Arbitrary bytes as a control file, over a game folder of a few real resources: reading must end
// cleanly, never pack a file from outside the folder, and a file it accepts must pack whole; the
// game's data never reaches its record as markup.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "blc.h"

namespace fs = std::filesystem;

namespace {

const std::string outside_bytes = "Datos privados de fuera de la carpeta";

fs::path game_folder() {
    static const fs::path folder = [] {
        fs::path root = fs::temp_directory_path() / ("fuzz-blc-" + std::to_string(::getpid()));
        fs::create_directories(root / "juego" / "sub");
        auto put = [](const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; };
        put(root / "juego" / "juego.ulx", std::string("Glul\0\3\1\2", 8) + std::string(248, '\0'));
        put(root / "juego" / "uno.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\1", 17));
        put(root / "juego" / "sub" / "s.aiff", std::string("FORM\0\0\0\x40" "AIFFCOMM", 16));
        put(root / "juego" / "notas.txt", "Hola\r\n");
        put(root / "fuera.txt", outside_bytes);
        std::atexit([] { fs::remove_all(fs::temp_directory_path() / ("fuzz-blc-" + std::to_string(::getpid()))); });
        return root / "juego";
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    control_result result = read_control_file(text, game_folder());
    if (result.error) return 0;
    if (result.resources.empty() || result.resources.size() != result.files.size()) std::abort();
    for (const blorb_resource& resource : result.resources)
        if (resource.data.find(outside_bytes) != std::string::npos) std::abort();
    const std::string& record = result.metadata_record;
    if (!record.empty() && std::count(record.begin(), record.end(), '<') != std::count(record.begin(), record.end(), '>'))
        std::abort();
    std::string blorb = build_blorb(result.resources, record);
    if (blorb.size() % 2 != 0 || blorb.compare(0, 4, "FORM") != 0) std::abort();
    return 0;
}
