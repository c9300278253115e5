// What the stages of one brxasm run share: the opcode table, the label table, the sections and
// what the pass over the listing leaves for the fix-ups. Everything lives in one `assembly`,
// passed explicitly.
#pragma once

#include <sys/types.h>

#include <array>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "names.h"

// The sections in the order in which they are laid out after the header.
enum section_id { SECTION_CODE = 0, SECTION_DATA = 1, SECTION_VCODE = 2, SECTION_VDATA = 3 };
constexpr int section_count = 4;
constexpr int no_section = -1;
// Where a piece of a listing assembled in pieces puts what comes before its first section
// directive: the section its earlier lines leave, known only when the pieces are joined.
constexpr int inherited_section = section_count;

constexpr uint32_t header_size = 36;
constexpr size_t max_label_length = 63;
constexpr size_t max_tokens = 10;
constexpr size_t max_line_piece = 32767;
constexpr uint64_t no_ext_size = UINT64_MAX;
constexpr size_t piece_buffer_size = (32u << 10) + max_line_piece;  // reads of a piece of a listing

enum op_kind {
    OP_INSTRUCTION,
    OP_SECTION,
    OP_STACK,
    OP_EXT,
    OP_DC_B,
    OP_DC_W,
    OP_DC_L,
    OP_DS_B,
    OP_DS_W,
    OP_DS_L,
};

constexpr int any_operands = -1;

struct opcode_def {
    std::string_view name;
    uint32_t number;  // the Glulx opcode; unused for directives
    int operands;     // any_operands for the data directives
    bool branch;      // the last operand is a branch target
    op_kind kind;
};

std::span<const opcode_def> opcode_rows();

// The opcodes and directives by their exact name.
class opcode_table {
public:
    void add(const opcode_def& row);
    const opcode_def* find(std::string_view name) const;
    size_t count(std::string_view name) const { return find(name) ? 1 : 0; }
    const opcode_def* at(std::string_view name) const;  // throws std::out_of_range when absent

private:
    name_table names_;
    std::vector<const opcode_def*> rows_;
};
opcode_table build_opcode_table();

struct label_def {
    int section = no_section;  // no_section while the label is only used
    bool weak = false;  // named by "weak": a second definition is a stand-in, ignored without a word
    uint64_t offset = 0;
};

// Written bytes of a section from `at` on, starting at `from` in its written bytes; reserved
// space lies between runs and is never stored before the layout.
struct byte_run {
    uint64_t at;
    size_t from;
};

struct section_state {
    uint64_t counter = 0;            // current position; the size once the pass has ended
    uint64_t padded = 0;             // size after layout
    uint32_t base = 0;               // absolute address of offset 0, after layout
    std::vector<uint8_t> written;    // what the lines produced, reserved space left out
    std::vector<byte_run> runs{{0, 0}};
    uint64_t run_end = 0;            // where the last run ends
    std::vector<uint8_t> bytes;      // the laid-out section
};

// A value that depends on the layout: a label's address, RAMSTART or a branch's own address.
// The pass over the listing writes a placeholder and records one; they are filled in, in the
// order of the listing, once the layout is known.
enum fixup_kind : uint8_t { FIX_ADDRESS, FIX_RAM, FIX_BRANCH };
struct fixup {
    uint32_t offset;  // in its section, where the value goes
    uint32_t label;   // no_name for a plain number
    uint32_t addend;  // the number, or what is added to the label
    uint8_t section;
    fixup_kind kind;
    uint8_t size;     // 1, 2 or 4 bytes
    bool has_other;   // ":a::b": the other label is the next of other_labels
};

// Where a branch that may not fit its offset stands, for its message.
struct message_place {
    uint32_t file;  // in file_names
    long line;
};

// The fix-ups of one pass, in listing order. A piece of a listing assembled in pieces keeps its
// own, with where its bytes and labels went in the whole.
struct fixup_group {
    std::vector<fixup> fixups;
    std::vector<uint32_t> other_labels;
    std::vector<message_place> jump_places;
    std::array<int, section_count + 1> sections{0, 1, 2, 3, inherited_section};  // its sections in the whole
    std::array<uint64_t, section_count + 1> base{};  // where each of its sections starts in the whole
    std::vector<uint32_t> labels;                    // its label numbers in the whole; empty: the same
    long first_line = 0;                         // lines before its first
};

// Limits that the fuzz target lowers to keep the work per input bounded.
struct assembly_limits {
    uint64_t max_memory = 0xFFFFFFFFull;  // bytes of story file the layout may allocate
    uint64_t piece_size = 1u << 20;       // the bytes of listing a piece of the pass takes, about; 0: one pass
};

struct assembly {
    assembly(std::ostream& o, const opcode_table& table, const assembly_limits& l)
        : out(o), opcodes(table), limits(l) {}
    std::ostream& out;
    const opcode_table& opcodes;
    const opcode_def* last_opcode = nullptr;
    assembly_limits limits;
    name_table label_names;
    std::vector<label_def> labels;  // by label number
    std::string input_name;         // the listing's path as given
    std::string file_name;          // for messages; a line marker changes it
    std::vector<std::string> file_names;  // every name file_name has had, for the fix-ups
    long line_number = 0;
    int current = no_section;
    std::array<section_state, section_count + 1> sections;  // the inherited one only in a piece
    std::array<uint64_t, section_count> first_pass_sizes{};
    fixup_group fixes;                 // of the pass over the listing
    std::vector<fixup_group> joined;   // of the pieces, when the listing went in pieces
    std::vector<uint8_t> scratch;  // a line's bytes before they go to their section at once
    uint32_t ramstart = 0;
    uint32_t stack_size = 0;
    uint64_t ext_size = 0;  // already a multiple of 256; no_ext_size in a piece that sets none
    bool inherited_used = false;  // a line of a piece needed the section it inherits
    int errors = 0;
};

// source.cpp: the listing's line pieces, from memory or from a file read in large blocks.
class listing_source {
public:
    explicit listing_source(std::string_view text) : rest_(text), size_(text.size()) {}
    explicit listing_source(int fd);
    // The bytes of a regular file from begin to end, read into a buffer of the caller's, larger
    // than max_line_piece, so that one buffer serves many pieces.
    listing_source(int fd, uint64_t begin, uint64_t end, std::span<char> buffer);
    // The listing's size in bytes, as far as it is known before reading it.
    uint64_t size() const { return size_; }
    // The next line with its line break, or the next max_line_piece bytes of a longer one.
    bool next(std::string_view& piece);
    // The system's error number of a failed read, 0 while none failed.
    int error() const { return error_; }
    // Whether a line longer than max_line_piece was cut into pieces.
    bool cut() const { return cut_; }

private:
    void refill();
    ssize_t read_block(char* into, size_t wanted);
    int fd_ = -1;
    std::unique_ptr<char[]> owned_;
    std::span<char> buffer_;
    std::string_view rest_;
    uint64_t size_ = 0;
    uint64_t position_ = 0;
    uint64_t end_ = 0;
    bool by_position_ = false;
    int error_ = 0;
    bool cut_ = false;
};

// Where the lines of a listing come from, so that pieces of it can be read at once: its bytes in
// memory (fd -1) or a regular file read by position.
struct listing_origin {
    std::string_view text;
    int fd = -1;
    uint64_t size = 0;
    size_t read_at(uint64_t at, char* into, size_t wanted) const;
    listing_source lines(uint64_t begin, uint64_t end, std::span<char> buffer) const;
};

// pieces.cpp: the pass over a large listing in pieces at once.
// Why a listing went through the one ordinary pass instead of in pieces.
enum class one_pass_reason {
    none,               // it went in pieces
    not_a_file,         // the listing is no regular file, which the pieces read by position
    small_listing,      // fewer pieces than pay for their threads
    few_processors,     // fewer usable processors than pay for the pieces
    no_line_starts,     // no line start near the cuts: one long line
    message,            // a piece printed a line (an error, a warning, a FATAL one)
    line_marker,        // a piece met a line marker, whose file the messages after it need
    long_line,          // a piece met a line longer than the reader takes at once
    read_failed,        // reading a piece failed
    out_of_memory,      // the pieces together ran out of memory
    no_section,         // a piece needed a section that its earlier lines did not leave
    label_defined_twice,  // a label defined in two pieces, whose warning the one pass gives
    section_too_large,  // a section of the whole passes 32 bits
};
std::string_view one_pass_reason_name(one_pass_reason reason);

struct pieces_outcome {
    size_t pieces;  // 0: nothing changed, the listing must go through the ordinary pass
    one_pass_reason reason;
};
pieces_outcome run_pass_in_pieces(assembly& as, const listing_origin& origin);

// The processors this process may run on (its affinity mask), at least 1.
size_t usable_processors();

// lines.cpp: the pass over the listing, line by line. `section` is the one in effect before its
// first line: inherited_section for a piece of a longer listing but its first.
void run_pass(assembly& as, listing_source& listing, int section = no_section);
void report(assembly& as, std::string_view what);  // "ERROR - what - File f, line n", counted
void warn(assembly& as, std::string_view what);    // "Warning - what - File f, line n", not counted

// Thrown once a FATAL line has been printed: the run ends with exit code -1.
struct assembly_fatal {};
[[noreturn]] void fatal(assembly& as, std::string_view what);

// expressions.cpp: numbers and label expressions.
struct number_read {
    bool ok = false;
    uint32_t value = 0;
    size_t length = 0;  // characters that made the number
};
number_read read_number(std::string_view text);

enum expression_status { EXPR_OK, EXPR_UNPARSEABLE, EXPR_LABEL_TOO_LONG };
struct expression_value {
    expression_status status = EXPR_UNPARSEABLE;
    bool is_label = false;
    uint32_t value = 0;  // the number, or the number added to the label
    uint32_t label = no_name;
    uint32_t other = no_name;  // of ":name::other"
};
expression_value evaluate_expression(assembly& as, std::string_view text);
bool report_expression_error(assembly& as, expression_status status);
std::string_view cut_at_dot(std::string_view operand);

using operand_list = std::span<const std::string_view>;

// encoding.cpp: instruction lines.
void encode_instruction(assembly& as, const opcode_def& op, operand_list operands);

// directives.cpp: directive lines; `line` is the whole line, comment included.
void run_directive(assembly& as, const opcode_def& op, operand_list operands, std::string_view line);

// Room for the sections' bytes and the fix-ups of a listing of listing_size bytes, before its pass.
void reserve_room(assembly& as, uint64_t listing_size);
// Bytes go into the current section.
void emit_bytes(assembly& as, const uint8_t* data, size_t count);
void reserve_bytes(assembly& as, uint64_t count);
// Records that the value of `size` bytes at `offset` of the current section is expression's,
// filled in after the layout.
void add_fixup(assembly& as, uint64_t offset, const expression_value& expression, fixup_kind kind, int size);
void put_value(uint8_t* at, uint32_t value, int size);  // most significant byte first

// layout.cpp: sizes, addresses, header and checksum.
// Layout, label addresses and the :main check; a FATAL line throws assembly_fatal.
void lay_out(assembly& as);
uint32_t label_address(const assembly& as, const label_def& label);
std::array<uint8_t, header_size> make_header(const assembly& as);
uint32_t story_checksum(const std::array<uint8_t, header_size>& header, const assembly& as);

// fixups.cpp: the values that waited for the layout, with the second pass's messages.
void resolve_fixups(assembly& as);

// output.cpp: the summary lines.
void print_summary(assembly& as, uint32_t checksum);
