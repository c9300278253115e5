// The brxasm driver: command line, the order of the phases, the listing and the story file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <new>
#include <optional>
#include <ostream>

#include "brx/files.h"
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

// The header, then each section as laid out, into one output: the story file is never built
// whole in memory.
template <typename Sink>
void put_story(const std::array<uint8_t, header_size>& header, const assembly& as, Sink&& sink) {
    sink(header.data(), header.size());
    for (const section_state& section : as.sections) sink(section.bytes.data(), section.bytes.size());
}

// Through the one atomic writer: a story file that cannot be written whole leaves the old one
// as it was, and no partial file.
bool write_story(std::ostream& out, const std::string& path, const std::array<uint8_t, header_size>& header,
                 const assembly& as, const file_system_calls& calls) {
    atomic_file file(path, calls);
    if (!file.open()) {
        out << "FATAL - Unable to open output file " << path << "\n";
        return false;
    }
    bool written = true;
    put_story(header, as, [&](const uint8_t* bytes, size_t size) {
        written = written && file.write(std::string_view(reinterpret_cast<const char*>(bytes), size));
    });
    if (!written || !file.commit()) {
        out << "FATAL - Unable to write output file " << path << " - " << file.reason() << "\n";
        return false;
    }
    return true;
}

struct assembled_story {
    std::array<uint8_t, header_size> header{};
    bool assembled = false;
};

// The one ordinary pass over the whole listing; a listing whose first block cannot be read is
// one that could not be opened.
void run_whole_listing(assembly& as, listing_source listing) {
    if (listing.error() != 0) fatal(as, "Unable to open input file " + as.input_name);
    run_pass(as, listing);
    if (listing.error() != 0)
        fatal(as, "Unable to read input file " + as.input_name + " - " + std::strerror(listing.error()));
}

// The whole listing is opened only when it does not go in pieces.
template <typename Open>
assembled_story assemble_source(assembly& as, Open open_whole, const listing_origin* origin,
                                assembly_result& result) {
    assembled_story story;
    pieces_outcome pieces = origin ? run_pass_in_pieces(as, *origin) : pieces_outcome{0, one_pass_reason::not_a_file};
    result.pieces = pieces.pieces;
    result.one_pass = pieces.reason;
    if (result.pieces == 0) run_whole_listing(as, open_whole());
    lay_out(as);
    result.first_pass_sizes = as.first_pass_sizes;
    if (as.errors != 0) return story;
    story.header = make_header(as);
    resolve_fixups(as);
    for (int i = 0; i < section_count; ++i) result.second_pass_sizes[i] = as.sections[i].counter;
    uint32_t checksum = story_checksum(story.header, as);
    print_summary(as, checksum);
    put_value(story.header.data() + 32, checksum, 4);
    story.assembled = result.assembled = true;
    return story;
}

// Both passes over one listing; the story file goes to `write` when the assembly completes.
template <typename Open, typename Write>
assembly_result assemble(Open open_whole, const listing_origin* origin, const std::string& input_name,
                         std::ostream& out, const assembly_limits& limits, Write&& write) {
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
        assembled_story story = assemble_source(as, open_whole, origin, result);
        if (!story.assembled) result.status = errors_status;
        else if (!write(story.header, as)) result.status = -1;
    } catch (const assembly_fatal&) {
        result.status = -1;
    }
    return result;
}

// A listing that is no readable regular file; -1 when it cannot be opened.
int open_listing(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat status {};
    if (fd >= 0 && (::fstat(fd, &status) != 0 || S_ISDIR(status.st_mode))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

assembly_result assemble_listing(std::string_view listing, const std::string& input_name, std::ostream& out,
                                 const assembly_limits& limits) {
    listing_origin origin{listing, -1, listing.size()};
    std::vector<uint8_t> story;
    auto open = [&] { return listing_source(listing); };
    assembly_result result = assemble(open, &origin, input_name, out, limits, [&](const auto& header, const assembly& as) {
        put_story(header, as, [&](const uint8_t* bytes, size_t size) { story.insert(story.end(), bytes, bytes + size); });
        return true;
    });
    result.story = std::move(story);
    return result;
}

int run_brxasm(const std::vector<std::string>& args, std::ostream& out, const file_system_calls& calls) {
    out << "Brxasm 0.51\n";
    std::optional<command_line> line = read_command_line(args);
    if (!line) {
        out << "FATAL - arguments error on invocation.\n\n"
            << "syntax :\n"
            << "brxasm -i <sourcefile> -o <gamefile>\n";
        return -1;
    }
    if (same_file(line->input, line->output)) {
        out << "FATAL - Unable to open output file " << line->output << " - it is the input file\n";
        return -1;
    }
    int fd = open_listing(line->input);
    if (fd < 0) {
        out << "FATAL - Unable to open input file " << line->input << "\n";
        return -1;
    }
    struct stat status {};
    bool regular = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    listing_origin origin{{}, fd, regular ? static_cast<uint64_t>(status.st_size) : 0};
    auto open = [fd] { return listing_source(fd); };
    assembly_result result = assemble(open, regular ? &origin : nullptr, line->input, out, {},
                                      [&](const auto& header, const assembly& as) {
        return write_story(out, line->output, header, as, calls);
    });
    ::close(fd);
    return result.status;
}
