#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

#include "prexol.h"

namespace fs = std::filesystem;

namespace {

const std::string png_bytes = std::string("\x89PNG\r\n\x1a\n", 8) + std::string("\0\0\0\rIHDR", 8);

struct temp_dir {
    fs::path path;
    temp_dir() {
        std::random_device seed;
        path = fs::temp_directory_path() / ("prexol-test-" + std::to_string(seed()));
        fs::create_directories(path);
    }
    ~temp_dir() { fs::remove_all(path); }
    fs::path write(const std::string& name, const std::string& bytes) const {
        std::ofstream(path / name, std::ios::binary) << bytes;
        return path / name;
    }
};

std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string status_line(const std::string& output) {
    std::vector<std::string> lines = lines_of(output);
    return lines.size() >= 9 ? lines[lines.size() - 9] : "";
}

const std::string vocabulary = "/VOC\nNORTE 0 NOUN\nLINTERNAROJA 300 NOUN\nCOGER 20 VERB\n";

struct output_case {
    const char* what;
    std::string input;
    std::string expected;
};

// Every case preprocesses cleanly to its expected text, with as many lines as its input.
template <std::size_t N>
void expect_outputs(const output_case (&cases)[N]) {
    for (const output_case& test : cases) {
        prexol_result result = preprocess_source(test.input, ".");
        ASSERT_FALSE(result.failure) << test.what << ": " << result.failure->reason;
        EXPECT_EQ(result.text, test.expected) << test.what;
        EXPECT_EQ(std::count(result.text.begin(), result.text.end(), '\n'),
                  std::count(test.input.begin(), test.input.end(), '\n'))
            << test.what;
    }
}

}  // namespace

TEST(PrexolText, ReplacesOnlyWhereTheCompilerReadsStructure) {
    const output_case cases[] = {
        {"symbols in structural sections, any case, whole words only",
         "#define LAMP 5\n/PRO 0\nCOGER _\n PRESENT lamp\n PLUS LAMPS Lamp\n",
         ";#define LAMP 5\n/PRO 0\nCOGER _\n PRESENT 5\n PLUS LAMPS 5\n"},
        {"not inside quotes nor comments",
         "#define LAMP 5\n/PRO 0\n_ _ WRITE \"LAMP\" ; LAMP\n",
         ";#define LAMP 5\n/PRO 0\n_ _ WRITE \"LAMP\" ; LAMP\n"},
        {"not in text sections, headers included",
         "#define LAMP 5\n/STX\n/0\nLAMP\n/MTX\n/1 LAMP\nLAMP\n/CON\n",
         ";#define LAMP 5\n/STX\n/0\nLAMP\n/MTX\n/1 LAMP\nLAMP\n/CON\n"},
        {"symbols as flag references and in /CTL settings",
         "#define SITIO 64\n/CTL\n$GRAPHIC_PERCENT=SITIO\n/PRO 0\n_ _ LET @SITIO 1\n",
         ";#define SITIO 64\n/CTL\n$GRAPHIC_PERCENT=64\n/PRO 0\n_ _ LET @64 1\n"},
        {"_voc_ words: first 10 characters, case ignored, number modulo 256",
         vocabulary + "/CON\n/0 NORTE 1\n/PRO 0\n_ _ SETEXIT _voc_norte 3\n NOUN2 _voc_LinternaRojaGrande\n",
         vocabulary + "/CON\n/0 NORTE 1\n/PRO 0\n_ _ SETEXIT 0 3\n NOUN2 44\n"},
        {"_voc_ folds case as the compiler does: accented capitals are other words",
         "/VOC\nLE\xd3N 30 NOUN\nle\xf3n 31 NOUN\ncami\xf1o 32 NOUN\n/PRO 0\n_ _ LET 1 _voc_le\xf3n\n LET 2 _voc_LE\xd3N\n"
         " LET 3 _voc_CAMI\xd1O\n",
         "/VOC\nLE\xd3N 30 NOUN\nle\xf3n 31 NOUN\ncami\xf1o 32 NOUN\n/PRO 0\n_ _ LET 1 31\n LET 2 30\n LET 3 32\n"},
        {"the quote escape keeps the rest of the word unchanged",
         "#define LAMP 5\n/PRO 0\n_ _ ISAT 3 '@38\n PRINT 'LAMP\n",
         ";#define LAMP 5\n/PRO 0\n_ _ ISAT 3 @38\n PRINT LAMP\n"},
        {"vocabulary entries may use symbols and run over lines",
         "#define N 7\n/VOC\nSUR\n N NOUN\n/PRO 0\n_ _ LET 1 _voc_SUR\n",
         ";#define N 7\n/VOC\nSUR\n 7 NOUN\n/PRO 0\n_ _ LET 1 7\n"},
        {"conditional blocks, nested, with #ifndef and #else",
         "#define A\n#ifdef A\nuno\n#ifndef A\ndos\n#else\ntres\n#endif\n#else\ncuatro\n#endif\n",
         ";#define A\n;#ifdef A\nuno\n;#ifndef A\n;dos\n;#else\ntres\n;#endif\n;#else\n;cuatro\n;#endif\n"},
        {"a dropped block ignores what it holds, directives included",
         "#ifdef NADA\n#define B 1\n#raro\n#picture 1 \"falta.png\"\n#endif\n/PRO 0\n_ _ LET B 1\n",
         ";#ifdef NADA\n;#define B 1\n;#raro\n;#picture 1 \"falta.png\"\n;#endif\n/PRO 0\n_ _ LET B 1\n"},
        {"line ends kept as they are, last line without one",
         "#define X 1\r\n/PRO 0\r\n_ _ LET X 2\r\n\r\n_ _ DONE",
         ";#define X 1\r\n/PRO 0\r\n_ _ LET 1 2\r\n\r\n_ _ DONE"},
        {"the same value twice is no conflict; a value ends at a comment",
         "#define X 1\n#define x 1 ; otra vez\n/PRO 0\n_ _ LET X 2\n",
         ";#define X 1\n;#define x 1 ; otra vez\n/PRO 0\n_ _ LET 1 2\n"},
    };
    expect_outputs(cases);
}

struct failure_case {
    const char* what;
    std::string input;
    int line;
    std::string reason;
};

TEST(PrexolText, ReportsTheFirstFailingLine) {
    const failure_case cases[] = {
        {"undefined _voc_ word", vocabulary + "/PRO 0\n_ _ LET 1 _voc_OESTE\n", 6,
         "la palabra \"OESTE\" de _voc_ no esta en el vocabulario"},
        {"symbol defined twice with other values", "#define X 1\n\n#define X 2\n", 3,
         "el simbolo \"X\" ya esta definido con otro valor"},
        {"#else without #ifdef", "uno\n#else\n", 2, "#else sin #ifdef"},
        {"#endif without #ifdef", "#ifdef A\n#endif\n#endif\n", 3, "#endif sin #ifdef"},
        {"#ifdef without #endif names the #ifdef", "#ifndef A\n#ifdef B\n#endif\nfin\n", 1,
         "#ifndef sin #endif"},
        {"two #else in one block", "#ifdef A\n#else\n#else\n#endif\n", 3, "#else repetido en el mismo #ifdef"},
        {"unknown directive", "/PRO 0\n#include \"x\"\n", 2, "directiva desconocida \"#include\""},
        {"resource file that does not exist", "#picture 1 \"no-existe.png\"\n", 1,
         "no existe el fichero de recurso \"no-existe.png\""},
        {"resource directive without its file", "#sound 2\n", 1, "se esperaba #sound NUMERO \"FICHERO\""},
        {"#define without a name", "#define\n", 1, "nombre de simbolo no valido en #define"},
        {"a directive inside the texts is still checked", "/STX\n/0\nHola.\n#raro\n", 4,
         "directiva desconocida \"#raro\""},
        {"an #ifdef left open inside the texts names its line", "/MTX\n/0\nHola.\n#ifdef A\nAdios.\n", 4,
         "#ifdef sin #endif"},
        {"game data without its author, named at its first line", "/VOC\n#headline \"H\"\n#title \"T\"\n", 2,
         "falta #author: los datos del juego llevan siempre titulo y autor"},
        {"a game datum given twice", "#title \"T\"\n#author \"A\"\n#TITLE \"U\"\n", 3,
         "#title ya se ha dado antes: cada dato va una sola vez"},
        {"a game datum is checked at its line", "#title \"T\"\n#author \"A\"\n#firstpublished \"ayer\"\n", 3,
         "#firstpublished no es una fecha como 2026 o 2026-12-21"},
        {"a game datum is quoted", "#author Yo\n", 1, "se esperaba el texto entre comillas en #author"},
    };
    for (const failure_case& test : cases) {
        prexol_result result = preprocess_source(test.input, fs::temp_directory_path());
        ASSERT_TRUE(result.failure) << test.what;
        EXPECT_EQ(result.failure->line, test.line) << test.what;
        EXPECT_EQ(result.failure->reason, test.reason) << test.what;
    }
}

// Inside a text the compiler keeps every body line but skips comments between the header and
// the first body line: whatever prexol comments out there goes up to just after the header.
TEST(PrexolText, ConditionalTextsLeaveOnlyTheChosenLinesInTheBody) {
    const output_case cases[] = {
        {"one text with two bodies, the first kept",
         "#define A 1\n/STX\n/0\n#ifdef A\nTomas _.\n#else\nCoges _.\n#endif\n\n/1\nFin.\n",
         ";#define A 1\n/STX\n/0\n;#ifdef A\n;#else\n;Coges _.\n;#endif\nTomas _.\n\n/1\nFin.\n"},
        {"the #else kept",
         "/STX\n/0\n#ifdef A\nTomas _.\n#else\nCoges _.\n#endif\n\n/1\nFin.\n",
         "/STX\n/0\n;#ifdef A\n;Tomas _.\n;#else\n;#endif\nCoges _.\n\n/1\nFin.\n"},
        {"whole texts chosen: the dropped header joins the text before as a comment",
         "/MTX\n/0\nUno.\n#ifdef A\n/1\nDos A.\n#else\n/1\nDos.\n#endif\n/2\nTres.\n/OTX\n",
         "/MTX\n/0\n;#ifdef A\n;/1\n;Dos A.\n;#else\nUno.\n/1\n;#endif\nDos.\n/2\nTres.\n/OTX\n"},
        {"a body line starting with a blank and a slash is no header; CR LF kept; last line without a break",
         "/LTX\r\n/0\r\n /1 es texto\r\n#ifndef A\r\nSin A.\r\n\r\n#endif",
         "/LTX\r\n/0\r\n;#ifndef A\r\n;#endif\r\n /1 es texto\r\nSin A.\r\n"},
        {"directives before the first text and after the texts stay where they are",
         "/STX\n#ifdef A\n#endif\n/0\nHola.\n/PRO 0\n#ifdef A\n#endif\n",
         "/STX\n;#ifdef A\n;#endif\n/0\nHola.\n/PRO 0\n;#ifdef A\n;#endif\n"},
    };
    expect_outputs(cases);
}

TEST(PrexolText, DirectivesBeforeTheFirstTextAreAllowed) {
    prexol_result result = preprocess_source("/MTX\n#define A 1\n/0\nHola A.\n/OTX\n", ".");
    ASSERT_FALSE(result.failure);
    EXPECT_EQ(result.text, "/MTX\n;#define A 1\n/0\nHola A.\n/OTX\n");
}

TEST(PrexolProgram, SuccessWritesSceWithTheSameLinesAndAQuietStatus) {
    temp_dir dir;
    std::string source = "; errores aparte\r\n#define X 1\r\n/PRO 0\r\n_ _ LET X 2\r\n";
    fs::path input = dir.write("error.TMP", source);
    std::ostringstream out;
    EXPECT_EQ(run_prexol({"prexol", input.string()}, out), 0);
    std::string status = status_line(out.str());
    EXPECT_EQ(status, "Preprocesado completado.");
    std::vector<std::string> lines = lines_of(out.str());
    EXPECT_EQ(lines.back(), "Fin del preprocesado.");
    std::string sce = read(dir.path / "error.sce");
    EXPECT_EQ(sce, "; errores aparte\r\n;#define X 1\r\n/PRO 0\r\n_ _ LET 1 2\r\n");
    EXPECT_FALSE(fs::exists(dir.path / "error.blc"));
}

// Unchanged stretches of a megabyte or more go to the file apart from the changed lines around them.
TEST(PrexolProgram, ALargeSourceKeepsItsChangedLinesInPlace) {
    temp_dir dir;
    std::string comments;
    while (comments.size() < (3u << 20) / 2) comments += "; X sin cambiar\r\n";
    std::string source =
        "#define X 1\r\n/PRO 0\r\n_ _ LET X 2\r\n" + comments + " LET X 3\r\n" + comments + " LET X 4";
    std::string expected =
        ";#define X 1\r\n/PRO 0\r\n_ _ LET 1 2\r\n" + comments + " LET 1 3\r\n" + comments + " LET 1 4";
    fs::path input = dir.write("grande.TMP", source);
    std::ostringstream out;
    ASSERT_EQ(run_prexol({"prexol", input.string()}, out), 0) << out.str();
    EXPECT_TRUE(read(dir.path / "grande.sce") == expected);
}

TEST(PrexolProgram, FailureWritesNoSceAndPutsTheLineFirstInTheStatus) {
    temp_dir dir;
    fs::path input = dir.write("juego.TMP", "uno\r\ndos\r\n#endif\r\n");
    std::ostringstream out;
    EXPECT_EQ(run_prexol({"prexol", input.string()}, out), 1);
    EXPECT_EQ(status_line(out.str()), "3, ERROR: #endif sin #ifdef");
    EXPECT_FALSE(fs::exists(dir.path / "juego.sce"));
}

TEST(PrexolProgram, AnOpenIfdefIsReportedAtItsLineAfterReadingEveryLine) {
    temp_dir dir;
    fs::path input = dir.write("juego.TMP", "/VOC\r\n#ifdef A\r\nuno\r\ndos\r\n");
    std::ostringstream out;
    EXPECT_EQ(run_prexol({"prexol", input.string()}, out), 1);
    std::vector<std::string> lines = lines_of(out.str());
    EXPECT_EQ(status_line(out.str()), "2, ERROR: #ifdef sin #endif");
    EXPECT_EQ(lines[lines.size() - 6], "Lineas: 4");
}

TEST(PrexolProgram, CommandLineFailuresKeepTheNineSummaryLines) {
    temp_dir dir;
    fs::path sce = dir.write("juego.sce", "/VOC\n");
    const std::vector<std::vector<std::string>> command_lines = {
        {"prexol"}, {"prexol", (dir.path / "no-existe.TMP").string()}, {"prexol", sce.string()}};
    for (const auto& args : command_lines) {
        std::ostringstream out;
        EXPECT_EQ(run_prexol(args, out), 1);
        EXPECT_EQ(status_line(out.str()).rfind("0, ERROR: ", 0), 0u) << out.str();
    }
    EXPECT_EQ(read(sce), "/VOC\n");
}

// A named output lets a document that is itself NAME.sce be preprocessed without ever being
// written; the control file keeps the document's name, and the input is never the output.
TEST(PrexolProgram, ANamedOutputLeavesTheInputAndKeepsTheControlFileName) {
    temp_dir dir;
    dir.write("mapa.png", png_bytes);
    std::string source = "#define X 1\r\n#picture 3 \"mapa.png\"\r\n/VOC\r\n";
    fs::path input = dir.write("juego.sce", source);
    std::ostringstream out;
    ASSERT_EQ(run_prexol({"prexol", input.string(), (dir.path / "juego-preprocesado.sce").string()}, out), 0) << out.str();
    EXPECT_EQ(read(input), source);
    EXPECT_EQ(read(dir.path / "juego-preprocesado.sce"), ";#define X 1\r\n;#picture 3 \"mapa.png\"\r\n/VOC\r\n");
    EXPECT_EQ(read(dir.path / "juego.blc"), "; generado por prexol\nExec 0 GLUL juego.ulx\nPict 3 PNG mapa.png\n");

    std::ostringstream refused;
    EXPECT_EQ(run_prexol({"prexol", input.string(), input.string()}, refused), 1);
    EXPECT_NE(status_line(refused.str()).find("es el propio fichero de entrada, que se perderia"), std::string::npos)
        << refused.str();
    EXPECT_EQ(read(input), source);
}

TEST(PrexolProgram, ResourcesGiveAControlFileForThePacker) {
    temp_dir dir;
    dir.write("mapa 1.png", png_bytes);
    fs::path input = dir.write("aventura.TMP", "#picture 3 \"mapa 1.png\"\r\n#picture 3 \"mapa 1.png\"\r\n/VOC\r\n");
    std::ostringstream out;
    ASSERT_EQ(run_prexol({"prexol", input.string()}, out), 0) << out.str();
    EXPECT_EQ(read(dir.path / "aventura.blc"),
              "; generado por prexol\nExec 0 GLUL aventura.ulx\nPict 3 PNG \"mapa 1.png\"\n");
}

// The game's data needs the packer even without resources: its Meta lines are UTF-8 in the
// record's order, whatever the source's order, quotes doubled; a dropped block's are left out.
TEST(PrexolProgram, GameDataGivesAControlFileInUtf8) {
    temp_dir dir;
    const std::string source =
        "#description \"Una noche \"\"negra\"\" \" ; primera parte\r\n"
        "#ifdef DEMO\r\n#title \"Demo\"\r\n#endif\r\n"
        "#title \"El faro & la mar\"\r\n"
        "#author \"Mar\xed" "a Pe\xf1" "a\"\r\n"
        "#description \"en la costa.\"\r\n"
        "/VOC\r\n";
    fs::path input = dir.write("aventura.TMP", source);
    std::ostringstream out;
    ASSERT_EQ(run_prexol({"prexol", input.string()}, out), 0) << out.str();
    EXPECT_EQ(read(dir.path / "aventura.blc"),
              "; generado por prexol\nExec 0 GLUL aventura.ulx\n"
              "Meta title \"El faro & la mar\"\n"
              "Meta author \"Mar\xc3\xad" "a Pe\xc3\xb1" "a\"\n"
              "Meta description \"Una noche \"\"negra\"\" en la costa.\"\n");
    EXPECT_EQ(lines_of(read(dir.path / "aventura.sce")).size(), lines_of(source).size());
}

TEST(PrexolProgram, AResourceOfTheWrongKindIsAFailure) {
    temp_dir dir;
    dir.write("musica.ogg", png_bytes);
    fs::path input = dir.write("aventura.TMP", "/VOC\r\n#sound 1 musica.ogg\r\n");
    std::ostringstream out;
    EXPECT_EQ(run_prexol({"prexol", input.string()}, out), 1);
    EXPECT_EQ(status_line(out.str()), "2, ERROR: el fichero \"musica.ogg\" no es un sonido Ogg Vorbis, AIFF o MOD");
    EXPECT_FALSE(fs::exists(dir.path / "aventura.blc"));
}

TEST(PrexolProgram, WithoutResourcesAnExistingControlFileStays) {
    temp_dir dir;
    dir.write("aventura.blc", "Exec 0 GLUL mio.ulx\n");
    fs::path input = dir.write("aventura.TMP", "/VOC\r\n");
    std::ostringstream out;
    ASSERT_EQ(run_prexol({"prexol", input.string()}, out), 0);
    EXPECT_EQ(read(dir.path / "aventura.blc"), "Exec 0 GLUL mio.ulx\n");
}

TEST(PrexolProgram, AnAuthorsOwnControlFileIsNeverOverwritten) {
    temp_dir dir;
    dir.write("mapa.png", png_bytes);
    fs::path input = dir.write("aventura.TMP", "/VOC\r\n#picture 1 \"mapa.png\"\r\n");
    dir.write("aventura.blc", "Exec 0 GLUL mio.ulx\n");
    std::ostringstream out;
    EXPECT_EQ(run_prexol({"prexol", input.string()}, out), 1);
    EXPECT_EQ(status_line(out.str()).rfind("2, ERROR: ya existe el fichero de control ", 0), 0u) << out.str();
    EXPECT_EQ(read(dir.path / "aventura.blc"), "Exec 0 GLUL mio.ulx\n");
    EXPECT_FALSE(fs::exists(dir.path / "aventura.sce"));

    fs::path with_data = dir.write("datos.TMP", "/VOC\r\n#title \"T\"\r\n#author \"A\"\r\n");
    dir.write("datos.blc", "Exec 0 GLUL mio.ulx\n");
    std::ostringstream data;
    EXPECT_EQ(run_prexol({"prexol", with_data.string()}, data), 1);
    EXPECT_EQ(status_line(data.str()), "2, ERROR: ya existe el fichero de control " + (dir.path / "datos.blc").string() +
                                           ", escrito a mano: borralo o pon los datos del juego en el como lineas Meta");
    EXPECT_EQ(read(dir.path / "datos.blc"), "Exec 0 GLUL mio.ulx\n");

    dir.write("aventura.blc", "; generado por prexol\nExec 0 GLUL aventura.ulx\nPict 9 PNG viejo.png\n");
    std::ostringstream again;
    ASSERT_EQ(run_prexol({"prexol", input.string()}, again), 0) << again.str();
    EXPECT_EQ(read(dir.path / "aventura.blc"), "; generado por prexol\nExec 0 GLUL aventura.ulx\nPict 1 PNG mapa.png\n");
}

// An output that reaches the input under another name would replace the author's source.
TEST(PrexolProgram, AnOutputThatIsTheInputIsRefusedAndTheInputKept) {
    temp_dir dir;
    dir.write("mapa.png", png_bytes);
    const std::string source = "; generado por prexol\r\n/VOC\r\n#picture 1 \"mapa.png\"\r\n";
    fs::path named_like_control = dir.write("aventura.blc", source);
    fs::path linked = dir.write("otra.TMP", source);
    fs::create_symlink(linked, dir.path / "otra.sce");
    for (const fs::path& input : {named_like_control, linked}) {
        std::ostringstream out;
        EXPECT_EQ(run_prexol({"prexol", input.string()}, out), 1);
        EXPECT_NE(status_line(out.str()).find("es el propio fichero de entrada, que se perderia"), std::string::npos)
            << out.str();
        EXPECT_EQ(read(input), source);
    }
    EXPECT_FALSE(fs::exists(dir.path / "aventura.sce"));
}

// The author learns why: a missing source, an output nobody may write.
TEST(PrexolProgram, AFileThatCannotBeReadOrWrittenIsNamedWithTheReason) {
    temp_dir dir;
    fs::path input = dir.write("aventura.TMP", "/VOC\r\n");
    fs::path sce = dir.write("aventura.sce", "viejo");
    fs::permissions(sce, fs::perms::owner_read);
    const std::pair<fs::path, std::string> cases[] = {
        {dir.path / "falta.TMP", "0, ERROR: no se puede leer el fichero de entrada (No such file or directory)"},
        {input, "0, ERROR: no se puede escribir el fichero de salida " + sce.string() + " (Permission denied)"},
    };
    for (const auto& [source, status] : cases) {
        std::ostringstream out;
        EXPECT_EQ(run_prexol({"prexol", source.string()}, out), 1);
        EXPECT_EQ(status_line(out.str()), status);
    }
    EXPECT_EQ(read(sce), "viejo");
}

TEST(PrexolProgram, AByteOrderMarkIsNoTextOfTheSource) {
    temp_dir dir;
    for (const std::string& body : {std::string("/VOC\r\nL\xC3\xA1mpara\r\n"), std::string("/VOC\r\nL\xE1mpara\r\n")}) {
        fs::path input = dir.write("aventura.TMP", "\xEF\xBB\xBF" + body);
        std::ostringstream out;
        ASSERT_EQ(run_prexol({"prexol", input.string()}, out), 0) << out.str();
        EXPECT_EQ(read(dir.path / "aventura.sce"), "/VOC\r\nL\xE1mpara\r\n");
    }
}

TEST(PrexolProgram, AUtf8SourceIsConvertedAndAWindows1252OneIsLeftAlone) {
    temp_dir dir;
    const struct {
        const char* what;
        std::string source;
        std::string sce;
    } cases[] = {
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF/MTX\n/0\nCami\xC3\xB3n \xE2\x82\xAC\n", "/MTX\n/0\nCami\xF3n \x80\n"},
        {"Windows-1252", "/MTX\n/0\nCami\xF3n \x80\x81\n", "/MTX\n/0\nCami\xF3n \x80\x81\n"},
    };
    for (const auto& c : cases) {
        fs::path input = dir.write("juego.TMP", c.source);
        std::ostringstream out;
        ASSERT_EQ(run_prexol({"prexol", input.string()}, out), 0) << c.what << out.str();
        EXPECT_EQ(read(dir.path / "juego.sce"), c.sce) << c.what;
    }
}

TEST(PrexolProgram, AUtf8SourceWithCharactersWindows1252CannotHoldNamesEachAndWritesNothing) {
    temp_dir dir;
    fs::path input = dir.write("juego.TMP", "/MTX\n/0\nUn mu\xC3\xB1\x65\x63o \xE2\x98\x83\n/1\n\xF0\x9F\x98\x80\n");
    std::ostringstream out;
    EXPECT_EQ(run_prexol({"prexol", input.string()}, out), 1);
    std::vector<std::string> lines = lines_of(out.str());
    EXPECT_EQ(lines[0], "Caracter sin equivalente en Windows-1252: U+2603 en la linea 3");
    EXPECT_EQ(lines[1], "Caracter sin equivalente en Windows-1252: U+1F600 en la linea 5");
    EXPECT_EQ(status_line(out.str()),
              "3, ERROR: el fichero de entrada esta en UTF-8 y tiene caracteres que Windows-1252 no puede guardar");
    EXPECT_FALSE(fs::exists(dir.path / "juego.sce"));
}
