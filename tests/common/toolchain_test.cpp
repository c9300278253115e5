// The contract between the tools: output names, prexol's marker and summary, and the diagnostic
// line of each tool as the editor reads it.
#include <gtest/gtest.h>

#include "brx/toolchain.h"

TEST(Toolchain, OutputNamesReplaceOnlyTheFileNamesExtension) {
    const struct {
        const char* path;
        const char* expected;
    } cases[] = {
        {"/a.b/juego.sce", "/a.b/juego.ula"}, {"/a.b/juego", "/a.b/juego.ula"},   {"j.old.bxs", "j.old.ula"},
        {"c:\\a.b\\juego", "c:\\a.b\\juego.ula"}, {"dir.x/.oculto", "dir.x/.oculto.ula"},
    };
    for (const auto& c : cases) EXPECT_EQ(output_path(c.path, build_ext::listing), c.expected) << c.path;
}

TEST(Toolchain, TheMarkerIsTheFirstLineAndTheStatusTheNinthFromTheEnd) {
    EXPECT_TRUE(starts_with_prexol_marker(prexol_marker_line() + "Exec 0 GLUL a.ulx\n"));
    EXPECT_TRUE(starts_with_prexol_marker("; generado por prexol\r\nExec 0 GLUL a.ulx\n"));
    EXPECT_FALSE(starts_with_prexol_marker("; hecho a mano\n; generado por prexol\n"));
    EXPECT_FALSE(starts_with_prexol_marker("; generado por prexol y retocado\n"));
    EXPECT_FALSE(prexol_status_index(8));
    EXPECT_EQ(prexol_status_index(9), 0u);
    EXPECT_EQ(prexol_status_index(12), 3u);
}

TEST(Toolchain, EachToolsDiagnosticLineNamesItsFileAndLine) {
    const std::string compiled = "/home/ana/.local/juegos.old/aventura2.sce";
    const struct {
        brx_tool tool;
        std::string line;
        bool error;
        const char* file;
        const char* number;
    } cases[] = {
        {brx_tool::brxc, compiled + ":12:S020: Error semantico: texto no consecutivo.", true, compiled.c_str(), "12"},
        {brx_tool::brxc, "/tmp/juego.sce:7:S020: Error semantico", true, "/tmp/juego.sce", "7"},
        {brx_tool::brxc, "abc:31:Error", true, "abc", "31"},
        {brx_tool::brxc, "Error sin numero", true, "", ""},
        {brx_tool::brxc, compiled + ":15:A010: Aviso: el fichero esta en UTF-8", false, compiled.c_str(), "15"},
        {brx_tool::prexol, " 12 , ERROR: simbolo no definido", true, "", "12"},
        {brx_tool::prexol, "ERROR sin coma", true, "", ""},
        {brx_tool::prexol, "Preprocesado completado.", false, "", ""},
        {brx_tool::brxasm, brxasm_error_line("Unknown label", "/a, b/juego.ula", 40), true, "/a, b/juego.ula", "40"},
        {brx_tool::brxasm, "Assembly complete.", false, "", ""},
        {brx_tool::blc, blc_error_line("/a/j.blc:3", "tipo desconocido"), true, "/a/j.blc", "3"},
        {brx_tool::blc, blc_error_line("/a/j.blb", "no se puede escribir"), true, "/a/j.blb", ""},
        {brx_tool::brxrevisa, brxrevisa_line("/a:b/j.sce", 13, "R202", true, "la salida NORTE: mal"), true, "/a:b/j.sce", "13"},
        {brx_tool::brxrevisa, brxrevisa_line("j.sce", 7, "R101", false, "sin error: aviso"), false, "j.sce", "7"},
        {brx_tool::brxrevisa, "Revisión de j.sce: 1 error, 0 avisos.", false, "", ""},
    };
    for (const auto& c : cases) {
        const tool_diagnostic d = parse_diagnostic(c.tool, c.line, compiled);
        EXPECT_EQ(d.error, c.error) << c.line;
        EXPECT_EQ(d.number_text, c.number) << c.line;
        if (c.tool != brx_tool::prexol) {
            EXPECT_EQ(d.file, c.file) << c.line;
        }
    }
}
