// The configuration variables of /CTL: words of the listing that the runtime reads (music, text
// styles, graphics window) and the interpreter's configuration file (window and fonts).
#include <array>
#include <ostream>

#include "diagnostics.h"
#include "listing.h"

namespace {

// Defaults are kept in the form a source would give: "ON" or "OFF" for the switches, and six hex
// digits for the colours, with no 0x because write_style adds it.
struct style_defaults {
    const char* typewriter;
    const char* bold;
    const char* italic;
    const char* foreground;
    const char* background;
};

// The row index is the style number and also the suffix of the variable names: row 8 makes BOLD_8
// default to ON, row 10 does the same for ITALIC_10. The number of rows sets how many styles
// write_config_block writes.
const std::array<style_defaults, 11> style_table = {{
    {"OFF", "OFF", "OFF", "ffffff", "000000"},
    {"OFF", "OFF", "OFF", "ff0000", "000000"},
    {"OFF", "OFF", "OFF", "00ff00", "000000"},
    {"OFF", "OFF", "OFF", "0000ff", "000000"},
    {"OFF", "OFF", "OFF", "ffff00", "000000"},
    {"OFF", "OFF", "OFF", "00ffff", "000000"},
    {"OFF", "OFF", "OFF", "ff00ff", "000000"},
    {"OFF", "OFF", "OFF", "808080", "000000"},
    {"OFF", "ON", "OFF", "ffffff", "000000"},
    {"OFF", "ON", "OFF", "ffffff", "000000"},
    {"OFF", "OFF", "ON", "ffffff", "000000"},
}};

struct position_keyword {
    const char* name;
    const char* method;  // Glk split method with the proportional bit 0x20
};

// The methods are hex digits without 0x, which the listing format adds.
const std::array<position_keyword, 10> position_table = {{
    {"UP", "22"}, {"TOP", "22"}, {"NORTH", "22"}, {"DOWN", "23"}, {"BOTTOM", "23"},
    {"SOUTH", "23"}, {"LEFT", "20"}, {"WEST", "20"}, {"RIGHT", "21"}, {"EAST", "21"},
}};

// Settings of the configuration file, in the order of its lines; the switches say yes or no.
struct file_setting {
    // The name looked up in the database; key is the name written to the file.
    const char* variable;
    const char* key;
    bool is_switch;
};

const std::array<file_setting, 9> file_settings = {{
    {"WINDOWBORDERS", "WindowBorders", true},
    {"WINDOWFRAME", "WindowFrame", true},
    {"WINDOWWIDTH", "WindowWidth", false},
    {"WINDOWHEIGHT", "WindowHeight", false},
    {"WINDOWMASK", "WindowMask", false},
    {"PROPORTIONALFACE", "FontName", false},
    {"PROPORTIONALSIZE", "FontSize", false},
    {"TYPEWRITERFACE", "FixedFontName", false},
    {"TYPEWRITERSIZE", "FixedFontSize", false},
}};

// A variable stored without a value counts as not set: it takes its default.
std::string value_of(const adventure_database& db, const std::string& name, const char* fallback) {
    return config_value(db, name, fallback).value_or(fallback);
}

// Any value other than ON counts as off, even where the default is ON: the fallback replaces a
// missing value, not an unknown one.
bool is_on(const adventure_database& db, const std::string& name, const char* fallback) {
    return same_ascii_name(value_of(db, name, fallback), "ON");
}

// An unknown keyword gives the same method as UP. The result points to a string literal, so it
// outlives the keyword.
const char* position_method(const std::string& keyword) {
    for (const position_keyword& p : position_table)
        if (same_ascii_name(keyword, p.name)) return p.method;
    return "22";
}

// n indexes style_table unchecked, so it must be from 0 to 10.
void write_style(output_buffer& listing, const adventure_database& db, int n) {
    const style_defaults& d = style_table[n];
    std::string digits = std::to_string(n);
    // This switch is written inverted: ON gives 0 and OFF gives 1, while bold and italic give 1
    // for ON.
    listing.put(":cfg_typewriter_%d dc.l %s.l\n", n, is_on(db, "TYPEWRITER_" + digits, d.typewriter) ? "0" : "1")
        .put(":cfg_bold_%d dc.l %s.l\n", n, is_on(db, "BOLD_" + digits, d.bold) ? "1" : "0")
        .put(":cfg_italic_%d dc.l %s.l\n", n, is_on(db, "ITALIC_" + digits, d.italic) ? "1" : "0")
        .put(":cfg_foreground_%d dc.l 0x%s.l\n", n, value_of(db, "FOREGROUND_" + digits, d.foreground))
        .put(":cfg_background_%d dc.l 0x%s.l\n", n, value_of(db, "BACKGROUND_" + digits, d.background));
}

}  // namespace

void write_config_block(output_buffer& listing, const adventure_database& db) {
    listing.put("\n;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;\n; VARIABLES DE CONFIGURACION ;\n"
                ";;;;;;;;;;;;;;;;;;;;;;;;;;;;;;\n\n"
                ":cfg_musicstop dc.l %d.l\n",
                is_on(db, "MUSICSTOP", "ON") ? 1 : 0);
    for (int n = 0; n < static_cast<int>(style_table.size()); ++n) write_style(listing, db, n);
    // The percentage is copied as the source gave it, but the position goes through the keyword
    // table: LEFT is written as 0x20.
    listing.put(":cfg_graphic_percent dc.l %s.l\n:cfg_graphic_position dc.l 0x%s.l\n",
                value_of(db, "GRAPHIC_PERCENT", "50"), position_method(value_of(db, "GRAPHIC_POSITION", "UP")));
}

void write_config_file(compiler_run& run, const std::string& path) {
    // Declared before the buffer, which keeps a pointer to it.
    atomic_file file(path, file_calls(run));
    if (!file.open()) {
        *run.out << "No se puede crear el fichero de configuracion para escribirlo.\n";
        end_run(-1);
    }
    output_buffer text(&file);
    for (const file_setting& s : file_settings) {
        // Unlike the listing words, a setting without a value gets no default: its line is left
        // out.
        std::optional<std::string> value = config_value(run.db, s.variable, std::nullopt);
        if (!value) continue;
        text.put("%s=%s\n", s.key, s.is_switch ? (same_ascii_name(*value, "ON") ? "yes" : "no") : *value);
    }
    // The buffer may still hold all the text, so the flush must come before the commit. If any
    // write failed, flush returns false and the commit is not attempted.
    if (!text.flush() || !file.commit())
        report_line(run, format_text("G076: Error general: no se puede escribir el fichero de configuracion (%s).\n",
                                     file.reason()));
}
