/*
 * Turns a command line into a report on one game source, written to the given stream. The
 * arguments are parsed, the source is read whole and check_game gives the findings, printed one
 * per line before a closing count. Status 2 means the run stopped before a verdict; 0 and 1 are
 * the verdict.
 */
#include <ostream>

#include "brx/files.h"
#include "checker.h"

namespace {

struct command_line {
    bool strict = false;
    check_options options;
    std::string source;
};

// The usage line and exit status 2 for a command line that names no source.
std::optional<command_line> read_command_line(const std::vector<std::string>& args, std::ostream& out) {
    command_line line;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--estricto") {
            line.strict = true;
        } else if (args[i] == "--biblioteca" && i + 1 < args.size()) {
            // As the last argument, --biblioteca has no value to take and ends in the refusal
            // below.
            line.options.library_directory = args[++i];
        } else if (line.source.empty() && !args[i].starts_with("--")) {
            // Taken only while no source is set, so a second one is refused.
            line.source = args[i];
        } else {
            out << "brxrevisa: no entiendo «" << args[i] << "». Uso: brxrevisa [--estricto] [--biblioteca DIR] FUENTE\n";
            return std::nullopt;
        }
    }
    if (line.source.empty()) {
        out << "brxrevisa: falta la fuente del juego. Uso: brxrevisa [--estricto] [--biblioteca DIR] FUENTE\n";
        return std::nullopt;
    }
    return line;
}

// Zero takes the plural: "0 errores", "1 error", "2 errores".
std::string plural(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

int run_brxrevisa(const std::vector<std::string>& args, std::ostream& out) {
    auto line = read_command_line(args, out);
    if (!line) return 2;
    std::string reason;
    std::optional<std::string> source = read_whole_file(line->source, &reason);
    if (!source) {
        out << "brxrevisa: no se puede leer " << line->source << ": " << reason << "\n";
        return 2;
    }
    check_result result = check_game(*source, line->source, line->options);
    if (!result.read) {
        out << result.compiler_line << "\n"
            << "brxrevisa: el compilador no acepta la fuente; corrige ese error y revisa de nuevo.\n";
        return 2;
    }
    std::size_t errors = 0;
    for (const finding& f : result.findings) {
        out << finding_line(line->source, f) << "\n";
        if (f.level == severity::error) ++errors;
    }
    // Any finding that is not an error counts as a warning.
    std::size_t warnings = result.findings.size() - errors;
    out << "Revisión de " << line->source << ": " << plural(errors, "error", "errores") << ", "
        << plural(warnings, "aviso", "avisos") << ".\n";
    // No errors and 2 warnings give 0, or 1 under --estricto.
    return errors > 0 || (line->strict && warnings > 0) ? 1 : 0;
}
