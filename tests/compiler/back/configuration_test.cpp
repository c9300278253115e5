// Configuration: the words of the listing and the interpreter configuration file.
#include <gtest/gtest.h>

#include "support.h"

namespace {

struct setting {
    const char* name;
    std::optional<std::string> value;
};

struct config_case {
    std::vector<setting> settings;
    std::vector<std::string> lines;  // that the configuration block must hold
};

TEST(configuration, block_words) {
    const config_case cases[] = {
        {{{"TYPEWRITER_3", "on"}}, {":cfg_typewriter_3 dc.l 0.l\n"}},
        {{{"typewriter_3", "si"}}, {":cfg_typewriter_3 dc.l 1.l\n"}},
        {{{"BOLD_8", "off"}, {"ITALIC_0", "On"}},
         {":cfg_bold_8 dc.l 0.l\n", ":cfg_italic_0 dc.l 1.l\n"}},
        {{{"FOREGROUND_10", "rojo"}, {"BACKGROUND_2", "102030"}},
         {":cfg_foreground_10 dc.l 0xrojo.l\n", ":cfg_background_2 dc.l 0x102030.l\n"}},
        {{{"MUSICSTOP", "OFF"}, {"GRAPHIC_PERCENT", "30"}},
         {":cfg_musicstop dc.l 0.l\n", ":cfg_graphic_percent dc.l 30.l\n"}},
        {{{"GRAPHIC_POSITION", "west"}}, {":cfg_graphic_position dc.l 0x20.l\n"}},
        {{{"GRAPHIC_POSITION", "Bottom"}}, {":cfg_graphic_position dc.l 0x23.l\n"}},
        {{{"GRAPHIC_POSITION", "EAST"}}, {":cfg_graphic_position dc.l 0x21.l\n"}},
        {{{"GRAPHIC_POSITION", "arriba"}}, {":cfg_graphic_position dc.l 0x22.l\n"}},
        // A name without a value keeps the default.
        {{{"FOREGROUND_1", std::nullopt}, {"MUSICSTOP", std::nullopt}},
         {":cfg_foreground_1 dc.l 0xff0000.l\n", ":cfg_musicstop dc.l 1.l\n"}},
    };
    for (const config_case& c : cases) {
        back_run r;
        ASSERT_EQ(r.load(), 0);
        for (const setting& s : c.settings) set_config(r.run.db, s.name, s.value);
        ASSERT_EQ(r.write(), 0);
        std::string listing = r.listing();
        for (const std::string& line : c.lines)
            EXPECT_NE(listing.find("\n" + line), std::string::npos) << line;
    }
}

struct file_case {
    std::vector<setting> settings;
    std::string file;
};

TEST(configuration, file_lines_in_fixed_order) {
    const file_case cases[] = {
        {{}, ""},
        {{{"WINDOWBORDERS", "OFF"}}, "WindowBorders=no\n"},
        {{{"WINDOWBORDERS", "On"}}, "WindowBorders=yes\n"},
        {{{"TYPEWRITERSIZE", "10"}, {"windowframe", "on"}, {"PROPORTIONALFACE", "DejaVu Sans"},
          {"WINDOWWIDTH", "80"}, {"WINDOWHEIGHT", "25"}, {"WINDOWMASK", "3"},
          {"PROPORTIONALSIZE", "12"}, {"TYPEWRITERFACE", "Mono"}, {"BOLD_1", "ON"}},
         "WindowFrame=yes\nWindowWidth=80\nWindowHeight=25\nWindowMask=3\n"
         "FontName=DejaVu Sans\nFontSize=12\nFixedFontName=Mono\nFixedFontSize=10\n"},
        {{{"WINDOWWIDTH", std::nullopt}, {"WINDOWHEIGHT", ""}}, "WindowHeight=\n"},
    };
    for (const file_case& c : cases) {
        back_run r;
        ASSERT_EQ(r.load(), 0);
        for (const setting& s : c.settings) set_config(r.run.db, s.name, s.value);
        ASSERT_EQ(r.write(), 0);
        EXPECT_EQ(read_file(r.output(".cfg")), c.file);
    }
}

}  // namespace
