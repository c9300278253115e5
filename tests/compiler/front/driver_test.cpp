/*
 * Runs the compiler driver from its arguments to its exit status and compares the printed text,
 * often whole, so a changed or reordered line fails here. Most tests call the driver in process
 * through compilation, which gives them a temporary directory and a library folder without
 * plug-ins. The order they fix is banner, library directory, opening of the source, progress lines
 * of the parse, then the outputs. A failure is recognised by status -1 and by where the text
 * stops. One test starts the built program through a pipe, which is what the wait macros are
 * needed for.
 */
#include <sys/wait.h>

#include <cstdio>

#include "front_test.h"

namespace {

using front_test::compilation;
using front_test::fs::path;
using front_test::write_file;

const std::string banner = "=== Compilador de Brelandix v1.1.1 ===\n\n";
// File name and line are both empty here, hence the two colons at the start, even when a name was
// given but could not be read.
const std::string g010 = "::G010: Error general: comando no valido, falta el fichero de entrada.\n";
const std::string progress =
    "Analizando /CTL...\nAnalizando /VOC...\nAnalizando /STX...\nAnalizando /MTX...\n"
    "Analizando /OTX...\nAnalizando /LTX...\nAnalizando /CON...\nAnalizando /OBJ...\n"
    "Analizando /PRO...\n";

std::string directory_line(const std::string& dir) {
    return "Directorio BXL  en " + dir + "\n";
}

TEST(driver, no_argument_prints_only_g010) {
    compilation c;
    auto result = c.run({"brxc"});
    EXPECT_EQ(result.status, -1);
    EXPECT_EQ(result.out, g010);
    // An argument list without even a program name takes the same path, so the driver must not
    // read the first argument before checking the count.
    EXPECT_EQ(c.run({}).out, g010);
}

TEST(driver, unreadable_source_is_g010_after_the_plugin_lines) {
    compilation c;
    std::string expected = banner + directory_line(c.library.string()) + "\n" + g010;
    // The second name is an existing directory: it is there but cannot be read as a source, and
    // must give the same error as a missing file.
    for (const std::string& name : {c.path_of("no-existe.sce"), c.dir.path.string()}) {
        auto result = c.run({"brxc", name});
        EXPECT_EQ(result.status, -1) << name;
        EXPECT_EQ(result.out, expected) << name;
        EXPECT_EQ(result.err, "");
    }
}

TEST(driver, successful_run_prints_every_progress_line) {
    compilation c;
    std::string source = front_test::whole_source({});
    write_file(c.dir.path / "juego.sce", source);
    // The third argument has no effect on the status or the output.
    auto result = c.run({"brxc", c.path_of("juego.sce"), "ignorado"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, banner + directory_line(c.library.string()) + "\n" + progress +
                              "Analisis completado.\n");
}

TEST(driver, empty_source_fails_at_line_0_after_two_progress_lines) {
    compilation c;
    auto result = c.source("");
    EXPECT_EQ(result.status, -1);
    EXPECT_EQ(result.out, banner + directory_line(c.library.string()) +
                              "\nAnalizando /CTL...\nAnalizando /VOC...\n" + c.path_of("juego.sce") +
                              ":0:L020: Error sintactico: se esperaba /voc.\n");
}

// A source saved as UTF-8 compiles with one warning naming the first line with an accented
// letter; a Windows-1252 one prints what it always did.
TEST(driver, a_utf8_source_gets_one_warning_and_compiles_on) {
    const struct {
        const char* otx;
        std::string warning;
    } cases[] = {
        {"/0\nUna l\xC3\xA1mpara.\n", ":15:A010: Aviso: el fichero esta en UTF-8 y el juego mostrara mal sus letras "
                                       "acentuadas; guardalo en Windows-1252.\n"},
        {"/0\nUna l\xE1mpara.\n", ""},
    };
    for (const auto& c : cases) {
        front_test::source_parts parts;
        parts.stx = "/0\nHola.\n/60\nFin.\n";
        parts.otx = c.otx;
        compilation c_run;
        auto result = c_run.source(front_test::whole_source(parts));
        EXPECT_EQ(result.status, 0) << result.out;
        std::string warning = c.warning.empty() ? "" : c_run.path_of("juego.sce") + c.warning;
        // The warning stands before the first progress line, so the encoding is checked before the
        // parse begins.
        EXPECT_EQ(result.out, banner + directory_line(c_run.library.string()) + "\n" + warning + progress +
                                  "Analisis completado.\n");
    }
}

// A byte order mark is no text: the source compiles as it would without one.
TEST(driver, a_byte_order_mark_before_the_source_is_skipped) {
    front_test::source_parts parts;
    parts.stx = "/0\nHola.\n/60\nFin.\n";
    // Two compilations, because each has its own directory and the second would otherwise
    // overwrite the listing of the first.
    compilation plain, marked;
    auto expected = plain.source(front_test::whole_source(parts));
    auto result = marked.source("\xEF\xBB\xBF" + front_test::whole_source(parts));
    EXPECT_EQ(result.status, 0);
    // The two outputs may differ only in the temporary directory, so its one occurrence, in the
    // library line, is swapped before comparing. Equality also shows that the mark alone does not
    // bring the UTF-8 warning.
    EXPECT_EQ(result.out, expected.out.replace(expected.out.find(plain.dir.path.string()), plain.dir.path.string().size(),
                                               marked.dir.path.string()));
    EXPECT_EQ(front_test::read_file(marked.dir.path / "juego.ula"), front_test::read_file(plain.dir.path / "juego.ula"));
}

TEST(driver, front_end_failure_writes_no_listing) {
    compilation c;
    auto result = c.source("/VOC\n/STX\n");
    EXPECT_EQ(result.status, -1);
    EXPECT_FALSE(front_test::fs::exists(c.dir.path / "juego.ula"));
}

// A source named like an output, or a link to one, would become that output: it is refused and
// nothing at all is written.
TEST(driver, a_source_named_like_an_output_is_kept_and_nothing_is_written) {
    front_test::source_parts parts;
    parts.stx = "/0\nHola.\n/60\nFin.\n";
    const std::string text = front_test::whole_source(parts);
    // Outputs take the source name without its last extension, so juego.TXT.ula would yield
    // juego.TXT.ula again as its listing.
    for (const char* name : {"juego.txt", "juego.cfg", "juego.ula", "juego.TXT.ula"}) {
        SCOPED_TRACE(name);
        compilation c;
        auto result = c.source(text, name);
        EXPECT_EQ(result.status, -1);
        // The path appears twice, as the place of the error and as the output in conflict. The
        // literal is split after \xED because the next letter, a, is a hexadecimal digit.
        EXPECT_EQ(front_test::last_line(result.out),
                  c.path_of(name) + ":0:G077: Error general: el fichero de salida " + c.path_of(name) +
                      " es el propio fichero de entrada, que se perder\xED" "a; cambia la extensi\xF3n del fuente.\n");
        EXPECT_EQ(front_test::read_file(c.dir.path / name), text);
        EXPECT_EQ(std::distance(front_test::fs::directory_iterator(c.dir.path), front_test::fs::directory_iterator()), 2)
            << "only the library folder and the source";
    }
    compilation linked;  // juego.txt is a link to the source: the spelling file would be written through it
    front_test::write_file(linked.dir.path / "juego.sce", text);
    // Here the two names differ, so comparing the paths as text would not find the clash.
    front_test::fs::create_symlink(linked.dir.path / "juego.sce", linked.dir.path / "juego.txt");
    EXPECT_EQ(linked.run({"brxc", linked.path_of("juego.sce")}).status, -1);
    EXPECT_EQ(front_test::read_file(linked.dir.path / "juego.sce"), text);
    EXPECT_FALSE(front_test::fs::exists(linked.dir.path / "juego.ula"));
}

TEST(driver, invalid_setting_name_ends_the_run_silently_after_the_parse) {
    front_test::source_parts parts;
    // The parser stores the name without judging it, so the parse completes. The refusal comes
    // from the writing step, which prints nothing: the last line is still that of the finished
    // parse.
    parts.ctl = "/CTL\n$NOSUCHNAME\n";
    compilation c;
    auto result = c.source(front_test::whole_source(parts));
    EXPECT_EQ(result.status, -1);
    EXPECT_EQ(front_test::last_line(result.out), "Analisis completado.\n");
}

TEST(driver, plugin_failure_shows_line_0) {
    compilation c;
    // remove deletes a directory only when it is empty, which holds because the compilation
    // creates bxl without files.
    front_test::fs::remove(c.library / "bxl");  // the library cannot be listed
    auto result = c.source(front_test::whole_source({}), "prueba.sce");
    EXPECT_EQ(result.status, -1);
    std::string line = front_test::last_line(result.out);
    // Compares the file name and the four characters ":0:G" after it, leaving the error number and
    // its wording open.
    EXPECT_EQ(line.substr(0, c.path_of("prueba.sce").size() + 4), c.path_of("prueba.sce") + ":0:G");
}

struct directory_case {
    std::string program;
    std::string expected;
};

TEST(driver, library_directory_without_brxclibpath) {
    compilation c;
    path real = c.dir.path / "real";
    path links = c.dir.path / "links";
    front_test::fs::create_directories(real);
    front_test::fs::create_directories(links);
    // An empty file is enough: only its path is looked at, and it is never started.
    write_file(real / "brxc", "");
    front_test::fs::create_symlink(real / "brxc", links / "brxc");
    // The temporary directory may itself lie behind a link, so the expected value for the resolved
    // cases has to be canonical too.
    std::string real_dir = front_test::fs::canonical(real).string();
    // brxclibpath stays unset, which makes the driver derive the directory from the program name.
    // The run helper of compilation would set it, so run_with is called below.
    brxc_environment env;
    env.executable_path = (links / "brxc").string();  // as /proc/self/exe would resolve
    // A name without a directory falls back on executable_path, and a link is followed to its
    // target. Other names lose just their last component and are not made canonical; a backslash
    // counts as a separator as well.
    const directory_case cases[] = {
        {"brxc", real_dir},                        // found through PATH
        {(links / "brxc").string(), real_dir},     // started through a symlink
        {(real / "brxc").string(), real.string()},  // the path as given
        {"bin/brxc", "bin"},
        {"C:\\juegos\\brxc", "C:\\juegos"},
    };
    for (const auto& dc : cases) {
        auto result = c.run_with({dc.program, c.path_of("no-existe.sce")}, env);
        // The source does not exist, so the run goes on to fail; only the text up to the directory
        // line is compared.
        EXPECT_EQ(result.out.substr(0, banner.size() + directory_line(dc.expected).size()),
                  banner + directory_line(dc.expected))
            << dc.program;
    }
}

TEST(driver, brxclibpath_is_taken_verbatim) {
    compilation c;
    // The added slash would vanish if the path were normalised, so its presence in the output
    // proves that the value is used as given.
    std::string verbatim = c.library.string() + "/";
    brxc_environment env;
    env.brxclibpath = verbatim;
    auto result = c.run_with({"brxc", c.path_of("no-existe.sce")}, env);
    EXPECT_EQ(result.out, banner + directory_line(verbatim) + "\n" + g010);
}

// The real program: its exit code, and its own directory when found through PATH.
TEST(driver, program_exit_status_and_own_directory) {
    std::string bin = front_test::fs::canonical(BRX_BIN_DIR).string();
    // The variable is removed because an inherited value would replace the program's own
    // directory. PATH holds just the build directory, so no other installed brxc can be picked up.
    std::string command = "env -u BRXCLIBPATH PATH='" + bin + "' brxc /nonexistent/juego.sce";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[4096];
    // The pipe is read to its end before it is closed; closing early could end the program with a
    // signal instead of its own exit status.
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    int status = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status));
    // An exit status keeps only the low eight bits, so -1 arrives as 255.
    EXPECT_EQ(WEXITSTATUS(status), 255);
    EXPECT_EQ(out.substr(0, banner.size() + directory_line(bin).size()), banner + directory_line(bin));
    // G010, or G040 in a build without the template library beside the program.
    EXPECT_NE(front_test::last_line(out).find(": Error general: "), std::string::npos);
}

}  // namespace

namespace {

TEST(driver, input_paths_of_any_length) {
    compilation c;
    // Two components of 200 letters make a path of more than 400 bytes, which must come through
    // whole both in the error text and in the name of the listing.
    path deep = c.dir.path / std::string(200, 'a') / std::string(200, 'b');
    front_test::fs::create_directories(deep);
    write_file(deep / "juego.sce", "/VOC\n/STX\n");
    auto result = c.run({"brxc", (deep / "juego.sce").string()});
    EXPECT_EQ(result.status, -1);
    EXPECT_EQ(front_test::last_line(result.out),
              (deep / "juego.sce").string() + ":2:S040: Error semantico: pocos textos de sistema.\n");
    // The same path is now given a complete source, so the second run gets past the parse and
    // writes its listing beside it.
    write_file(deep / "juego.sce", front_test::whole_source({}));
    EXPECT_EQ(c.run({"brxc", (deep / "juego.sce").string()}).status, 0);
    EXPECT_TRUE(front_test::fs::exists(deep / "juego.ula"));
}

}  // namespace
