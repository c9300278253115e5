// The per-game configuration that gargoyle reads beside the story, NAME.ini: the window size and
// the fonts the source asks for in /CTL (through the compiler's NAME.cfg), and no graphics
// area for a game that brings no pictures. The colours reach gargoyle as the runtime's style
// hints; the title is the game's own (gargoyle reads a Blorb's metadata, else shows the name).
#include <sstream>

#include "brx/files.h"
#include "brxplay.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view marker = "# generado por brxplay";

struct setting_row {
    std::string_view cfg_name;  // as the compiler writes it in NAME.cfg
    std::string_view gargoyle;  // the garglk.ini keyword
};

constexpr setting_row settings[] = {
    {"WindowWidth", "cols"},        {"WindowHeight", "rows"},     {"FontName", "propfont"},
    {"FontSize", "propsize"},       {"FixedFontName", "monofont"}, {"FixedFontSize", "monosize"},
};

uint32_t word_at(const std::string& bytes, size_t offset) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[offset + i]);
    return value;
}

}  // namespace

bool story_has_pictures(const std::string& story) {
    if (story.size() < 24 || story.compare(0, 4, "FORM") != 0 || story.compare(8, 8, "IFRSRIdx") != 0) return false;
    uint64_t count = word_at(story, 20);
    for (uint64_t i = 0; i < count && 24 + 12 * i + 12 <= story.size(); ++i)
        if (story.compare(24 + 12 * i, 4, "Pict") == 0) return true;
    return false;
}

std::string gargoyle_settings(const std::string& cfg, bool pictures) {
    std::string text = std::string(marker) + ": se rehace cada vez que se abre el juego\n";
    std::istringstream lines(cfg);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t equals = line.find('=');
        if (equals == std::string::npos || equals + 1 == line.size()) continue;
        for (const setting_row& row : settings)
            if (line.compare(0, equals, row.cfg_name) == 0)
                text += std::string(row.gargoyle) + " " + line.substr(equals + 1) + "\n";
    }
    return text + "graphics " + (pictures ? "1" : "0") + "\nstylehint 1\n";
}

// An NAME.ini that brxplay did not write is the player's own and stays; a folder that cannot be
// written only means the game opens with gargoyle's own settings.
void write_gargoyle_settings(const std::string& game) {
    fs::path ini = fs::path(game).replace_extension(".ini");
    if (std::optional<std::string> old = read_whole_file(ini); old && !old->starts_with(marker)) return;
    std::string cfg = read_whole_file(fs::path(game).replace_extension(".cfg")).value_or("");
    bool pictures = story_has_pictures(read_whole_file(game).value_or(""));
    replace_file(ini, gargoyle_settings(cfg, pictures));
}
