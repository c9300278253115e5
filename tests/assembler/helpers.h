// Shared by the assembler tests: assembling listings in memory and in a temporary directory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "brxasm.h"

struct assembled {
    std::string output;  // everything the assembly printed
    assembly_result result;
};

assembled assemble_text(const std::string& listing, const assembly_limits& limits = {});

// The bytes of the ROM routines that `lines` assemble to, placed after " section code" and
// ":main" (at address 36); sections and labels of `tail` follow them.
std::vector<uint8_t> code_bytes(const std::string& lines, const std::string& tail = "");

// Bytes given as hexadecimal pairs separated by blanks ("40 83 00").
std::vector<uint8_t> hex_bytes(const std::string& text);

uint32_t word_at(const std::vector<uint8_t>& bytes, size_t offset);

// A fresh directory, removed with everything in it when the object goes away.
struct temp_dir {
    temp_dir();
    ~temp_dir();
    std::filesystem::path path;
    std::string file(const std::string& name) const { return (path / name).string(); }
};

void write_file(const std::string& path, const std::string& content);
std::string read_file(const std::string& path);

// A program run as a child process, with its standard output and standard error.
struct program_run {
    int status = -1;  // the exit status, -1 when it did not exit
    std::string out;
    std::string err;
};
program_run run_program(const std::vector<std::string>& args, const std::vector<std::string>& environment = {});

// run_brxasm with its output.
struct run_output {
    int status;
    std::string output;
};
run_output run_with(const std::vector<std::string>& args);
