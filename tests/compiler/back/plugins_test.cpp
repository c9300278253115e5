// The plug-in loader: header lines, the condact rows, "plugin.bxl" and where it is written.
#include <gtest/gtest.h>

#include "condacts.h"
#include "support.h"

namespace {

const std::string heading = ";;;;;;;;;;;;;;;;\n;   PLUGINS    ;\n;;;;;;;;;;;;;;;;\n";
const int first_plugin_row = static_cast<int>(builtin_condacts().size());

struct plugins : ::testing::Test {
    back_run b;
    void SetUp() override { fs::remove(b.bxl() / "poner.plu"); }
    void add_plugin(const std::string& name, const std::string& content) {
        write_file(b.bxl() / name, content);
    }
    std::string plugin_bxl() { return read_file(b.bxl() / "plugin.bxl"); }
    std::string banner_line(const char* code) {
        return b.run.input_name + ":0:" + code + ": Error general: error en carga de plugins.\n";
    }
};

TEST_F(plugins, no_plugin_leaves_the_heading_and_one_empty_line) {
    write_file(b.bxl() / "plugin.bxl", "; from an earlier run\n");
    ASSERT_EQ(b.load(), 0);
    EXPECT_EQ(plugin_bxl(), heading);
    EXPECT_EQ(b.out.str(), "\n");
    EXPECT_EQ(last_condact_row(b.run.db), first_plugin_row - 1);
}

struct header_case {
    const char* header;
    bool accepted;
    const char* name;  // of the condact registered, or "" for none
    int kind, arg1, arg2, arg3, exit_kind;
};

const header_case header_cases[] = {
    {";CND PONER a 4 8 0 4\n", true, "PONER", 1, 4, 8, 0, 4},
    {";CND Mirar C -3x 12 +5 7abc\n", true, "Mirar", 0, -3, 12, 5, 7},
    {";CND VACIO c x 0 0 \n", true, "VACIO", 0, 0, 0, 0, 0},  // the line break is field 7
    {";LIB mi biblioteca\n", true, "", 0, 0, 0, 0, 0},
    {";LIB", true, "", 0, 0, 0, 0, 0},  // no line break: nothing joins the field
    {";LIB\n", false, "", 0, 0, 0, 0, 0},
    {";CND X Q 0 0 0 0\n", false, "", 0, 0, 0, 0, 0},
    {";CND X AC 0 0 0 0\n", false, "", 0, 0, 0, 0, 0},
    {";CND X a 0  0 0\n", false, "", 0, 0, 0, 0, 0},
    {";CND X a 0 0 0\n", false, "", 0, 0, 0, 0, 0},
    {";CN X a 0 0 0 0\n", false, "", 0, 0, 0, 0, 0},
    {";OTRO X a 0 0 0 0\n", false, "", 0, 0, 0, 0, 0},
    {"CND X a 0 0 0 0\n", false, "", 0, 0, 0, 0, 0},
    {"", false, "", 0, 0, 0, 0, 0},
};

TEST_F(plugins, header_lines) {
    for (const header_case& c : header_cases) {
        SCOPED_TRACE(c.header);
        back_run r;
        fs::remove(r.bxl() / "poner.plu");
        write_file(r.bxl() / "a.plu", c.header);
        ASSERT_EQ(r.load(), c.accepted ? 0 : -1);
        if (!c.accepted) {
            EXPECT_EQ(r.out.str(), "Cargando plugin a.plu\n" + r.run.input_name +
                                       ":0:G040: Error general: error en carga de plugins.\n");
            continue;
        }
        if (*c.name == '\0') {
            EXPECT_EQ(find_condact(r.run.db, "PONER"), 0);
            continue;
        }
        int row = find_condact(r.run.db, c.name);
        ASSERT_EQ(row, first_plugin_row);
        const condact_def& def = r.run.db.condact_table[row];
        EXPECT_EQ(def.kind, c.kind);
        EXPECT_EQ(def.args[0], c.arg1);
        EXPECT_EQ(def.args[1], c.arg2);
        EXPECT_EQ(def.args[2], c.arg3);
        EXPECT_EQ(def.exit_kind, c.exit_kind);
    }
}

TEST_F(plugins, files_are_loaded_by_name_and_gathered_into_plugin_bxl) {
    add_plugin("b.plu", ";CND SEGUNDO a 0 0 0 0\nsegundo\n");
    add_plugin("a.plu", ";CND PRIMERO c 2 0 0 0\nprimero");
    add_plugin("ab.plu.bak", ";LIB biblioteca\nlib\n");
    add_plugin("nada.txt", ";CND NADA a 0 0 0 0\n");
    ASSERT_EQ(b.load(), 0);
    EXPECT_EQ(b.out.str(),
              "Cargando plugin a.plu\nCargando plugin ab.plu.bak\nCargando plugin b.plu\n\n");
    EXPECT_EQ(plugin_bxl(), heading + ";CND PRIMERO c 2 0 0 0\nprimero\n" +
                                ";LIB biblioteca\nlib\n\n;CND SEGUNDO a 0 0 0 0\nsegundo\n\n");
    // The library plug-in between them takes no row.
    EXPECT_EQ(find_condact(b.run.db, "PRIMERO"), first_plugin_row);
    EXPECT_EQ(find_condact(b.run.db, "SEGUNDO"), first_plugin_row + 1);
    EXPECT_EQ(find_condact(b.run.db, "NADA"), 0);
}

TEST_F(plugins, an_error_keeps_what_plugin_bxl_holds_so_far) {
    add_plugin("a.plu", ";LIB uno\n");
    add_plugin("b.plu", ";LIB\n");
    ASSERT_EQ(b.load(), -1);
    EXPECT_EQ(plugin_bxl(), heading + ";LIB uno\n\n");
}

// plugin.bxl is renamed into place, so a compilation running beside this one never pastes a
// half-written copy; the private file never stays behind.
TEST_F(plugins, plugin_bxl_is_replaced_whole_and_leaves_no_private_file) {
    add_plugin("a.plu", ";LIB uno\n");
    ASSERT_EQ(b.load(), 0);
    add_plugin("b.plu", ";LIB\n");
    ASSERT_EQ(b.load(), -1);
    for (const auto& entry : fs::directory_iterator(b.bxl()))
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
    EXPECT_EQ(plugin_bxl(), heading + ";LIB uno\n\n");
}

TEST_F(plugins, an_entry_that_cannot_be_read_is_named) {
    fs::create_directory(b.bxl() / "carpeta.plu");
    ASSERT_EQ(b.load(), -1);
    EXPECT_EQ(b.out.str(), "Cargando plugin carpeta.plu\n" + b.run.input_name +
                               ":0:G070: Error general: no se puede leer el plugin carpeta.plu.\n");
}

TEST_F(plugins, at_most_256_condact_plugins) {
    for (int n = 0; n < 256; ++n)
        add_plugin("p" + std::to_string(1000 + n) + ".plu",
                   ";CND P" + std::to_string(n) + " a 0 0 0 0\n");
    ASSERT_EQ(b.load(), 0);
    EXPECT_EQ(find_condact(b.run.db, "P255"), first_plugin_row + 255);
    add_plugin("p9999.plu", ";CND OTRO a 0 0 0 0\n");
    back_run again;
    fs::remove_all(again.bxl());
    fs::copy(b.bxl(), again.bxl());
    ASSERT_EQ(again.load(), -1);
    std::string out = again.out.str();
    EXPECT_EQ(out.substr(out.rfind("Cargando")),
              "Cargando plugin p9999.plu\n" + again.run.input_name +
                  ":0:G071: Error general: demasiados plugins de condacto, el maximo es 256.\n");
}

// An installed library is read-only: plugin.bxl then goes to the user's cache directory.
struct plugin_cache : plugins {
    temp_dir cache;
    scoped_env cache_home{"XDG_CACHE_HOME", cache.path.string()};
    void SetUp() override {
        plugins::SetUp();
        add_plugin("a.plu", ";LIB codigo\n");
        fs::create_directory(b.bxl() / "plugin.bxl");  // cannot be written, even by root
    }
};

TEST_F(plugin_cache, the_listing_pastes_the_cached_plugin_file) {
    ASSERT_EQ(b.load(), 0);
    EXPECT_EQ(read_file(cache.path / "brelandix" / "plugin.bxl"), heading + ";LIB codigo\n\n");
    ASSERT_EQ(b.write(), 0);
    EXPECT_NE(b.listing().find("; condacto.bxl\n" + heading + ";LIB codigo\n\n; interpre.bxl\n"),
              std::string::npos);
}

TEST_F(plugin_cache, neither_place_writable_is_g030) {
    write_file(cache.path / "brelandix", "a file where the directory should be");
    ASSERT_EQ(b.load(), -1);
    EXPECT_EQ(b.out.str(), banner_line("G030"));
}

// Not an installed library but a wrong one: plugin.bxl cannot be created there, and the cache is
// not tried.
TEST_F(plugins, a_library_without_bxl_directory_is_g030) {
    temp_dir cache;
    fs::remove_all(b.bxl());
    scoped_env cache_home("XDG_CACHE_HOME", cache.path.string());
    EXPECT_EQ(b.load(), -1);
    EXPECT_EQ(b.out.str(), banner_line("G030"));
    EXPECT_FALSE(fs::exists(cache.path / "brelandix"));
}

}  // namespace
