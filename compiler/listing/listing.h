// What the blocks of the back end share: each block appends its part of the listing (and, for
// the texts, of the spell-check file) in the order the listing writer calls them.
#pragma once

#include <string>

#include "brx/text.h"
#include "output_buffer.h"
#include "run.h"

// The system calls this run's outputs are written with.
inline const file_system_calls& file_calls(const compiler_run& run) {
    return run.file_calls ? *run.file_calls : real_file_system_calls();
}

// Where this run's "plugin.bxl" lives: in the library's bxl/ when it can be written there,
// else in the user's cache directory (an installed library is read-only).
std::string library_plugin_file(const compiler_run& run);
std::string cache_plugin_file();
std::string pasted_plugin_file(const compiler_run& run);

// Process table and one function per process.
void write_process_code(output_buffer& listing, compiler_run& run);

// Vocabulary, the five text tables (with their spell-check part), connections, objects.
void write_vocabulary(output_buffer& listing, const adventure_database& db);
void write_text_tables(output_buffer& listing, output_buffer& spelling, adventure_database& db);
void write_connections(output_buffer& listing, const adventure_database& db);
void write_objects(output_buffer& listing, const adventure_database& db);

// The configuration words of the listing, and the interpreter configuration file.
void write_config_block(output_buffer& listing, const adventure_database& db);
void write_config_file(compiler_run& run, const std::string& path);
