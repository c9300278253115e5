// What the stages of one brxasm run share: the opcode table, the label table, the sections and
// the state of the pass in progress. Everything lives in one `assembly`, passed explicitly.
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The sections in the order in which they are laid out after the header.
enum section_id { SECTION_CODE = 0, SECTION_DATA = 1, SECTION_VCODE = 2, SECTION_VDATA = 3 };
constexpr int section_count = 4;
constexpr int no_section = -1;

constexpr uint32_t header_size = 36;
constexpr size_t max_label_length = 63;
constexpr size_t max_tokens = 10;
constexpr size_t max_line_piece = 32767;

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

struct text_hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

template <typename T>
using name_map = std::unordered_map<std::string, T, text_hash, std::equal_to<>>;

using opcode_table = name_map<const opcode_def*>;
opcode_table build_opcode_table();

struct label_def {
    int section;
    uint64_t offset;
};

struct section_state {
    uint64_t counter = 0;            // current position; the size once a pass has ended
    uint64_t padded = 0;             // size after layout
    uint32_t base = 0;               // absolute address of offset 0, after layout
    std::vector<uint8_t> bytes;      // written by the second pass
};

// Limits that the fuzz target lowers to keep the work per input bounded.
struct assembly_limits {
    uint64_t max_memory = 0xFFFFFFFFull;  // bytes of story file the layout may allocate
};

struct assembly {
    assembly(std::ostream& o, const opcode_table& table, const assembly_limits& l)
        : out(o), opcodes(table), limits(l) {}
    std::ostream& out;
    const opcode_table& opcodes;
    assembly_limits limits;
    name_map<label_def> labels;
    std::string input_name;  // the listing's path as given
    int pass = 1;
    std::string file_name;  // for messages; a line marker changes it
    long line_number = 0;
    int current = no_section;
    std::array<section_state, section_count> sections;
    std::array<uint64_t, section_count> first_pass_sizes{};
    uint32_t ramstart = 0;
    uint32_t stack_size = 0;
    uint64_t ext_size = 0;  // already a multiple of 256
    int errors = 0;
};

// lines.cpp: one pass over the listing, line by line.
void run_pass(assembly& as, std::string_view listing, int pass);
void report(assembly& as, std::string_view what);  // "ERROR - what - File f, line n", counted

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
    uint32_t value = 0;
};
expression_value evaluate_expression(assembly& as, std::string_view text);
bool report_expression_error(assembly& as, expression_status status);
std::string_view cut_at_dot(std::string_view operand);

using operand_list = std::span<const std::string_view>;

// encoding.cpp: instruction lines.
void encode_instruction(assembly& as, const opcode_def& op, operand_list operands);

// directives.cpp: directive lines; `line` is the whole line, comment included.
void run_directive(assembly& as, const opcode_def& op, operand_list operands, std::string_view line);

// Bytes go into the current section: counted in the first pass, stored in the second.
void emit_bytes(assembly& as, const uint8_t* data, size_t count);
void emit_value(assembly& as, uint32_t value, int size);  // most significant byte first
void reserve_bytes(assembly& as, uint64_t count);
uint64_t current_address(const assembly& as);

// layout.cpp: sizes, addresses, header and checksum.
// Layout, label addresses and the :main check; a FATAL line throws assembly_fatal.
void lay_out(assembly& as);
uint32_t label_address(const assembly& as, const label_def& label);
std::array<uint8_t, header_size> make_header(const assembly& as);
uint32_t story_checksum(const std::array<uint8_t, header_size>& header, const assembly& as);

// output.cpp: summary lines and the story file.
void print_summary(assembly& as, uint32_t checksum);
std::vector<uint8_t> story_bytes(const std::array<uint8_t, header_size>& header, const assembly& as);
