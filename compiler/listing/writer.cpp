// The listing writer: the assembly listing (.ula), the spell-check file (.txt) and the
// interpreter configuration file (.cfg) beside the source, from the six templates of the
// library and the blocks generated from the database.
#include <cerrno>
#include <cstring>
#include <fstream>
#include <ostream>

#include "backend.h"
#include "brx/toolchain.h"
#include "diagnostics.h"
#include "listing.h"

namespace {

// The front end refuses these already; the labels would collide with the end markers.
void check_limits(compiler_run& run) {
    if (run.db.vocabulary.entries.size() > max_vocabulary_words)
        report_line(run, strf("G072: Error general: demasiadas palabras en el vocabulario, el "
                              "maximo es %d.\n", max_vocabulary_words));
    for (int p = 0; p <= run.db.last_process; ++p)
        if (run.db.process_table[p].size() > max_entries_per_process)
            report_line(run, strf("G073: Error general: demasiadas entradas en el proceso %d, el "
                                  "maximo es %d.\n", p, max_entries_per_process));
}

std::ofstream create_output(compiler_run& run, const std::string& path, const char* failure) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file.is_open()) {
        *run.out << failure;
        end_run(-1);
    }
    return file;
}

bool paste_template(std::ostream& listing, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return in.is_open() && copy_stream(in, listing);
}

void paste_library_template(std::ostream& listing, const compiler_run& run, const char* name) {
    paste_template(listing, run.library_directory + "/bxl/" + name);
}

// Only the first template reports its absence; the assembler reports what the others miss.
void paste_first_template(std::ostream& listing, compiler_run& run) {
    std::string path = run.library_directory + "/bxl/inicio.bxl";
    errno = 0;
    if (!paste_template(listing, path)) *run.err << "ERROR: " << std::strerror(errno) << "\n";
}

void write_listing(std::ostream& listing, std::ostream& spelling, compiler_run& run) {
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

void close_output(compiler_run& run, std::ofstream& file, const char* failure) {
    file.close();
    if (file.fail()) report_line(run, failure);
}

}  // namespace

void write_outputs(compiler_run& run) {
    if (!config_names_valid(run.db)) end_run(-1);
    check_limits(run);
    std::ofstream listing = create_output(run, output_path(run.input_name, build_ext::listing),
                                          "No se puede crear el fichero de destino.\n");
    std::ofstream spelling = create_output(
        run, output_path(run.input_name, build_ext::spelling),
        "No se puede crear el fichero de correci\xF3n ortogr\xE1" "fica.\n");
    write_listing(listing, spelling, run);
    close_output(run, listing,
                 "G074: Error general: no se puede escribir el fichero de destino.\n");
    close_output(run, spelling,
                 "G075: Error general: no se puede escribir el fichero de correci\xF3n ortogr\xE1"
                 "fica.\n");
    write_config_file(run, output_path(run.input_name, build_ext::config));
}
