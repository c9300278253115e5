// The brxasm entry points: a whole run from its command line, or one listing in memory.
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "assembler.h"
#include "brx/files.h"

// The exit code after ERROR lines kept the story file from being written; a FATAL line gives -1.
inline constexpr int errors_status = 2;

struct assembly_result {
    int status = 0;            // the exit code of the run
    bool assembled = false;    // both passes ran: `story` holds the story file
    size_t pieces = 0;         // how many pieces the pass over the listing went in; 0: one pass
    one_pass_reason one_pass = one_pass_reason::none;  // why it went in one pass
    std::vector<uint8_t> story;
    std::array<uint64_t, section_count> first_pass_sizes{};
    std::array<uint64_t, section_count> second_pass_sizes{};
};

// Both passes, layout, header and checksum over one listing; prints what the passes print and
// the summary lines. input_name is the file name of the messages.
assembly_result assemble_listing(std::string_view listing, const std::string& input_name,
                                 std::ostream& out, const assembly_limits& limits = {});

// args as the command line gives them, args[0] the program. Returns the exit code. Tests pass
// calls that fake a full disk.
int run_brxasm(const std::vector<std::string>& args, std::ostream& out,
               const file_system_calls& calls = real_file_system_calls());
