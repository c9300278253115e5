// The brxasm driver: command line, the order of the phases, the listing and the story file.
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <ostream>

#include "brxasm.h"

namespace {

struct command_line {
    std::string input;
    std::string output;
};

// "-i LISTING -o STORY" in either order: "i" and "o" options must be exactly two more than the
// options with any other letter; every option takes the next argument as its value.
std::optional<command_line> read_command_line(const std::vector<std::string>& args) {
    command_line line;
    bool has_input = false, has_output = false;
    int wanted = 0, others = 0;
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i].empty() || args[i][0] != '-') continue;
        if (i + 1 >= args.size()) return std::nullopt;
        char letter = char(std::tolower(static_cast<unsigned char>(args[i].size() > 1 ? args[i][1] : '\0')));
        const std::string& value = args[++i];
        if (letter == 'i') {
            line.input = value;
            has_input = true;
        } else if (letter == 'o') {
            line.output = value;
            has_output = true;
        }
        (letter == 'i' || letter == 'o' ? wanted : others) += 1;
    }
    if (wanted != others + 2 || !has_input || !has_output) return std::nullopt;
    return line;
}

using file_handle = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

bool read_listing(const std::string& path, std::string& listing) {
    file_handle file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) return false;
    char buffer[65536];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) listing.append(buffer, got);
    return !std::ferror(file.get());
}

// A story file that could not be written whole is removed: the editor takes its existence as
// success.
bool write_story(std::ostream& out, const std::string& path, const std::vector<uint8_t>& story) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        out << "FATAL - Unable to open output file " << path << "\n";
        return false;
    }
    bool written = std::fwrite(story.data(), 1, story.size(), file) == story.size();
    written = std::fclose(file) == 0 && written;
    if (!written) {
        std::error_code ignored;
        if (std::filesystem::is_regular_file(path, ignored)) std::filesystem::remove(path, ignored);
        out << "FATAL - Unable to write output file " << path << "\n";
    }
    return written;
}

void run_second_pass(assembly& as, std::string_view listing, assembly_result& result) {
    std::array<uint8_t, header_size> header = make_header(as);
    run_pass(as, listing, 2);
    for (int i = 0; i < section_count; ++i) result.second_pass_sizes[i] = as.sections[i].counter;
    uint32_t checksum = story_checksum(header, as);
    print_summary(as, checksum);
    header[32] = uint8_t(checksum >> 24);
    header[33] = uint8_t(checksum >> 16);
    header[34] = uint8_t(checksum >> 8);
    header[35] = uint8_t(checksum);
    result.story = story_bytes(header, as);
    result.assembled = true;
}

}  // namespace

assembly_result assemble_listing(std::string_view listing, const std::string& input_name, std::ostream& out,
                                 const assembly_limits& limits) {
    assembly_result result;
    opcode_table opcodes;
    try {
        opcodes = build_opcode_table();
    } catch (const std::bad_alloc&) {
        out << "FATAL - Unable to allocate " << sizeof(opcode_def) << " bytes of memory for opcode\n";
        result.status = -1;
        return result;
    }
    assembly as{out, opcodes, limits};
    as.input_name = input_name;
    try {
        run_pass(as, listing, 1);
        lay_out(as);
        result.first_pass_sizes = as.first_pass_sizes;
        if (as.errors == 0) run_second_pass(as, listing, result);
    } catch (const assembly_fatal&) {
        result.status = -1;
    }
    return result;
}

int run_brxasm(const std::vector<std::string>& args, std::ostream& out) {
    out << "Brxasm 0.51\n";
    std::optional<command_line> line = read_command_line(args);
    if (!line) {
        out << "FATAL - arguments error on invocation.\n\n"
            << "syntax :\n"
            << "brxasm -i <sourcefile> -o <gamefile>\n";
        return -1;
    }
    std::string listing;
    if (!read_listing(line->input, listing)) {
        out << "FATAL - Unable to open input file " << line->input << "\n";
        return -1;
    }
    assembly_result result = assemble_listing(listing, line->input, out);
    if (!result.assembled) return result.status;
    return write_story(out, line->output, result.story) ? 0 : -1;
}
