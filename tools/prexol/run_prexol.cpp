// The prexol program: reads FILE, writes FILE with the extension .sce and, for resource
// directives, the packer's control file, and ends its output with the nine summary lines whose
// first one the editor reads.
#include <ostream>

#include "brx/files.h"
#include "brx/resource_types.h"
#include "brx/text.h"
#include "brx/toolchain.h"
#include "brx/version.h"
#include "prexol.h"

namespace {

namespace fs = std::filesystem;

struct run_summary {
    std::string input = "ninguno";
    std::string output = "ninguno";
    std::string control = "no generado";
    prexol_outcome result;
    std::vector<std::string> notes;  // printed above the summary
};

// Nine lines, always: the editor reads the ninth line from the end as the status.
int print_summary(std::ostream& out, const run_summary& summary) {
    const prexol_outcome& result = summary.result;
    for (const std::string& note : summary.notes) out << note << "\n";
    out << "=== Preprocesador de Brelandix v" << brx_version << " ===\n\n";
    out << (result.failure ? prexol_status_error(result.failure->line, result.failure->reason) : prexol_status_ok())
        << "\n"
        << "Fichero de entrada: " << summary.input << "\n"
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
    return !text || starts_with_prexol_marker(*text);
}

std::string control_file_name(const std::string& name) {
    return name.find(' ') == std::string::npos ? name : "\"" + name + "\"";
}

std::string control_file_text(const fs::path& story, const prexol_outcome& result) {
    std::string text = prexol_marker_line();
    text += "Exec 0 GLUL " + control_file_name(story.filename().string()) + "\n";
    for (const prexol_resource& resource : result.resources) {
        std::string usage = resource.usage == "Snd " ? "Snd" : resource.usage;
        text += usage + " " + std::to_string(resource.number) + " " + type_word(resource.chunk_type) + " " +
                control_file_name(resource.file) + "\n";
    }
    for (std::string_view field : metadata_field_names())
        if (auto it = result.metadata.fields.find(field); it != result.metadata.fields.end())
            text += "Meta " + std::string(field) + " " + quote_metadata_text(it->second) + "\n";
    return text;
}

// Where the control file is needed, the line that asks for it and what the author can do instead
// of keeping a hand-written one.
std::pair<int, std::string> control_file_reason(const prexol_outcome& result) {
    if (!result.resources.empty()) return {result.resources.front().line, "quita las lineas #picture y #sound"};
    return {result.metadata_line, "pon los datos del juego en el como lineas Meta"};
}

// Run by run through the writer, so that the source's unchanged bytes are never copied.
bool write_sce(const fs::path& path, const sce_text& text, std::string& reason) {
    atomic_file file(path);
    bool written = file.open() && text.write_to(file) && file.commit();
    reason = file.reason();
    return written;
}

// An output that is the input under another name (a link, or a source named NAME.blc) would
// replace it.
bool refuse_output_over_input(run_summary& summary, const fs::path& input, const fs::path& output) {
    if (!same_file(input, output)) return false;
    set_failure(summary, "el fichero de salida " + output.string() +
                             " es el propio fichero de entrada, que se perderia");
    return true;
}

void write_outputs(run_summary& summary, const fs::path& input, const fs::path& sce, const sce_text& text) {
    fs::path control = output_path(input.string(), build_ext::control);
    const prexol_outcome& result = summary.result;
    if (refuse_output_over_input(summary, input, sce)) return;
    if (!result.resources.empty() || !result.metadata.empty()) {
        if (refuse_output_over_input(summary, input, control)) return;
        if (!written_by_prexol(control)) {
            auto [line, instead] = control_file_reason(result);
            return set_failure(summary, "ya existe el fichero de control " + control.string() +
                                            ", escrito a mano: borralo o " + instead, line);
        }
        std::string reason;
        if (!replace_file(control, control_file_text(output_path(input.string(), build_ext::story), result), &reason))
            return set_failure(summary, "no se puede escribir el fichero de control " + control.string() + " (" +
                                            reason + ")");
        summary.control = control.string();
    }
    std::string reason;
    if (!write_sce(sce, text, reason))
        return set_failure(summary, "no se puede escribir el fichero de salida " + sce.string() + " (" + reason + ")");
    summary.output = sce.string();
}

// A source saved as UTF-8 becomes the Windows-1252 bytes the compiler reads. A character that
// Windows-1252 cannot hold is named with its line, and nothing is written.
void convert_utf8_source(run_summary& summary, std::string& source) {
    if (!is_utf8_text(source)) return;
    cp1252_conversion converted = utf8_to_cp1252(source);
    if (converted.lost.empty()) {
        summary.notes.push_back("Fichero de entrada en UTF-8: convertido a Windows-1252.");
        source = std::move(converted.bytes);
        return;
    }
    for (const unmappable_char& lost : converted.lost)
        summary.notes.push_back("Caracter sin equivalente en Windows-1252: " + describe_unmappable(lost));
    set_failure(summary, "el fichero de entrada esta en UTF-8 y tiene caracteres que Windows-1252 no puede guardar",
                converted.lost.front().line);
}

}  // namespace

int run_prexol(const std::vector<std::string>& args, std::ostream& out) {
    run_summary summary;
    if (args.size() < 2) {
        set_failure(summary, "falta el fichero de entrada (uso: prexol FICHERO)");
        return print_summary(out, summary);
    }
    fs::path input = args[1];
    // A second argument names the output instead of NAME.sce; it may never be the input.
    fs::path sce = args.size() > 2 ? fs::path(args[2]) : fs::path(output_path(input.string(), build_ext::preprocessed));
    summary.input = input.string();
    std::string source, reason;
    if (args.size() <= 2 && upper_ascii(input.extension().string()) == upper_ascii(build_ext::preprocessed))
        set_failure(summary, "el fichero de entrada ya tiene la extension .sce y la salida lo sobrescribiria");
    else if (std::optional<std::string> read = read_whole_file(input, &reason))
        source = std::move(*read);
    else
        set_failure(summary, "no se puede leer el fichero de entrada (" + reason + ")");
    // A byte order mark is no text of the source, whatever its code page.
    if (source.starts_with(utf8_byte_order_mark)) source.erase(0, utf8_byte_order_mark.size());
    if (!summary.result.failure) convert_utf8_source(summary, source);
    if (summary.result.failure) return print_summary(out, summary);
    sce_text text(source);
    summary.result = preprocess_source(source, input.parent_path(), text);
    if (!summary.result.failure) write_outputs(summary, input, sce, text);
    return print_summary(out, summary);
}
