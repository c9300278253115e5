// The opcode table: every Glulx opcode the assembler knows, with its Glulx number and operand
// count, followed by the directives, which share the table but are never encoded.
#include <stdexcept>

#include "assembler.h"

namespace {

constexpr bool B = true;   // the last operand is a branch target
constexpr bool N = false;

// Each row holds the name, the Glulx number, the operand count, the branch flag and the kind. The
// count includes destinations and branch targets: add has 3 for two sources and a destination, jeq
// has 3 for two values and a target. jumpabs is not flagged because its operand is an absolute
// address, not an offset. Directives carry number 0, as nop does, so the kind, not the number,
// tells them apart: run_statement sends OP_INSTRUCTION to the encoder and the rest to
// run_directive.
constexpr opcode_def rows[] = {
    {"nop", 0x00, 0, N, OP_INSTRUCTION},
    {"add", 0x10, 3, N, OP_INSTRUCTION},
    {"sub", 0x11, 3, N, OP_INSTRUCTION},
    {"mul", 0x12, 3, N, OP_INSTRUCTION},
    {"div", 0x13, 3, N, OP_INSTRUCTION},
    {"mod", 0x14, 3, N, OP_INSTRUCTION},
    {"neg", 0x15, 2, N, OP_INSTRUCTION},
    {"bitand", 0x18, 3, N, OP_INSTRUCTION},
    {"bitor", 0x19, 3, N, OP_INSTRUCTION},
    {"bitxor", 0x1A, 3, N, OP_INSTRUCTION},
    {"bitnot", 0x1B, 2, N, OP_INSTRUCTION},
    {"shiftl", 0x1C, 3, N, OP_INSTRUCTION},
    {"sshiftr", 0x1D, 3, N, OP_INSTRUCTION},
    {"ushiftr", 0x1E, 3, N, OP_INSTRUCTION},
    {"jump", 0x20, 1, B, OP_INSTRUCTION},
    {"jz", 0x22, 2, B, OP_INSTRUCTION},
    {"jnz", 0x23, 2, B, OP_INSTRUCTION},
    {"jeq", 0x24, 3, B, OP_INSTRUCTION},
    {"jne", 0x25, 3, B, OP_INSTRUCTION},
    {"jlt", 0x26, 3, B, OP_INSTRUCTION},
    {"jge", 0x27, 3, B, OP_INSTRUCTION},
    {"jgt", 0x28, 3, B, OP_INSTRUCTION},
    {"jle", 0x29, 3, B, OP_INSTRUCTION},
    {"jltu", 0x2A, 3, B, OP_INSTRUCTION},
    {"jgeu", 0x2B, 3, B, OP_INSTRUCTION},
    {"jgtu", 0x2C, 3, B, OP_INSTRUCTION},
    {"jleu", 0x2D, 3, B, OP_INSTRUCTION},
    {"call", 0x30, 3, N, OP_INSTRUCTION},
    {"return", 0x31, 1, N, OP_INSTRUCTION},
    {"catch", 0x32, 2, B, OP_INSTRUCTION},
    {"throw", 0x33, 2, N, OP_INSTRUCTION},
    {"tailcall", 0x34, 2, N, OP_INSTRUCTION},
    {"copy", 0x40, 2, N, OP_INSTRUCTION},
    {"copys", 0x41, 2, N, OP_INSTRUCTION},
    {"copyb", 0x42, 2, N, OP_INSTRUCTION},
    {"sexs", 0x44, 2, N, OP_INSTRUCTION},
    {"sexb", 0x45, 2, N, OP_INSTRUCTION},
    {"aload", 0x48, 3, N, OP_INSTRUCTION},
    {"aloads", 0x49, 3, N, OP_INSTRUCTION},
    {"aloadb", 0x4A, 3, N, OP_INSTRUCTION},
    {"aloadbit", 0x4B, 3, N, OP_INSTRUCTION},
    {"astore", 0x4C, 3, N, OP_INSTRUCTION},
    {"astores", 0x4D, 3, N, OP_INSTRUCTION},
    {"astoreb", 0x4E, 3, N, OP_INSTRUCTION},
    {"astorebit", 0x4F, 3, N, OP_INSTRUCTION},
    {"stkcount", 0x50, 1, N, OP_INSTRUCTION},
    {"stkpeek", 0x51, 2, N, OP_INSTRUCTION},
    {"stkswap", 0x52, 0, N, OP_INSTRUCTION},
    {"stkroll", 0x53, 2, N, OP_INSTRUCTION},
    {"stkcopy", 0x54, 1, N, OP_INSTRUCTION},
    {"streamchar", 0x70, 1, N, OP_INSTRUCTION},
    {"streamnum", 0x71, 1, N, OP_INSTRUCTION},
    {"streamstr", 0x72, 1, N, OP_INSTRUCTION},
    {"streamunichar", 0x73, 1, N, OP_INSTRUCTION},
    {"gestalt", 0x100, 3, N, OP_INSTRUCTION},
    {"debugtrap", 0x101, 1, N, OP_INSTRUCTION},
    {"getmemsize", 0x102, 1, N, OP_INSTRUCTION},
    {"setmemsize", 0x103, 2, N, OP_INSTRUCTION},
    {"jumpabs", 0x104, 1, N, OP_INSTRUCTION},
    {"random", 0x110, 2, N, OP_INSTRUCTION},
    {"setrandom", 0x111, 1, N, OP_INSTRUCTION},
    {"quit", 0x120, 0, N, OP_INSTRUCTION},
    {"verify", 0x121, 1, N, OP_INSTRUCTION},
    {"restart", 0x122, 0, N, OP_INSTRUCTION},
    {"save", 0x123, 2, N, OP_INSTRUCTION},
    {"restore", 0x124, 2, N, OP_INSTRUCTION},
    {"saveundo", 0x125, 1, N, OP_INSTRUCTION},
    {"restoreundo", 0x126, 1, N, OP_INSTRUCTION},
    {"protect", 0x127, 2, N, OP_INSTRUCTION},
    {"glk", 0x130, 3, N, OP_INSTRUCTION},
    {"getstringtbl", 0x140, 1, N, OP_INSTRUCTION},
    {"setstringtbl", 0x141, 1, N, OP_INSTRUCTION},
    {"getiosys", 0x148, 2, N, OP_INSTRUCTION},
    {"setiosys", 0x149, 2, N, OP_INSTRUCTION},
    {"linearsearch", 0x150, 8, N, OP_INSTRUCTION},
    {"binarysearch", 0x151, 8, N, OP_INSTRUCTION},
    {"linkedsearch", 0x152, 7, N, OP_INSTRUCTION},
    {"callf", 0x160, 2, N, OP_INSTRUCTION},
    {"callfi", 0x161, 3, N, OP_INSTRUCTION},
    {"callfii", 0x162, 4, N, OP_INSTRUCTION},
    {"callfiii", 0x163, 5, N, OP_INSTRUCTION},
    {"mzero", 0x170, 2, N, OP_INSTRUCTION},
    {"mcopy", 0x171, 3, N, OP_INSTRUCTION},
    {"malloc", 0x178, 2, N, OP_INSTRUCTION},
    {"mfree", 0x179, 1, N, OP_INSTRUCTION},
    {"accelfunc", 0x180, 2, N, OP_INSTRUCTION},
    {"accelparam", 0x181, 2, N, OP_INSTRUCTION},
    {"section", 0, 1, N, OP_SECTION},
    {"stack", 0, 1, N, OP_STACK},
    {"ext", 0, 1, N, OP_EXT},
    {"dc.b", 0, any_operands, N, OP_DC_B},
    {"dc.w", 0, any_operands, N, OP_DC_W},
    {"dc.l", 0, any_operands, N, OP_DC_L},
    {"ds.b", 0, 1, N, OP_DS_B},
    {"ds.w", 0, 1, N, OP_DS_W},
    {"ds.l", 0, 1, N, OP_DS_L},
};

}  // namespace

// The array has static storage, so the span stays valid for the whole run.
std::span<const opcode_def> opcode_rows() {
    return rows;
}

// Only the address of the row is kept, so the row must outlive the table; a temporary would leave
// a dangling pointer.
void opcode_table::add(const opcode_def& row) {
    // Names and rows grow together, so intern returns rows_.size() just when the name is new. With
    // nop and add in the table, sub gets number 2 and its row goes to index 2; a second add would
    // get 1 again and be dropped, leaving the first row in force.
    if (names_.intern(row.name) == rows_.size()) rows_.push_back(&row);
}

// The match is exact, case included. An unknown name gives null, which run_statement reports as
// "Unparseable". The pointer leads to the row itself, not into rows_, so one kept from line to
// line, as last_opcode is, survives later additions.
const opcode_def* opcode_table::find(std::string_view name) const {
    uint32_t number = names_.find(name);
    return number == no_name ? nullptr : rows_[number];
}

// For callers that count on the opcode being there: a missing name throws instead of giving null.
const opcode_def* opcode_table::at(std::string_view name) const {
    const opcode_def* row = find(name);
    if (!row) throw std::out_of_range("no opcode " + std::string(name));
    return row;
}

opcode_table build_opcode_table() {
    opcode_table table;
    // Adding in array order makes each number the index of its row, nop being 0. Copies of the
    // table share the same static rows.
    for (const opcode_def& row : rows) table.add(row);
    return table;
}
