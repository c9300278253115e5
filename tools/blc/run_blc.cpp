// The blc program: blc CONTROL OUTPUT.
#include <ostream>

#include "blc.h"
#include "brx/files.h"
#include "brx/toolchain.h"

namespace {

namespace fs = std::filesystem;

// A Blorb file counts its length in 32 bits.
constexpr uint64_t largest_blorb = 0xFFFFFFFFull;

uint64_t padded_chunk(size_t data_size) { return 8 + data_size + data_size % 2; }

uint64_t packed_size(const control_result& result) {
    uint64_t size = 12 + 8 + 4 + 12 * static_cast<uint64_t>(result.resources.size());
    for (const blorb_resource& resource : result.resources) size += padded_chunk(resource.data.size());
    if (!result.metadata_record.empty()) size += padded_chunk(result.metadata_record.size());
    return size;
}

int report(std::ostream& out, const std::string& where, const std::string& text) {
    out << blc_error_line(where, text);
    return 1;
}

struct command_line {
    std::vector<std::string> files;  // CONTROL and OUTPUT
    bool outside_allowed = false;
};

command_line read_command_line(const std::vector<std::string>& args) {
    command_line line;
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == outside_option) line.outside_allowed = true;
        else line.files.push_back(args[i]);
    }
    return line;
}

// The Blorb replaces nothing it packs: a picture or the story named as the output would be lost.
const fs::path* packed_as_output(const std::vector<fs::path>& files, const fs::path& output) {
    for (const fs::path& file : files)
        if (same_file(file, output)) return &file;
    return nullptr;
}

}  // namespace

int run_blc(const std::vector<std::string>& args, std::ostream& out) {
    command_line line = read_command_line(args);
    if (line.files.size() != 2) return report(out, "blc", "uso: blc CONTROL SALIDA");
    fs::path control = line.files[0];
    fs::path output = line.files[1];
    if (same_file(control, output))
        return report(out, output.string(), "la salida es el propio fichero de control, que se perderia");
    std::string reason;
    std::optional<std::string> text = read_whole_file(control, &reason);
    if (!text) return report(out, control.string(), "no se puede leer el fichero de control (" + reason + ")");
    control_result result = read_control_file(*text, control.parent_path(), line.outside_allowed);
    if (result.error)
        return report(out, control.string() + ":" + std::to_string(result.error->line), result.error->text);
    if (const fs::path* packed = packed_as_output(result.files, output))
        return report(out, output.string(), "la salida es el fichero " + packed->string() +
                                                ", que se empaqueta y se perderia");
    if (packed_size(result) > largest_blorb)
        return report(out, control.string(), "los recursos no caben en un fichero Blorb (4 GB como maximo)");
    std::string blorb = build_blorb(result.resources, result.metadata_record);
    if (!replace_file(output, blorb, &reason))
        return report(out, output.string(), "no se puede escribir el fichero Blorb (" + reason + ")");
    out << "Fichero Blorb " << output.string() << " escrito: " << result.resources.size() << " recursos, "
        << (result.metadata_record.empty() ? "" : "los datos del juego, ") << blorb.size() << " bytes.\n";
    return 0;
}
