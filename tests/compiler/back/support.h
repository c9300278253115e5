// Helpers of the back-end tests: a fresh temporary directory with a copy of the small template
// library, a compiler run over it, and whole-file reads.
#pragma once

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "run.h"

namespace fs = std::filesystem;

// A fresh directory under the system's temporary directory, removed with the object.
struct temp_dir {
    fs::path path;
    temp_dir();
    ~temp_dir();
    temp_dir(const temp_dir&) = delete;
    temp_dir& operator=(const temp_dir&) = delete;
};

// Sets an environment variable for the lifetime of the object.
struct scoped_env {
    std::string name;
    std::optional<std::string> saved;
    scoped_env(const char* variable, const std::string& value);
    ~scoped_env();
};

std::string read_file(const fs::path& path);
void write_file(const fs::path& path, const std::string& content);

// One compilation of a database built by the test, with the library copied into a temp dir.
struct back_run {
    temp_dir dir;
    std::ostringstream out;
    std::ostringstream err;
    compiler_run run;
    back_run();
    fs::path bxl() const { return dir.path / "lib" / "bxl"; }
    fs::path output(const char* extension) const {
        return dir.path / (std::string("juego") + extension);
    }
    // Loads the plug-ins (the condact table), as the driver does before the source.
    int load();
    // Writes the outputs; the status the run ended with.
    int write();
    std::string listing() const { return read_file(output(".ula")); }
};

// Condact rows that the tests use, with the kinds and exit kinds of the language.
void add_test_condacts(adventure_database& db);
condact_call call(const adventure_database& db, const char* name, int32_t a1 = -1,
                  int32_t a2 = -1, int32_t a3 = -1);

// The part of text from the line begin up to (not including) the line end, both included as
// whole lines; empty when begin is missing.
std::string section(const std::string& text, const std::string& begin, const std::string& end);
