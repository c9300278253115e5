// The checker against one small game: each case puts the lines that show a mistake into the
// game's slots and must be reported with its code at the line marked "; <-"; the same game with
// the mistake mended must check clean.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>

#include <unistd.h>
#include <sstream>

#include "brx/files.h"
#include "checker.h"
#include "prexol.h"

namespace {

using namespace std::string_literals;
using slots = std::map<std::string, std::string>;

// The starter library as the checker meets it: preprocessed, since its dialect texts are choices
// for the preprocessor.
std::optional<std::string> preprocessed_library() {
    std::string dir = testing::TempDir() + "/brxrevisa-init-" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    auto library = read_whole_file(BRX_STARTER_LIBRARY);
    if (!library || !replace_file(dir + "/init.TMP", *library)) return std::nullopt;
    std::ostringstream out;
    if (run_prexol({"prexol", dir + "/init.TMP"}, out) != 0) return std::nullopt;
    return read_whole_file(dir + "/init.sce");
}

struct built_game {
    std::string source;
    int marked_line = 0;
};

// The base game with each "; @SLOT" line replaced by the case's lines; a line ending in "; <-"
// is the one the finding must name (the mark itself is dropped).
built_game build(const slots& fill) {
    auto base = read_whole_file(BRX_CHECKER_FIXTURES "/base.sce");
    EXPECT_TRUE(base);
    built_game game;
    std::istringstream lines(*base);
    std::string line;
    auto add = [&](std::string text) {
        int number = 1 + static_cast<int>(std::count(game.source.begin(), game.source.end(), '\n'));
        auto mark = text.find(" ; <-");
        if (mark != std::string::npos) {
            text.erase(mark);
            game.marked_line = number;
        }
        game.source += text + "\n";
    };
    while (std::getline(lines, line)) {
        auto slot = line.starts_with(";@") ? fill.find(line.substr(2)) : fill.end();
        if (slot == fill.end()) {
            add(line);
            continue;
        }
        std::istringstream snippet(slot->second);
        for (std::string piece; std::getline(snippet, piece);) add(piece);
    }
    return game;
}

std::string shown(const check_result& result) {
    std::string text = result.compiler_line;
    for (const finding& f : result.findings) text += finding_line("juego.sce", f) + "\n";
    return text;
}

struct mistake {
    const char* code;
    severity level;
    slots wrong;
    slots right;
};

const mistake mistakes[] = {
    {"R201", severity::error, {{"VOC", "FAROLA     256 NOUN ; <-"}}, {{"VOC", "FAROLA      52 NOUN"}}},
    {"R202", severity::error, {{"CON", "NORTE 200 ; <-"}}, {{"CON", "NORTE 0"}}},
    {"R203", severity::error,
     {{"OTX", "/1\nuna llave"}, {"OBJ", "/1 200 1 _ _ ; <-"}},
     // Location 2 is no place, but it holds what is inside the box, object 2.
     {{"OTX", "/1\nuna llave\n/2\nuna caja"}, {"OBJ", "/1 2 1 _ _\n/2 0 1 _ _ 00100000000000000000000000000000"}}},
    {"R204", severity::error, {{"OTX", "/1 ; <-\nuna llave"}}, {{"OTX", "/1\nuna llave"}, {"OBJ", "/1 1 1 _ _"}}},
    {"R205", severity::error,
     {{"PRO0", "MIRAR _\n PROCESS 40 ; <-\n DONE"}},
     {{"PRO0", "MIRAR _\n PROCESS 3\n DONE"}, {"PROS", "/PRO 3\n_ _\n WRITELN \"Hola.\""}}},
    {"R206", severity::error,
     {{"MTX", "/4\nUno."}, {"PRO0", "MIRAR _\n MES 4\n MES 3 ; <-\n DONE"}},
     {{"MTX", "/4\nUno."}, {"PRO0", "MIRAR _\n MES 4\n DONE"}}},
    {"R207", severity::error, {{"PRO0", "MIRAR _\n SYSMESS 30 ; <-\n DONE"}}, {{"PRO0", "MIRAR _\n SYSMESS 60\n DONE"}}},
    {"R208", severity::error,
     {{"PRO0", "MIRAR _\n MES 1\n DONE"}, {"MTX", "/1\nHola,\0 mundo. ; <-"s}},
     {{"MTX", "/1\nHola,"}, {"PRO0", "MIRAR _\n MES 1\n DONE"}}},
    {"R209", severity::error, {{"PRO0", "MIRAR _\n NOUN2 300 ; <-\n MES 0\n DONE"}},
     {{"PRO0", "MIRAR _\n NOUN2 LAMPARA\n MES 0\n DONE"}}},
    {"R120", severity::warning,
     {{"MTX", "/1\nUna campana\x07 suena. ; <-"}, {"PRO0", "MIRAR _\n MES 1\n DONE"}},
     {{"MTX", "/1\nUna campana suena."}, {"PRO0", "MIRAR _\n MES 1\n DONE"}}},
    {"R121", severity::warning,
     {{"MTX", "/1\nUn signo \x81 raro. ; <-"}, {"PRO0", "MIRAR _\n MES 1\n DONE"}},
     {{"MTX", "/1\nUn signo \xbf raro."}, {"PRO0", "MIRAR _\n MES 1\n DONE"}}},
    {"R122", severity::warning,
     {{"MTX", "/1\nUna canci\xc3\xb3n. ; <-"}, {"PRO0", "MIRAR _\n MES 1\n DONE"}},
     {{"MTX", "/1\nUna canci\xf3n."}, {"PRO0", "MIRAR _\n MES 1\n DONE"}}},
    {"R101", severity::warning, {{"LTX", "/2 ; <-\nEl sotano."}}, {{"LTX", "/2\nEl sotano."}, {"CON", "NORTE 2"}}},
    {"R102", severity::warning, {{"MTX", "/1 ; <-\nNadie me lee."}},
     {{"MTX", "/1\nAlguien me lee."}, {"PRO0", "MIRAR _\n MESSAGE 1\n DONE"}}},
    {"R103", severity::warning,
     {{"OTX", "/1\nuna llave"}, {"OBJ", "/1 _ 1 _ _ ; <-"}},
     {{"OTX", "/1\nuna llave"}, {"OBJ", "/1 _ 1 _ _"}, {"PRO0", "MIRAR _\n CREATE 1\n DONE"}}},
    {"R104", severity::warning, {{"PROS", "/PRO 3 ; <-\n_ _\n WRITELN \"Nadie.\""}},
     {{"PROS", "/PRO 3\n_ _\n WRITELN \"Alguien.\""}, {"PRO0", "MIRAR _\n PROCESS 3\n DONE"}}},
    {"R105", severity::warning, {{"PRO0", "MIRAR _\n NOTZERO 12 ; <-\n MES 0\n DONE"}},
     {{"PRO0", "MIRAR _\n NOTZERO 12\n MES 0\n DONE\nMIRAR _\n LET 12 1\n DONE"}}},
    {"R106", severity::warning, {{"PRO0", "MIRAR _\n DONE\n MES 0 ; <-"}}, {{"PRO0", "MIRAR _\n MES 0\n DONE"}}},
    {"R107", severity::warning,
     {{"PRO0", "MIRAR LAMPARA\n MES 0\n DONE\nMIRAR LAMPARA ; <-\n WRITELN \"Nunca.\"\n DONE"}},
     {{"PRO0", "MIRAR LAMPARA\n PRESENT 0\n MES 0\n DONE\nMIRAR LAMPARA\n WRITELN \"A veces.\"\n DONE"}}},
    // The locked door written where a newcomer writes it: after the general answer to directions.
    {"R108", severity::warning, {{"END0", "N _ ; <-\n AT 1\n ZERO 11\n MES 0\n DONE"}},
     {{"PRO0", "N _\n AT 1\n ZERO 11\n MES 0\n DONE"}}},
    {"R111", severity::warning, {{"CON", "/2\nSUR 0 ; <-"}},
     {{"CON", "NORTE 2\n/2\nSUR 0"}, {"LTX", "/2\nEl sotano."}}},
    // An entry between them that may change the words' flags (here: the noun becomes the verb)
    // lets the door's answer run after all.
    {"R108", severity::warning, {{"END0", "N _ ; <-\n AT 1\n ZERO 11\n MES 0\n DONE"}},
     {{"END0", "_ _\n COPYFF 34 33\nN _\n AT 1\n ZERO 11\n MES 0\n DONE"}}},
    // A general answer for the verb, earlier in /PRO 0, takes the order first too.
    {"R108", severity::warning,
     {{"PRO0", "MIRAR _\n MES 0\n DONE"}, {"END0", "MIRAR LAMPARA ; <-\n WRITELN \"Nunca.\"\n DONE"}},
     {{"PRO0", "MIRAR LAMPARA\n WRITELN \"Ahora.\"\n DONE\nMIRAR _\n MES 0\n DONE"}}},
    {"R110", severity::warning, {{"CON", "SUR 1 ; <-"}}, {{"CON", "NORTE 0"}}},
};

void PrintTo(const mistake& m, std::ostream* out) {
    *out << m.code;
}

class Mistake : public testing::TestWithParam<mistake> {};

TEST_P(Mistake, IsFoundAtItsLineAndTheMendedGameIsClean) {
    const mistake& m = GetParam();
    built_game wrong = build(m.wrong);
    ASSERT_GT(wrong.marked_line, 0);
    check_result found = check_game(wrong.source, "juego.sce", {});
    ASSERT_TRUE(found.read) << found.compiler_line;
    auto hit = std::find_if(found.findings.begin(), found.findings.end(), [&](const finding& f) {
        return f.code == m.code && f.line == wrong.marked_line;
    });
    ASSERT_NE(hit, found.findings.end()) << "esperado " << m.code << " en la línea " << wrong.marked_line
                                         << "\n" << shown(found);
    EXPECT_EQ(hit->level, m.level);
    EXPECT_FALSE(hit->text.empty());

    check_result mended = check_game(build(m.right).source, "juego.sce", {});
    ASSERT_TRUE(mended.read) << mended.compiler_line;
    EXPECT_TRUE(mended.findings.empty()) << shown(mended);
}

INSTANTIATE_TEST_SUITE_P(Checker, Mistake, testing::ValuesIn(mistakes),
                         [](const auto& info) { return std::string(info.param.code) + "_" + std::to_string(info.index); });

TEST(Checker, NamesTheWrappedWordItCollidesWith) {
    check_result found = check_game(build({{"VOC", "FAROLA     256 NOUN"}}).source, "juego.sce", {});
    ASSERT_EQ(found.findings.size(), 1u) << shown(found);
    EXPECT_NE(found.findings[0].text.find("se guarda como 0, el número de NORTE"), std::string::npos)
        << found.findings[0].text;
}

// The starter library alone, and an author's answer added at the end of its response table, where
// the library's own general answers end the turn first; the line is found, not fixed.
TEST(Checker, StarterLibraryIsCleanAndItsEndOfResponsesIsNamed) {
    auto library = preprocessed_library();
    ASSERT_TRUE(library);
    check_result alone = check_game(*library, "init.lib", {});
    ASSERT_TRUE(alone.read) << alone.compiler_line;
    EXPECT_TRUE(alone.findings.empty()) << shown(alone);

    auto end_of_responses = library->find("\n/PRO 1");
    ASSERT_NE(end_of_responses, std::string::npos);
    std::string added = "\nN _\r\n AT 0\r\n WRITELN \"La puerta esta cerrada.\"\r\n DONE";
    std::string game = library->substr(0, end_of_responses) + added + library->substr(end_of_responses);
    int line = 2 + static_cast<int>(std::count(library->begin(), library->begin() + end_of_responses, '\n'));
    check_result found = check_game(game, "juego.sce", {});
    ASSERT_TRUE(found.read) << found.compiler_line;
    ASSERT_EQ(found.findings.size(), 1u) << shown(found);
    EXPECT_EQ(found.findings[0].code, "R108");
    EXPECT_EQ(found.findings[0].line, line);
    EXPECT_NE(found.findings[0].text.find("/PRO 0"), std::string::npos);
}

// An author's answer above the library's responses replaces the library's for that order, as the
// library invites: the library's own, never reached, is no finding.
TEST(Checker, AnAnswerThatReplacesTheLibrarysIsNoFinding) {
    auto library = preprocessed_library();
    ASSERT_TRUE(library);
    auto marker = library->find("; --- Respuestas de la librer");
    ASSERT_NE(marker, std::string::npos);
    std::string game = *library;
    game.insert(marker, "BAILAR _\r\n WRITELN \"Bailas.\"\r\n DONE\r\n");
    check_result found = check_game(game, "juego.sce", {});
    ASSERT_TRUE(found.read) << found.compiler_line;
    EXPECT_TRUE(found.findings.empty()) << shown(found);
}

// The library handles objects through flags (GET @50 ...), which bring none into play: an object
// of the author's that never appears is still found.
TEST(Checker, AnObjectNeverBroughtIntoPlayIsFoundInTheStarterLibrary) {
    auto library = preprocessed_library();
    ASSERT_TRUE(library);
    std::string game = *library;
    auto insert_after = [&](const std::string& header, const std::string& lines) {
        auto at = game.find("\n" + header + "\r\n");
        ASSERT_NE(at, std::string::npos) << header;
        game.insert(at + header.size() + 3, lines);
    };
    insert_after("/OTX", "/0\r\nuna llave\r\n");
    insert_after("/OBJ", "/0 _ 1 _ _\r\n");
    auto object_at = game.find("\n/0 _ 1 _ _");
    int line = 2 + static_cast<int>(std::count(game.begin(), game.begin() + object_at, '\n'));
    check_result found = check_game(game, "juego.sce", {});
    ASSERT_TRUE(found.read) << found.compiler_line;
    ASSERT_EQ(found.findings.size(), 1u) << shown(found);
    EXPECT_EQ(found.findings[0].code, "R103");
    EXPECT_EQ(found.findings[0].line, line);
}

// A condact of the author's own plug-in is unknown without the library, and known with it.
TEST(Checker, AnAuthorsPlugInIsReadFromTheLibrary) {
    std::string library = testing::TempDir() + "/brxrevisa-biblioteca";
    std::filesystem::create_directories(library + "/bxl");
    ASSERT_TRUE(replace_file(library + "/bxl/mio.plu", ";CND MIO a 1 0 0 0\n"));
    std::string game = build({{"PRO0", "MIRAR _\n MIO 20\n DONE"}}).source;
    EXPECT_FALSE(check_game(game, "juego.sce", {}).read);
    check_result found = check_game_in_library(game, "juego.sce", library);
    ASSERT_TRUE(found.read) << found.compiler_line;
    EXPECT_TRUE(found.findings.empty()) << shown(found);
}

struct command_case {
    const char* name;
    std::string source;  // empty: no file
    std::vector<std::string> options;
    int status;
    std::string last_line;
};

TEST(Checker, CommandLineStatusAndSummary) {
    std::string dir = testing::TempDir() + "/brxrevisa";
    std::filesystem::create_directories(dir);
    const command_case cases[] = {
        {"clean", build({}).source, {}, 0, "Revisión de " + dir + "/clean.sce: 0 errores, 0 avisos."},
        {"warning", build({{"MTX", "/1\nSolo."}}).source, {}, 0, "Revisión de " + dir + "/warning.sce: 0 errores, 1 aviso."},
        {"strict", build({{"MTX", "/1\nSolo."}}).source, {"--estricto"}, 1, "Revisión de " + dir + "/strict.sce: 0 errores, 1 aviso."},
        {"error", build({{"CON", "NORTE 200"}}).source, {}, 1, "Revisión de " + dir + "/error.sce: 1 error, 0 avisos."},
        {"refused", "/VOC\nNORTE 0 NOUN\nNORTE 1 NOUN\n", {}, 2,
         "brxrevisa: el compilador no acepta la fuente; corrige ese error y revisa de nuevo."},
        {"missing", "", {}, 2, ""},
    };
    for (const command_case& c : cases) {
        std::string path = dir + "/" + c.name + ".sce";
        std::filesystem::remove(path);
        if (!c.source.empty()) {
            ASSERT_TRUE(replace_file(path, c.source));
        }
        std::vector<std::string> args{"brxrevisa"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(path);
        std::ostringstream out;
        EXPECT_EQ(run_brxrevisa(args, out), c.status) << c.name << "\n" << out.str();
        std::string text = out.str();
        if (!c.last_line.empty()) {
            EXPECT_TRUE(text.ends_with(c.last_line + "\n")) << c.name << "\n" << text;
        }
        if (std::string(c.name) == "error") {
            EXPECT_TRUE(text.starts_with(path + ":37:R202: error: la salida NORTE de la localidad 1")) << text;
        }
        if (std::string(c.name) == "refused") {
            EXPECT_TRUE(text.starts_with(path + ":3:V010: Error de vocabulario")) << text;
        }
    }
    std::ostringstream out;
    EXPECT_EQ(run_brxrevisa({"brxrevisa"}, out), 2);
    EXPECT_NE(out.str().find("falta la fuente"), std::string::npos);
}

}  // namespace
