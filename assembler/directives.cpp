// The directives: section selection, stack and extension sizes, data and reserved space.
#include <algorithm>
#include <vector>

#include "assembler.h"

namespace {

constexpr uint64_t largest_stack = 0xFFFFFF00;  // the largest multiple of 256 in 32 bits

constexpr std::string_view section_names[section_count] = {"code", "data", "vcode", "vdata"};

void select_section(assembly& as, std::string_view name) {
    for (int i = 0; i < section_count; ++i) {
        if (name == section_names[i]) {
            as.current = i;
            return;
        }
    }
    report(as, "Bad section directive");
}

// A size or a count: a number that is not negative.
bool read_count(assembly& as, std::string_view text, uint32_t& count) {
    number_read number = read_number(text);
    if (!number.ok || (text[0] == '-' && number.value != 0)) {
        report(as, "Unparseable operand");
        return false;
    }
    count = number.value;
    return true;
}

// The line's string: from the operand's opening quote to the next double quote, looked for in
// the whole line so that a ";" inside it belongs to the string.
void emit_string(assembly& as, std::string_view operand, std::string_view line) {
    size_t open = static_cast<size_t>(operand.data() - line.data());
    size_t close = line.find('"', open + 1);
    if (close == std::string_view::npos) {
        report(as, "Unparseable operand");
        return;
    }
    std::vector<uint8_t>& bytes = as.scratch;
    bytes.assign(1, 0xE0);
    for (size_t i = open + 1; i < close; ++i) {
        bool newline = line[i] == '\\' && i + 1 < close && line[i + 1] == 'n';
        bytes.push_back(newline ? 10 : static_cast<uint8_t>(line[i]));
        if (newline) ++i;
    }
    bytes.push_back(0);
    emit_bytes(as, bytes.data(), bytes.size());
}

// Up to three decimal digits and nothing else, read here: the bytes of the texts are most of
// a listing's numbers.
number_read plain_number(std::string_view operand) {
    uint32_t value = 0;
    if (operand.size() > 3) return {};
    for (char c : operand) {
        auto digit = static_cast<unsigned>(c - '0');
        if (digit > 9) return {};
        value = value * 10 + digit;
    }
    return {true, value, operand.size()};
}

// A value fits when it is the operand's unsigned or signed number in size bytes; else only its
// low bytes are stored.
void warn_if_cut(assembly& as, std::string_view operand, uint32_t value, int size) {
    const int64_t bits = 8 * size;
    const int64_t signed_value = static_cast<int32_t>(value);
    if (value < (1ull << bits) || (signed_value < 0 && signed_value >= -(int64_t{1} << (bits - 1)))) return;
    warn(as, "Value " + std::string(operand) + " does not fit in dc." + (size == 1 ? "b" : "w") + ", only its low " +
                 (size == 1 ? "byte is" : "two bytes are") + " stored");
}

// dc.b and dc.w: one number per operand; dc.b also takes a string, which ends the line. The
// numbers before a bad one are still written.
void emit_numbers(assembly& as, operand_list operands, int size, std::string_view line) {
    uint8_t bytes[2 * max_tokens];
    size_t count = 0;
    for (std::string_view operand : operands) {
        if (size == 1 && operand[0] == '"') {
            emit_bytes(as, bytes, count);
            emit_string(as, operand, line);
            return;
        }
        number_read number = plain_number(operand);
        if (!number.ok) number = read_number(operand);
        if (!number.ok) {
            report(as, "Unparseable operand");
            break;
        }
        warn_if_cut(as, operand, number.value, size);
        put_value(bytes + count, number.value, size);
        count += static_cast<size_t>(size);
    }
    emit_bytes(as, bytes, count);
}

void emit_longs(assembly& as, operand_list operands) {
    uint8_t bytes[4 * max_tokens];
    size_t count = 0;
    uint64_t start = as.sections[as.current].counter;
    for (std::string_view operand : operands) {
        expression_value value = evaluate_expression(as, cut_at_dot(operand));
        if (report_expression_error(as, value.status)) break;
        if (value.is_label) add_fixup(as, start + count, value, FIX_ADDRESS, 4);
        put_value(bytes + count, value.value, 4);
        count += 4;
    }
    emit_bytes(as, bytes, count);
}

// Glulx wants the stack size and ENDMEM on 256-byte boundaries and a stack of at least 256
// bytes, else interpreters refuse the story file: both sizes are rounded up.
void set_size(assembly& as, const opcode_def& op, std::string_view operand) {
    uint32_t size = 0;
    if (!read_count(as, operand, size)) return;
    uint64_t rounded = (static_cast<uint64_t>(size) + 255) / 256 * 256;
    if (op.kind == OP_STACK)
        as.stack_size = static_cast<uint32_t>(std::clamp<uint64_t>(rounded, 256, largest_stack));
    else
        as.ext_size = rounded;
}

void reserve(assembly& as, std::string_view operand, uint64_t unit) {
    uint32_t count = 0;
    if (read_count(as, operand, count)) reserve_bytes(as, count * unit);
}

}  // namespace

void run_directive(assembly& as, const opcode_def& op, operand_list operands,
                   std::string_view line) {
    if (op.operands != any_operands && operands.size() < static_cast<size_t>(op.operands)) {
        report(as, "Too few operands");
        return;
    }
    switch (op.kind) {
    case OP_SECTION: select_section(as, operands[0]); break;
    case OP_STACK:
    case OP_EXT: set_size(as, op, operands[0]); break;
    case OP_DC_B: emit_numbers(as, operands, 1, line); break;
    case OP_DC_W: emit_numbers(as, operands, 2, line); break;
    case OP_DC_L: emit_longs(as, operands); break;
    case OP_DS_B: reserve(as, operands[0], 1); break;
    case OP_DS_W: reserve(as, operands[0], 2); break;
    case OP_DS_L: reserve(as, operands[0], 4); break;
    case OP_INSTRUCTION: break;
    }
}
