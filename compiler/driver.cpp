/*
 * Runs one compilation: finds the library directory, loads the plug-ins, parses the source and
 * writes the outputs. A failure at any step arrives as a run_ended exception, which run_brxc turns
 * into the exit status; reaching the end gives 0.
 */
#include "driver.h"

#include <filesystem>
#include <new>
#include <ostream>
#include <system_error>

#include "backend.h"
#include "brx/version.h"
#include "diagnostics.h"
#include "reader.h"
#include "sections/sections.h"

namespace {


// The text before the last separator; both "/" and "\" count as one.
std::string directory_of(const std::string& path) {
    // "lib/brxc" gives "lib"; a bare name gives an empty string.
    auto cut = path.find_last_of("/\\");
    return cut == std::string::npos ? std::string{} : path.substr(0, cut);
}

std::string resolved(const std::string& path) {
    std::error_code error;
    std::filesystem::path target = std::filesystem::canonical(path, error);
    return error ? std::string{} : target.string();
}

// A program found through PATH, or started through a symlink, lives where the running
// executable itself is.
std::string own_directory(const std::string& program, const std::string& executable) {
    // Without a separator the name came from a PATH search and says nothing about the directory,
    // so the executable path is used, or "." if it cannot be resolved.
    if (program.find_first_of("/\\") == std::string::npos) {
        std::string self = resolved(executable);
        return self.empty() ? "." : directory_of(self);
    }
    std::error_code error;
    if (std::filesystem::is_symlink(program, error)) {
        std::string target = resolved(program);
        if (!target.empty()) return directory_of(target);
    }
    return directory_of(program);
}

void parse_source(compiler_run& run) {
    reader_open(run, run.input_name);
    parse_sections(run);
    reader_close(run);
}

void compile(compiler_run& run, const std::vector<std::string>& args, const brxc_environment& env) {
    if (args.size() < 2) report_error(run, ERROR_GENERAL, G_NO_INPUT);
    run.library_directory = env.brxclibpath ? *env.brxclibpath
                                            : own_directory(args[0], env.executable_path);
    // Set before load_plugins because diagnostics print this name.
    run.input_name = args[1];
    *run.out << "=== Compilador de Brelandix v" << brx_version << " ===\n\n" << "Directorio BXL  en " << run.library_directory << '\n';
    try {
        // Plug-in rows must be in the condact table before parsing, so that the source can name
        // them.
        load_plugins(run);
        parse_source(run);
        write_outputs(run);
    } catch (const std::bad_alloc&) {
        // Throws run_ended from inside the handler, so running out of memory also ends with status
        // -1.
        report_error(run, ERROR_GENERAL, G_NO_MEMORY);
    }
}

}  // namespace

int run_brxc(const std::vector<std::string>& args, const brxc_environment& env, std::ostream& out,
             std::ostream& err) {
    compiler_run run;
    source_reader reader;
    run.out = &out;
    run.err = &err;
    run.reader = &reader;
    try {
        compile(run, args, env);
    } catch (const run_ended& ended) {
        out.flush();
        return ended.status;
    }
    out.flush();
    return 0;
}
