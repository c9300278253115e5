// The plug-in loader: registers the condacts of the library's plug-ins and gathers every
// plug-in file into "plugin.bxl", which the listing writer pastes after "condacto.bxl".
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <vector>

#include "backend.h"
#include "condacts.h"
#include "diagnostics.h"
#include "listing.h"

namespace fs = std::filesystem;

namespace {

std::string bxl_directory(const compiler_run& run) {
    return run.library_directory + "/bxl";
}

// G040: the directory cannot be listed or a header line is malformed.
[[noreturn]] void plugin_load_error(compiler_run& run) {
    report_error(run, ERROR_GENERAL, G_PLUGIN_LOAD);
}

[[noreturn]] void unreadable_plugin(compiler_run& run, const std::string& name) {
    report_line(run, format_text("G070: Error general: no se puede leer el plugin %s.\n", name));
}

std::string env_text(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// plugin.bxl is written through the atomic writer, so that compilations running side by side
// never paste a half-written copy and a full disk leaves the old one whole. It is committed also
// when a plug-in fails: plugin.bxl then holds what was gathered before the failure.
struct plugin_output {
    std::optional<atomic_file> file;
    std::optional<output_buffer> text;
    bool commit() {
        if (!file) return true;
        bool written = text->flush() && file->commit();
        file.reset();
        return written;
    }
    ~plugin_output() { commit(); }
};

bool open_plugin_output(compiler_run& run, plugin_output& out, const std::string& target) {
    out.file.emplace(target, file_calls(run));
    if (!out.file->open()) {
        out.file.reset();
        return false;
    }
    out.text.emplace(&*out.file);
    run.plugin_file = target;
    return true;
}

// Opens the library's plugin.bxl, falling back to the cache copy when the library's bxl/ exists
// but cannot be written (an installed library, or a folder that refuses new files); G030 when
// neither opens. A library without bxl/ (a mistyped BRXCLIBPATH) is G030 at once.
void create_plugin_file(compiler_run& run, plugin_output& out) {
    if (open_plugin_output(run, out, library_plugin_file(run))) return;
    std::error_code ignored;
    std::string cached = cache_plugin_file();
    if (!cached.empty() && fs::is_directory(bxl_directory(run), ignored)) {
        fs::create_directories(fs::path(cached).parent_path(), ignored);
        if (open_plugin_output(run, out, cached)) return;
    }
    report_error(run, ERROR_GENERAL, G_PLUGIN_OUTPUT);
}

void finish_plugin_file(compiler_run& run, plugin_output& out) {
    if (!out.commit()) report_error(run, ERROR_GENERAL, G_PLUGIN_OUTPUT);
}

// The atomic writer's temporaries of plugin.bxl (".plugin.bxl.brx-..."), this run's and those of
// compilations beside it, hold ".plu" but are no plug-ins.
bool is_plugin_bxl_temporary(const std::string& name) {
    return name.rfind(".plugin.bxl.", 0) == 0;
}

// The plug-in files of the library's bxl/ directory, sorted by name so that the listing does
// not depend on the file system's order; G040 when the directory cannot be listed.
std::vector<std::string> plugin_names(compiler_run& run) {
    std::error_code error;
    fs::directory_iterator it(bxl_directory(run), error);
    std::vector<std::string> names;
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        std::string name = it->path().filename().string();
        if (name.find(".plu") != std::string::npos && !is_plugin_bxl_temporary(name)) names.push_back(name);
    }
    if (error) plugin_load_error(run);
    std::sort(names.begin(), names.end());
    return names;
}

// The header line with its line break, which belongs to the last field.
std::string_view header_of(std::string_view text) {
    size_t line_break = text.find('\n');
    return text.substr(0, line_break == std::string_view::npos ? text.size() : line_break + 1);
}

// Fields separated by single blanks: two blanks in a row make an empty field.
std::vector<std::string> split_fields(const std::string& text) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t blank; (blank = text.find(' ', start)) != std::string::npos; start = blank + 1)
        fields.push_back(text.substr(start, blank - start));
    fields.push_back(text.substr(start));
    return fields;
}

// An optional sign and the leading decimal digits; no digits count as 0.
int32_t leading_int(const std::string& field) {
    size_t i = field[0] == '-' || field[0] == '+' ? 1 : 0;
    int64_t value = 0;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i)
        value = std::min<int64_t>(value * 10 + (field[i] - '0'), INT32_MAX);
    return static_cast<int32_t>(field[0] == '-' ? -value : value);
}

void register_condact(compiler_run& run, const std::vector<std::string>& fields) {
    bool complete = fields.size() >= 7 &&
                    std::none_of(fields.begin() + 1, fields.begin() + 7,
                                 [](const std::string& f) { return f.empty(); });
    if (!complete || fields[2].size() != 1) plugin_load_error(run);
    char kind = fields[2][0];
    if (std::string("AaCc").find(kind) == std::string::npos) plugin_load_error(run);
    int32_t builtin_last = static_cast<int32_t>(builtin_condacts().size()) - 1;
    if (last_condact_row(run.db) - builtin_last >= max_plugin_condacts)
        report_line(run,
                    "G071: Error general: demasiados plugins de condacto, el maximo es 256.\n");
    condact_def def{fields[1], kind == 'A' || kind == 'a' ? CONDACT_ACTION : CONDACT_CONDITION, {}, leading_int(fields[6])};
    for (int a = 0; a < 3; ++a) def.args[a] = static_cast<arg_kind>(leading_int(fields[3 + a]));
    add_condact_def(run.db, def);
}

// Reads the header of one plug-in: "LIB" adds code only, "CND" registers a condact too.
void read_plugin_header(compiler_run& run, const std::string& header) {
    if (header.empty() || header[0] != ';') plugin_load_error(run);
    std::vector<std::string> fields = split_fields(header.substr(1));
    if (fields[0].size() < 3) plugin_load_error(run);
    if (fields[0] == "CND")
        register_condact(run, fields);
    else if (fields[0] != "LIB")
        plugin_load_error(run);
}

void load_plugin(compiler_run& run, const std::string& name, output_buffer& plugin_file) {
    std::optional<std::string> text = read_whole_file(bxl_directory(run) + "/" + name);
    if (!text) unreadable_plugin(run, name);
    read_plugin_header(run, std::string(header_of(*text)));
    plugin_file << *text << "\n";
}

}  // namespace

std::string library_plugin_file(const compiler_run& run) {
    return bxl_directory(run) + "/plugin.bxl";
}

std::string cache_plugin_file() {
    std::string base = env_text("XDG_CACHE_HOME");
    if (base.empty() && !env_text("HOME").empty()) base = env_text("HOME") + "/.cache";
    return base.empty() ? "" : base + "/brelandix/plugin.bxl";
}

// The copy the loader wrote; without a loader run, the cache exactly when the library's copy
// cannot be opened for writing.
std::string pasted_plugin_file(const compiler_run& run) {
    if (!run.plugin_file.empty()) return run.plugin_file;
    std::ofstream probe(library_plugin_file(run), std::ios::binary | std::ios::app);
    return probe.is_open() ? library_plugin_file(run) : cache_plugin_file();
}

void load_plugins(compiler_run& run) {
    run.db.condact_table.clear();
    run.db.condact_index.clear();
    for (const condact_def& def : builtin_condacts()) add_condact_def(run.db, def);
    plugin_output output;
    create_plugin_file(run, output);
    *output.text << ";;;;;;;;;;;;;;;;\n;   PLUGINS    ;\n;;;;;;;;;;;;;;;;\n";
    for (const std::string& name : plugin_names(run)) {
        *run.out << "Cargando plugin " << name << "\n";
        load_plugin(run, name, *output.text);
    }
    *run.out << "\n";
    finish_plugin_file(run, output);
}
