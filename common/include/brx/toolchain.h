// The contract between the programs of a build, kept here once for the tools and the editor:
// the names of the files a build makes, the preprocessor's marker line and summary layout, and
// how each tool's diagnostic line names a file and a line.
//
// A build of NAME.bxs: the editor saves NAME.TMP; prexol NAME.TMP writes NAME.sce (and NAME.blc
// for resources); brxc compiles it into NAME.ula, NAME.txt and NAME.cfg; brxasm makes NAME.ulx;
// blc NAME.blc NAME.blb packs the Blorb file. Every name is output_path(source, extension).
//
// The editor's pipeline calls: output_path for each stage's files; prexol_status_line on the lines
// prexol printed; parse_diagnostic(tool, line, compiled_path) on each line a tool printed, to tell
// an error and the line of the source it names.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The extensions of a build's files.
namespace build_ext {
inline constexpr std::string_view temporary = ".TMP";   // the document as the editor saved it
inline constexpr std::string_view preprocessed = ".sce";
inline constexpr std::string_view listing = ".ula";
inline constexpr std::string_view spelling = ".txt";
inline constexpr std::string_view config = ".cfg";
inline constexpr std::string_view story = ".ulx";
inline constexpr std::string_view control = ".blc";
inline constexpr std::string_view blorb = ".blb";
}  // namespace build_ext

// The path with the extension of its file name replaced (appended when it has none). Both "/"
// and "\" end a directory, and only a dot inside the file name counts, so a dot in a directory
// name never sends an output to another directory.
std::string output_path(std::string_view path, std::string_view extension);

// ---- prexol ----

// The first line of every control file prexol writes: a control file without it is the author's
// own, which neither prexol nor the editor's clean-up may overwrite or remove.
inline constexpr std::string_view prexol_marker = "; generado por prexol";
bool starts_with_prexol_marker(std::string_view text);
std::string prexol_marker_line();  // the marker with its line break

// prexol always ends with nine summary lines, whatever happened; the first of them, the ninth
// line from the end, is the status: "Preprocesado completado." or "LINE, ERROR: reason".
inline constexpr std::size_t prexol_summary_lines = 9;
// The index of the status line among line_count printed lines; none when there are fewer than nine.
std::optional<std::size_t> prexol_status_index(std::size_t line_count);
std::string prexol_status_ok();
std::string prexol_status_error(int line, std::string_view reason);

// ---- Diagnostics ----

enum class brx_tool { prexol, brxc, brxasm, blc, brxrevisa };

// What a tool's printed line says: whether it reports an error, and the source line it names.
// number_text is the line number as printed (the editor refuses a text that is no number);
// empty when the line names none.
struct tool_diagnostic {
    bool error = false;
    std::string file;
    std::string number_text;
};

// Every tool spells its failures with "error" in some case; a line without it is progress.
bool mentions_error(std::string_view line);

// prexol: "LINE, ERROR: reason"; the number is the text before the first comma.
tool_diagnostic parse_prexol_line(std::string_view line);
// brxc: "FILE:LINE:CODE: text". A line that starts with the path given to the compiler and a
// colon is read right after them, so that dots or colons in directory names cannot mislead;
// otherwise the number is the first digits three characters after the first dot (the extension).
tool_diagnostic parse_brxc_line(std::string_view line, std::string_view compiled_path);
// brxasm: "ERROR - what - File FILE, line LINE".
tool_diagnostic parse_brxasm_line(std::string_view line);
// blc: "CONTROL:LINE: error: text" or "FILE: error: text".
tool_diagnostic parse_blc_line(std::string_view line);

// brxrevisa: "FILE:LINE:RNNN: error: text" or "FILE:LINE:RNNN: aviso: text"; a warning names its
// line too, but is no error.
tool_diagnostic parse_brxrevisa_line(std::string_view line);

tool_diagnostic parse_diagnostic(brx_tool tool, std::string_view line, std::string_view compiled_path = {});

// The lines the tools print, written here so that the parsers above read what the tools write.
std::string brxasm_error_line(std::string_view what, std::string_view file, long line);
std::string blc_error_line(std::string_view where, std::string_view text);
std::string brxrevisa_line(std::string_view file, long line, std::string_view code, bool error, std::string_view text);
