// The prexol program: reads FILE, writes FILE with the extension .sce and, for resource
// directives, the packer's control file, and ends its output with the nine summary lines whose
// first one the editor reads.
#include <ostream>

#include "resource_types.h"
#include "brx/files.h"
#include "brx/version.h"
#include "latin1.h"
#include "prexol.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view control_marker = "; generado por prexol";

struct run_summary {
    std::string input = "ninguno";
    std::string output = "ninguno";
    std::string control = "no generado";
    prexol_result result;
};

// Nine lines, always: the editor reads the ninth line from the end as the status.
int print_summary(std::ostream& out, const run_summary& summary) {
    const prexol_result& result = summary.result;
    out << "=== Preprocesador de Brelandix v" << brx_version << " ===\n\n";
    if (result.failure)
        out << result.failure->line << ", ERROR: " << result.failure->reason << "\n";
    else
        out << "Preprocesado completado.\n";
    out << "Fichero de entrada: " << summary.input << "\n"
        << "Fichero de salida: " << summary.output << "\n"
        << "Lineas: " << result.lines << "\n"
        << "Simbolos definidos: " << result.symbols.size() << "\n"
        << "Sustituciones: " << result.replacements << "\n"
        << "Recursos: " << result.resources.size() << "\n"
        << "Fichero de control: " << summary.control << "\n"
        << "Fin del preprocesado.\n";
    return result.failure ? 1 : 0;
}

void set_failure(run_summary& summary, std::string reason, int line = 0) {
    summary.result.failure = prexol_failure{line, std::move(reason)};
}

// A control file that prexol did not write is the author's own: it is never overwritten.
bool written_by_prexol(const fs::path& control) {
    std::optional<std::string> text = read_whole_file(control);
    return !text || text->starts_with(control_marker);
}

std::string control_file_name(const std::string& name) {
    return name.find(' ') == std::string::npos ? name : "\"" + name + "\"";
}

std::string control_file_text(const fs::path& story, const std::vector<prexol_resource>& resources) {
    std::string text = std::string(control_marker) + "\n";
    text += "Exec 0 GLUL " + control_file_name(story.filename().string()) + "\n";
    for (const prexol_resource& resource : resources) {
        std::string usage = resource.usage == "Snd " ? "Snd" : resource.usage;
        text += usage + " " + std::to_string(resource.number) + " " + type_word(resource.chunk_type) + " " +
                control_file_name(resource.file) + "\n";
    }
    return text;
}

void write_outputs(run_summary& summary, const fs::path& input) {
    fs::path sce = fs::path(input).replace_extension(".sce");
    const prexol_result& result = summary.result;
    if (!result.resources.empty()) {
        fs::path control = fs::path(input).replace_extension(".blc");
        if (!written_by_prexol(control))
            return set_failure(summary, "ya existe el fichero de control " + control.string() +
                                            ", escrito a mano: borralo o quita las lineas #picture y #sound",
                               result.resources.front().line);
        if (!replace_file(control, control_file_text(fs::path(input).replace_extension(".ulx"), result.resources)))
            return set_failure(summary, "no se puede escribir el fichero de control " + control.string());
        summary.control = control.string();
    }
    if (!replace_file(sce, result.text))
        return set_failure(summary, "no se puede escribir el fichero de salida " + sce.string());
    summary.output = sce.string();
}

}  // namespace

int run_prexol(const std::vector<std::string>& args, std::ostream& out) {
    run_summary summary;
    if (args.size() < 2) {
        set_failure(summary, "falta el fichero de entrada (uso: prexol FICHERO)");
        return print_summary(out, summary);
    }
    fs::path input = args[1];
    summary.input = input.string();
    std::string source;
    if (latin1_upper(input.extension().string()) == ".SCE")
        set_failure(summary, "el fichero de entrada ya tiene la extension .sce y la salida lo sobrescribiria");
    else if (std::optional<std::string> read = read_whole_file(input))
        source = std::move(*read);
    else
        set_failure(summary, "no se puede leer el fichero de entrada");
    if (summary.result.failure) return print_summary(out, summary);
    summary.result = preprocess_source(source, input.parent_path());
    if (!summary.result.failure) write_outputs(summary, input);
    return print_summary(out, summary);
}
