// What one compiler run shares between the driver, the front end and the back end.
#pragma once

#include <iosfwd>
#include <string>

#include "database.h"

struct source_reader;
struct file_system_calls;
struct source_marks;

struct compiler_run {
    adventure_database db;
    std::string input_name;         // the source path exactly as given on the command line
    std::string library_directory;  // BRXCLIBPATH, else the compiler's own directory
    std::string plugin_file;        // where the plug-in loader wrote this run's plugin.bxl
    std::ostream* out = nullptr;    // standard output: every line the compiler prints
    std::ostream* err = nullptr;    // standard error: only the missing inicio.bxl
    source_reader* reader = nullptr;  // open while the source is parsed; gives the line number
    const file_system_calls* file_calls = nullptr;  // the outputs' system calls; tests fake faults
    source_marks* marks = nullptr;  // where the parsers note the lines of what they read, when set
};

// Thrown to end the run once its last line has been printed; the driver turns it into the
// exit status, so that tests can run many compilations in one process.
struct run_ended {
    int status;
};

[[noreturn]] void end_run(int status);
