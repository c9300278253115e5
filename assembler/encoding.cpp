// Instruction lines into Glulx code: the addressing mode of each operand, the packing of the
// modes, the operand data, and the fix-ups of labels, RAM addresses and branch offsets.

#include "assembler.h"

namespace {

// The operand forms, by the mode of their one-byte size; the 2- and 4-byte modes follow it.
enum operand_form { FORM_CONSTANT = 1, FORM_MEMORY = 5, FORM_LOCAL = 9, FORM_RAM = 13 };

constexpr int mode_data_size[16] = {0, 1, 2, 4, 0, 1, 2, 4, 0, 1, 2, 4, 0, 1, 2, 4};
constexpr size_t max_operands = 8;
constexpr size_t max_instruction = 4 + max_operands / 2 + max_operands * 4;

struct operand_code {
    uint8_t mode = 0;
    uint32_t value = 0;
    expression_value expression;  // of an operand the layout decides
    bool fixed_later = false;
    fixup_kind kind = FIX_ADDRESS;
};

struct instruction_bytes {
    uint8_t data[max_instruction];
    size_t size = 0;
};

void put(instruction_bytes& code, uint32_t value, int size) {
    for (int shift = (size - 1) * 8; shift >= 0; shift -= 8) code.data[code.size++] = uint8_t(value >> shift);
}

// 0, 1 or 2 for the 1-, 2- or 4-byte form, -1 when the operand has no suffix.
int suffix_size(char last) {
    switch (last) {
    case 'b': return 0;
    case 'w': return 1;
    case 'l': return 2;
    default: return -1;
    }
}

int size_by_value(operand_form form, uint32_t value) {
    if (form == FORM_CONSTANT) {
        int32_t v = static_cast<int32_t>(value);
        return v >= -128 && v <= 127 ? 0 : v >= -32768 && v <= 32767 ? 1 : 2;
    }
    return value <= 0xFF ? 0 : value <= 0xFFFF ? 1 : 2;
}

// Labels always take the four-byte form, so forward references never change a size; so does a
// [X] number without suffix, whose offset from RAMSTART the first pass cannot know.
int choose_size(operand_form form, bool is_label, int suffix, uint32_t value) {
    if (is_label) return 2;
    if (suffix >= 0) return suffix;
    if (form == FORM_RAM) return 2;
    return size_by_value(form, value);
}

operand_form form_of(char first) {
    switch (first) {
    case '(': return FORM_MEMORY;
    case '[': return FORM_RAM;
    case '{': return FORM_LOCAL;
    default: return FORM_CONSTANT;
    }
}

// The value expression of an operand, and whether its last character is a size suffix.
bool split_operand(std::string_view text, operand_form form, std::string_view& expression,
                   int& suffix) {
    suffix = suffix_size(text.back());
    if (form == FORM_CONSTANT) {
        expression = cut_at_dot(text);
        // In "0xab" the "b" is a digit of the number, not a suffix.
        if (expression.size() == text.size() && read_number(expression).length == text.size()) suffix = -1;
        return true;
    }
    const char closing = form == FORM_MEMORY ? ')' : form == FORM_RAM ? ']' : '}';
    size_t close = text.find(closing, 1);
    if (close == std::string_view::npos) return false;
    expression = text.substr(1, close - 1);
    return true;
}

bool parse_operand(assembly& as, std::string_view text, operand_code& code) {
    if (text == "~") return true;
    if (text == "(sp)") {
        code.mode = 8;
        return true;
    }
    operand_form form = form_of(text[0]);
    std::string_view expression;
    int suffix = -1;
    if (!split_operand(text, form, expression, suffix)) {
        report(as, "Unparseable operand");
        return false;
    }
    expression_value value = evaluate_expression(as, expression);
    if (report_expression_error(as, value.status)) return false;
    code.value = value.value;
    if (form == FORM_CONSTANT && !value.is_label && suffix < 0 && code.value == 0) return true;
    code.mode = uint8_t(form + choose_size(form, value.is_label, suffix, code.value));
    code.expression = value;
    code.fixed_later = value.is_label || form == FORM_RAM;
    code.kind = form == FORM_RAM ? FIX_RAM : FIX_ADDRESS;
    return true;
}

size_t opcode_size(uint32_t number) {
    return number < 127 ? 1 : number <= 16382 ? 2 : 4;
}

void put_opcode(instruction_bytes& code, uint32_t number) {
    size_t size = opcode_size(number);
    put(code, size == 1 ? number : size == 2 ? number + 0x8000 : number + 0xC0000000u, int(size));
}

// A constant branch target other than 0 and 1 (return 0, return 1) becomes the Glulx offset
// from the address after the instruction, known after the layout. A label target always is one;
// a number that cannot be either is written as it is.
void mark_branch(operand_code& target) {
    if (target.mode < 1 || target.mode > 3) return;
    if (!target.expression.is_label && target.value <= 1) return;
    target.fixed_later = true;
    target.kind = FIX_BRANCH;
}

}  // namespace

void encode_instruction(assembly& as, const opcode_def& op, operand_list operands) {
    if (operands.size() < static_cast<size_t>(op.operands)) {
        report(as, "Too few operands");
        return;
    }
    const size_t count = static_cast<size_t>(op.operands);
    operand_code codes[max_operands];
    for (size_t i = 0; i < count; ++i)
        if (!parse_operand(as, operands[i], codes[i])) return;
    if (op.branch) mark_branch(codes[count - 1]);
    instruction_bytes code;
    put_opcode(code, op.number);
    for (size_t i = 0; i < count; i += 2)
        code.data[code.size++] = uint8_t(codes[i].mode | (i + 1 < count ? codes[i + 1].mode << 4 : 0));
    uint64_t start = as.sections[as.current].counter;
    for (size_t i = 0; i < count; ++i) {
        int size = mode_data_size[codes[i].mode];
        if (codes[i].fixed_later) add_fixup(as, start + code.size, codes[i].expression, codes[i].kind, size);
        put(code, codes[i].value, size);
    }
    emit_bytes(as, code.data, code.size);
}
