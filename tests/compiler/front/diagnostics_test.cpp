#include "diagnostics.h"

#include "front_test.h"

namespace {

using front_test::compilation;
using front_test::last_line;

struct catalogue_line {
    int error_class;
    int number;
    const char* line;  // for the input juego.sce, line 7, current token PALABRA
};

const catalogue_line catalogue_lines[] = {
    {1, 1, "juego.sce:7:G020: Error general: no hay suficiente memoria.\n"},
    {1, 2, "juego.sce:7:G030: Error general: error en carga de plugins.\n"},
    {1, 3, "juego.sce:7:G040: Error general: error en carga de plugins.\n"},
    {2, 1, "juego.sce:7:L010: Error sintactico: se esperaba /ctl.\n"},
    {2, 2, "juego.sce:7:L020: Error sintactico: se esperaba /voc.\n"},
    {2, 3, "juego.sce:7:L030: Error sintactico: se esperaba /otx.\n"},
    {2, 4, "juego.sce:7:L040: Error sintactico: se esperaba /ltx.\n"},
    {2, 5, "juego.sce:7:L050: Error sintactico: se esperaba /con.\n"},
    {2, 6, "juego.sce:7:L060: Error sintactico: se esperaba /stx.\n"},
    {2, 7, "juego.sce:7:L070: Error sintactico: se esperaba /mtx.\n"},
    {2, 8, "juego.sce:7:L080: Error sintactico: se esperaba /obj.\n"},
    {2, 9, "juego.sce:7:L090: Error sintactico: se esperaba /pro.\n"},
    {2, 10, "juego.sce:7:L100: Error sintactico: se esperaba _ (guion bajo).\n"},
    {2, 11, "juego.sce:7:L110: Error sintactico: se esperaba una palabra.\n"},
    {2, 12, "juego.sce:7:L120: Error sintactico: se esperaba un numero.\n"},
    {2, 13, "juego.sce:7:L130: Error sintactico: se esperaba /numero.\n"},
    {2, 14, "juego.sce:7:L140: Error sintactico: se esperaba final de fichero.\n"},
    {2, 16, "juego.sce:7:L160: Error sintactico: se esperaba un texto entre comillas.\n"},
    {2, 17, "juego.sce:7:L150: Error sintactico: variable de configuracion no valida.\n"},
    {2, 18, "juego.sce:7:L170: Error sintactico: elemento de mas de 2047 caracteres.\n"},
    {2, 19, "juego.sce:7:L180: Error sintactico: numero demasiado grande (maximo 2147483647).\n"},
    {3, 0, "juego.sce:7:S010: Error semantico: el tipo de palabra no es valido.\n"},
    {3, 1, "juego.sce:7:S020: Error semantico: texto no consecutivo.\n"},
    {3, 2, "juego.sce:7:S030: Error semantico: demasiados textos.\n"},
    {3, 3, "juego.sce:7:S040: Error semantico: pocos textos de sistema.\n"},
    {3, 4, "juego.sce:7:S050: Error semantico: conexiones desordenadas.\n"},
    {3, 5, "juego.sce:7:S060: Error semantico: \"PALABRA\" no es una direccion.\n"},
    {3, 6, "juego.sce:7:S070: Error semantico: \"PALABRA\" no es un valor valido para la posicion.\n"},
    {3, 8, "juego.sce:7:S090: Error semantico: \"PALABRA\" no es una palabra del vocabulario.\n"},
    {3, 9, "juego.sce:7:S100: Error semantico: \"PALABRA\" no es un nombre del vocabulario.\n"},
    {3, 10, "juego.sce:7:S110: Error semantico: \"PALABRA\" no es un adjetivo del vocabulario.\n"},
    {3, 11, "juego.sce:7:S120: Error semantico: numero de objeto no valido u orden incorrecto.\n"},
    {3, 12, "juego.sce:7:S130: Error semantico: \"PALABRA\" no es un condacto.\n"},
    {3, 13, "juego.sce:7:S140: Error semantico: numero de proceso no valido u orden incorrecto.\n"},
    {3, 14, "juego.sce:7:S150: Error semantico: \"PALABRA\" no es un verbo del vocabulario.\n"},
    {3, 15, "juego.sce:7:S160: Error semantico: el valor debe estar entre 0 y 255.\n"},
    {3, 16, "juego.sce:7:S170: Error semantico: el valor debe estar entre 1 y 99.\n"},
    {3, 17, "juego.sce:7:S180: Error semantico: numero de objeto no valido.\n"},
    {3, 18, "juego.sce:7:S190: Error semantico: numero de mensaje no valido.\n"},
    {3, 19, "juego.sce:7:S200: Error semantico: numero de mensaje del sistema no valido.\n"},
    {3, 20, "juego.sce:7:S210: Error semantico: numero de proceso no valido.\n"},
    {3, 21, "juego.sce:7:S220: Error semantico: numero de localidad no valido.\n"},
    {3, 22, "juego.sce:7:S230: Error semantico: solo un proceso puede ser de interrupcion.\n"},
    {3, 23, "juego.sce:7:S240: Error semantico: Se esperaba \"INTERRUPT\".\n"},
    {3, 24, "juego.sce:7:S250: Error semantico: los procesos 0,1 y 2 no pueden ser procesos de "
            "interrupcion.\n"},
    {3, 25, "juego.sce:7:S260: Error semantico: definici\xf3n de atributos de objeto no v\xe1lida.\n"},
    {3, 26, "juego.sce:7:S270: Error semantico: numero de localidad mayor que 255 en las "
            "conexiones.\n"},
    {3, 27, "juego.sce:7:S271: Error semantico: la direccion \"PALABRA\" tiene un numero mayor que "
            "15.\n"},
    {3, 28, "juego.sce:7:S272: Error semantico: numero de proceso mayor que 255.\n"},
    {3, 29, "juego.sce:7:S273: Error semantico: mas de 128 condactos en una entrada.\n"},
    {3, 30, "juego.sce:7:S274: Error semantico: mas de 9998 entradas en un proceso.\n"},
    {3, 31, "juego.sce:7:S275: Error semantico: mas de 9998 palabras en el vocabulario.\n"},
    {4, 0, "juego.sce:7:V010: Error de vocabulario: palabra duplicada.\n"},
    {1, 0, "::G010: Error general: comando no valido, falta el fichero de entrada.\n"},
};

TEST(diagnostics, every_catalogue_line_byte_for_byte) {
    for (const auto& c : catalogue_lines) {
        compiler_run run;
        source_reader reader;
        reader.line_number = 7;
        reader.text = "PALABRA";
        std::ostringstream out;
        run.out = &out;
        run.reader = &reader;
        run.input_name = "juego.sce";
        try {
            report_error(run, c.error_class, c.number);
            ADD_FAILURE() << "report_error returned";
        } catch (const run_ended& ended) {
            EXPECT_EQ(ended.status, -1);
        }
        EXPECT_EQ(out.str(), c.line) << c.error_class << "/" << c.number;
    }
}

TEST(diagnostics, report_line_uses_the_same_prefix) {
    compiler_run run;
    std::ostringstream out;
    run.out = &out;
    run.input_name = "dir/juego.sce";
    EXPECT_THROW(report_line(run, "G070: Error general: prueba.\n"), run_ended);
    EXPECT_EQ(out.str(), "dir/juego.sce:0:G070: Error general: prueba.\n");
}

// Each fixture's first line is "; expect: LINE:CODE: TEXT", the last line brxc must print after
// the input name.
TEST(diagnostics, each_fixture_source_ends_with_its_line) {
    auto dir = front_test::fs::path(BRX_TEST_DIR) / "cases" / "diagnostics";
    int cases = 0;
    for (const auto& file : front_test::fs::directory_iterator(dir)) {
        std::string source = front_test::read_file(file.path());
        const std::string tag = "; expect: ";
        ASSERT_EQ(source.compare(0, tag.size(), tag), 0) << file.path();
        std::string expected = source.substr(tag.size(), source.find('\n') + 1 - tag.size());
        compilation c;
        auto result = c.source(source, file.path().filename().string());
        SCOPED_TRACE(file.path().filename().string());
        EXPECT_EQ(result.status, -1);
        EXPECT_EQ(last_line(result.out), c.path_of(file.path().filename().string()) + ":" + expected);
        EXPECT_EQ(result.out.find("Analisis completado."), std::string::npos);
        ++cases;
    }
    EXPECT_GT(cases, 0);
}

// Limits that need sources too long for a fixture: the source and the line of the diagnostic.
struct limit_case {
    const char* name;
    std::string source;
    std::string expected;  // after "FILE:"
};

std::string numbered(const std::string& prefix, int count, const std::string& suffix) {
    std::string s;
    for (int i = 0; i < count; ++i) s += prefix + std::to_string(i) + suffix;
    return s;
}

std::string repeated(const std::string& line, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += line;
    return s;
}

std::vector<limit_case> limit_cases() {
    using front_test::source_parts;
    using front_test::whole_source;
    std::vector<limit_case> cases;
    {
        source_parts p;  // 257 object texts: /256 stands on line 14 + 2 * 256
        p.otx = numbered("/", 257, "\nT\n");
        cases.push_back({"object_text_256", whole_source(p),
                         "526:S030: Error semantico: demasiados textos.\n"});
    }
    {
        source_parts p;  // /CON on line 21, /256 on line 21 + 257
        p.con = numbered("/", 257, "\n");
        cases.push_back({"connection_header_256", whole_source(p),
                         "278:S270: Error semantico: numero de localidad mayor que 255 en las "
                         "conexiones.\n"});
    }
    {
        source_parts p;  // /PRO 0 on line 23, /PRO 256 on line 23 + 256
        p.pro = numbered("/PRO ", 257, "\n");
        cases.push_back({"process_256", whole_source(p),
                         "279:S272: Error semantico: numero de proceso mayor que 255.\n"});
    }
    {
        source_parts p;  // condact 129 on line 25 + 128
        p.pro = "/PRO 0\n_ _\n" + repeated(" DONE\n", 129);
        cases.push_back({"condact_129", whole_source(p),
                         "153:S273: Error semantico: mas de 128 condactos en una entrada.\n"});
    }
    {
        source_parts p;  // entry 9999 on line 24 + 9998
        p.pro = "/PRO 0\n" + repeated("_ _ DONE\n", 9999);
        cases.push_back({"entry_9999", whole_source(p),
                         "10022:S274: Error semantico: mas de 9998 entradas en un proceso.\n"});
    }
    {
        source_parts p;  // word 9999 on line 2 + 9998
        p.voc = numbered("W", 9999, " 1 NOUN\n");
        cases.push_back({"word_9999", whole_source(p),
                         "10000:S275: Error semantico: mas de 9998 palabras en el vocabulario.\n"});
    }
    return cases;
}

TEST(diagnostics, limits_of_the_tables_and_labels) {
    for (const limit_case& lc : limit_cases()) {
        compilation c;
        auto result = c.source(lc.source);
        EXPECT_EQ(result.status, -1) << lc.name;
        EXPECT_EQ(last_line(result.out), c.path_of("juego.sce") + ":" + lc.expected) << lc.name;
    }
}

TEST(diagnostics, limits_themselves_are_accepted) {
    using front_test::source_parts;
    source_parts p;
    p.otx = numbered("/", 256, "\nT\n");
    p.con = numbered("/", 256, "\n");
    p.voc += numbered("W", 9998 - 5, " 1 NOUN\n");
    p.pro = numbered("/PRO ", 256, "\n") + "_ _\n" + repeated(" DONE\n", 128) +
            repeated("_ _ DONE\n", 9998 - 1);
    front_test::parsed parsed(whole_source(p));
    EXPECT_EQ(parsed.status, 0) << parsed.output();
    EXPECT_EQ(parsed.db().vocabulary.entries.size(), 9998u);
    EXPECT_EQ(parsed.db().process_table[255].size(), 9998u);
    EXPECT_EQ(parsed.db().process_table[255][0].condacts.size(), 128u);
    EXPECT_EQ(parsed.db().last_object, 255);
}

}  // namespace
