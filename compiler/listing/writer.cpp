// The listing writer: the assembly listing (.ula), the spell-check file (.txt) and the
// interpreter configuration file (.cfg) beside the source, from the six templates of the
// library and the blocks generated from the database.
#include <optional>
#include <ostream>

#include "backend.h"
#include "brx/toolchain.h"
#include "diagnostics.h"
#include "listing.h"

namespace {

// The front end refuses these already; the labels would collide with the end markers.
void check_limits(compiler_run& run) {
    if (run.db.vocabulary.entries.size() > max_vocabulary_words)
        report_line(run, format_text("G072: Error general: demasiadas palabras en el vocabulario, el "
                                     "maximo es %d.\n", max_vocabulary_words));
    for (int p = 0; p <= run.db.last_process; ++p)
        if (run.db.process_table[p].size() > max_entries_per_process)
            report_line(run, format_text("G073: Error general: demasiadas entradas en el proceso %d, el "
                                         "maximo es %d.\n", p, max_entries_per_process));
}

void open_output(compiler_run& run, atomic_file& file, const char* failure) {
    if (!file.open()) {
        *run.out << failure;
        end_run(-1);
    }
}

bool paste_template(output_buffer& listing, const std::string& path, std::string* reason = nullptr) {
    std::optional<std::string> bytes = read_whole_file(path, reason);
    if (bytes) listing << *bytes;
    return bytes.has_value();
}

void paste_library_template(output_buffer& listing, const compiler_run& run, const char* name) {
    paste_template(listing, run.library_directory + "/bxl/" + name);
}

// Only the first template reports its absence; the assembler reports what the others miss.
void paste_first_template(output_buffer& listing, compiler_run& run) {
    std::string reason;
    if (!paste_template(listing, run.library_directory + "/bxl/inicio.bxl", &reason))
        *run.err << "ERROR: " << reason << "\n";
}

void write_listing(output_buffer& listing, output_buffer& spelling, compiler_run& run) {
    paste_first_template(listing, run);
    write_process_code(listing, run);
    paste_library_template(listing, run, "condacto.bxl");
    paste_template(listing, pasted_plugin_file(run));
    paste_library_template(listing, run, "interpre.bxl");
    write_vocabulary(listing, run.db);
    write_text_tables(listing, spelling, run.db);
    write_connections(listing, run.db);
    paste_library_template(listing, run, "vriables.bxl");
    write_config_block(listing, run.db);
    write_objects(listing, run.db);
    paste_library_template(listing, run, "final.bxl");
}

// Each output replaces its old file only once it is whole: a full disk leaves the old one. The
// diagnostic ends with the system's reason.
void finish_output(compiler_run& run, output_buffer& text, atomic_file& file, const char* failure) {
    bool written = text.flush();
    if (!file.commit() || !written) report_line(run, format_text("%s (%s).\n", failure, file.reason()));
}

// A source named like one of the outputs (juego.txt, juego.cfg, juego.ula), or linked to it,
// would be replaced by that output: nothing is written.
void refuse_output_over_source(compiler_run& run) {
    for (std::string_view extension : {build_ext::listing, build_ext::spelling, build_ext::config}) {
        std::string output = output_path(run.input_name, extension);
        if (!same_file(run.input_name, output)) continue;
        report_warning(run, 0, format_text("G077: Error general: el fichero de salida %s es el propio fichero de "
                                           "entrada, que se perder\xED" "a; cambia la extensi\xF3n del fuente.\n",
                                           output));
        end_run(-1);
    }
}

}  // namespace

void write_outputs(compiler_run& run) {
    if (!config_names_valid(run.db)) end_run(-1);
    check_limits(run);
    refuse_output_over_source(run);
    atomic_file listing_file(output_path(run.input_name, build_ext::listing), file_calls(run));
    atomic_file spelling_file(output_path(run.input_name, build_ext::spelling), file_calls(run));
    open_output(run, listing_file, "No se puede crear el fichero de destino.\n");
    open_output(run, spelling_file, "No se puede crear el fichero de correci\xF3n ortogr\xE1" "fica.\n");
    output_buffer listing(&listing_file);
    output_buffer spelling(&spelling_file);
    write_listing(listing, spelling, run);
    finish_output(run, listing, listing_file, "G074: Error general: no se puede escribir el fichero de destino");
    finish_output(run, spelling, spelling_file,
                  "G075: Error general: no se puede escribir el fichero de correci\xF3n ortogr\xE1" "fica");
    write_config_file(run, output_path(run.input_name, build_ext::config));
}
