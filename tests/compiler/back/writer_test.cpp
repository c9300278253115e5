// The listing writer: output names, the order of templates and blocks, and its failures.
#include <gtest/gtest.h>

#include "support.h"

namespace {

struct writer : ::testing::Test {
    back_run b;
    void SetUp() override { ASSERT_EQ(b.load(), 0); }
};

TEST_F(writer, outputs_are_named_after_the_source_file) {
    const std::pair<const char*, const char*> cases[] = {
        {"juego.sce", "juego"},
        {"juego", "juego"},
        {"mis.juegos/juego", "mis.juegos/juego"},  // a dot of a directory is no extension
        {"mis.juegos/juego.v2.sce", "mis.juegos/juego.v2"},
        {"mis.juegos/.juego", "mis.juegos/.juego"},
    };
    fs::create_directory(b.dir.path / "mis.juegos");
    for (const auto& [input, stem] : cases) {
        SCOPED_TRACE(input);
        b.run.input_name = (b.dir.path / input).string();
        ASSERT_EQ(b.write(), 0);
        for (const char* extension : {".ula", ".txt", ".cfg"})
            EXPECT_TRUE(fs::is_regular_file(b.dir.path / (std::string(stem) + extension)));
    }
    EXPECT_FALSE(fs::exists(b.dir.path / "mis.ula"));
}

TEST_F(writer, a_path_longer_than_2048_bytes_is_used_whole) {
    fs::path deep = b.dir.path;
    for (int level = 0; level < 11; ++level) deep /= std::string(200, 'a' + level);
    fs::create_directories(deep);
    b.run.input_name = (deep / "juego.sce").string();
    ASSERT_GT(b.run.input_name.size(), 2048u);
    ASSERT_EQ(b.write(), 0);
    EXPECT_NE(read_file(deep / "juego.ula").find(":tabla_procesos"), std::string::npos);
    EXPECT_TRUE(fs::exists(deep / "juego.txt"));
    EXPECT_TRUE(fs::exists(deep / "juego.cfg"));
}

TEST_F(writer, an_empty_adventure_gives_templates_and_blocks_in_order) {
    ASSERT_EQ(b.write(), 0);
    EXPECT_EQ(b.listing(), read_file(fs::path(BRX_TEST_DIR) / "cases" / "empty.ula"));
    EXPECT_EQ(read_file(b.output(".txt")),
              "-- MENSAJES DEL SISTEMA  --\n\n\n\n-- MENSAJES --\n\n\n\n-- WRITE --\n\n\n\n"
              "-- OBJETOS --\n\n\n\n-- LOCALIDADES --\n\n\n\n");
    EXPECT_EQ(read_file(b.output(".cfg")), "");
    EXPECT_EQ(b.out.str() + b.err.str(), "Cargando plugin poner.plu\n\n");
}

TEST_F(writer, missing_and_empty_templates) {
    ASSERT_EQ(b.write(), 0);
    std::string full = b.listing();
    write_file(b.bxl() / "condacto.bxl", "");
    fs::remove(b.bxl() / "final.bxl");
    ASSERT_EQ(b.write(), 0);
    std::string expected = full;
    expected.erase(expected.find("; condacto.bxl\n"), 15);
    expected.erase(expected.find("; final.bxl\n"));
    EXPECT_EQ(b.listing(), expected);
    EXPECT_EQ(b.err.str(), "");

    fs::remove(b.bxl() / "inicio.bxl");
    ASSERT_EQ(b.write(), 0);
    EXPECT_EQ(b.listing().substr(0, 16), ":tabla_procesos\n");
    EXPECT_EQ(b.err.str(), "ERROR: No such file or directory\n");
}

TEST_F(writer, a_template_without_final_line_break_joins_the_next_block) {
    write_file(b.bxl() / "inicio.bxl", "; inicio");
    ASSERT_EQ(b.write(), 0);
    EXPECT_EQ(b.listing().substr(0, 24), "; inicio:tabla_procesos\n");
}

TEST_F(writer, unknown_configuration_name_writes_nothing) {
    set_config(b.run.db, "WINDOWWIDTH", "80");
    set_config(b.run.db, "COLOR", std::nullopt);
    EXPECT_EQ(b.write(), -1);
    EXPECT_EQ(b.out.str(), "Cargando plugin poner.plu\n\n");
    EXPECT_FALSE(fs::exists(b.output(".ula")));
    EXPECT_FALSE(fs::exists(b.output(".txt")));
}

struct failure_case {
    const char* blocked;  // output made a directory, so that it cannot be created
    const char* message;
};

TEST_F(writer, outputs_that_cannot_be_created) {
    const failure_case cases[] = {
        {".ula", "No se puede crear el fichero de destino.\n"},
        {".txt", "No se puede crear el fichero de correci\xF3n ortogr\xE1" "fica.\n"},
        {".cfg", "No se puede crear el fichero de configuracion para escribirlo.\n"},
    };
    for (const failure_case& c : cases) {
        SCOPED_TRACE(c.blocked);
        back_run r;
        ASSERT_EQ(r.load(), 0);
        fs::create_directory(r.output(c.blocked));
        EXPECT_EQ(r.write(), -1);
        EXPECT_EQ(r.out.str(), std::string("Cargando plugin poner.plu\n\n") + c.message);
    }
}

TEST_F(writer, a_spell_check_failure_leaves_the_listing_empty_and_a_config_failure_complete) {
    fs::create_directory(b.output(".txt"));
    ASSERT_EQ(b.write(), -1);
    EXPECT_EQ(b.listing(), "");
    fs::remove(b.output(".txt"));
    fs::create_directory(b.output(".cfg"));
    ASSERT_EQ(b.write(), -1);
    EXPECT_NE(b.listing().find("; final.bxl\n"), std::string::npos);
}

TEST_F(writer, a_full_disk_is_reported) {
    const std::pair<const char*, const char*> cases[] = {
        {".ula", "G074: Error general: no se puede escribir el fichero de destino (No space left on device).\n"},
        {".txt", "G075: Error general: no se puede escribir el fichero de correci\xF3n ortogr\xE1"
                 "fica (No space left on device).\n"},
        {".cfg", "G076: Error general: no se puede escribir el fichero de configuracion (No space left on device).\n"},
    };
    for (const auto& [extension, message] : cases) {
        SCOPED_TRACE(extension);
        back_run r;
        ASSERT_EQ(r.load(), 0);
        set_config(r.run.db, "WINDOWWIDTH", "80");
        text_table_add(r.run.db.system_messages, 0, "Hola.");
        fs::create_symlink("/dev/full", r.output(extension));
        EXPECT_EQ(r.write(), -1);
        std::string out = r.out.str();
        EXPECT_EQ(out.substr(out.find("\n\n") + 2), r.run.input_name + ":0:" + message);
    }
}

}  // namespace
