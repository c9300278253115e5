// Reading the listing: line markers, comments, tokens, labels, and the dispatch of each line to
// the directives or the instruction encoder. Every line is split once; what the layout decides
// later is left to the fix-ups.
#include <array>
#include <cstdint>
#include <new>
#include <ostream>

#include "assembler.h"
#include "brx/toolchain.h"

namespace {

// Blanks, tabs and line breaks separate tokens and a ";" starts the comment: a table of the
// byte classes splits a line in one look at each byte.
enum byte_class : uint8_t { BYTE_TOKEN, BYTE_BLANK, BYTE_COMMENT };

constexpr std::array<byte_class, 256> byte_classes = [] {
    std::array<byte_class, 256> table{};
    table[' '] = table['\t'] = table['\r'] = table['\n'] = BYTE_BLANK;
    table[';'] = BYTE_COMMENT;
    return table;
}();

byte_class class_of(char c) {
    return byte_classes[static_cast<unsigned char>(c)];
}

bool is_blank(char c) {
    return class_of(c) == BYTE_BLANK;
}

size_t skip_blanks(std::string_view text, size_t pos) {
    while (pos < text.size() && is_blank(text[pos])) ++pos;
    return pos;
}

// " # N \"NAME\"": the next line is line N of NAME. NAME holds no blanks.
bool read_marker(assembly& as, std::string_view line) {
    size_t pos = skip_blanks(line, 1);
    size_t digits_end = line.find_first_not_of("0123456789", pos);
    if (digits_end == std::string_view::npos || digits_end == pos || digits_end - pos > 9)
        return false;
    long number = static_cast<long>(read_number(line.substr(pos, digits_end - pos)).value);
    pos = skip_blanks(line, digits_end);
    if (pos >= line.size() || line[pos] != '"') return false;
    size_t name_end = pos + 1;
    while (name_end < line.size() && line[name_end] != '"' && !is_blank(line[name_end])) ++name_end;
    if (name_end == line.size() || line[name_end] != '"') return false;
    as.file_name = std::string(line.substr(pos + 1, name_end - pos - 1));
    as.file_names.push_back(as.file_name);
    as.line_number = number - 1;
    return true;
}

struct token_list {
    std::array<std::string_view, max_tokens> items;
    size_t count = 0;
};

// The tokens before the comment; tokens is kept by the pass from line to line, so that no line
// clears it again.
void split_tokens(std::string_view line, token_list& tokens) {
    tokens.count = 0;
    size_t pos = 0;
    for (;;) {
        pos = skip_blanks(line, pos);
        if (pos == line.size() || class_of(line[pos]) == BYTE_COMMENT || tokens.count == max_tokens) return;
        size_t start = pos;
        while (pos < line.size() && class_of(line[pos]) == BYTE_TOKEN) ++pos;
        tokens.items[tokens.count++] = line.substr(start, pos - start);
    }
}

bool is_label_token(std::string_view token) {
    return token[0] == ':' || token[0] == '.';
}

// The first definition of a name wins; a later one is ignored with a warning.
void define_label(assembly& as, std::string_view name) {
    try {
        uint32_t number = as.label_names.intern(name);
        if (number >= as.labels.size()) as.labels.resize(number + 1);
        label_def& label = as.labels[number];
        if (label.section == no_section) label = {as.current, label.weak, as.sections[as.current].counter};
        else if (!label.weak) warn(as, "Label " + std::string(name) + " defined twice, the first definition is kept");
    } catch (const std::bad_alloc&) {
        fatal(as, "Unable to allocate " + std::to_string(sizeof(label_def)) + " bytes of memory for label");
    }
}

bool has_section(const assembly& as) {
    return as.current != no_section;
}

// A line that puts bytes or a label in the section in effect: false when there is none. A piece
// notes that it used the section it inherits, so that the join checks that its earlier lines
// left one.
bool use_section(assembly& as) {
    if (as.current == inherited_section) as.inherited_used = true;
    return has_section(as);
}

// Returns whether the line may go on: a label needs a section and a valid name.
bool take_label(assembly& as, std::string_view name) {
    if (name.size() > max_label_length) {
        report(as, "Label too long");
        return false;
    }
    if (!use_section(as)) {
        report(as, "Missing section directive");
        return false;
    }
    define_label(as, name);
    return true;
}

bool makes_bytes(const opcode_def& op) {
    return op.kind == OP_INSTRUCTION || op.kind >= OP_DC_B;
}

// Runs of lines share their mnemonic (the dc.b lines of a text): the last one is kept.
const opcode_def* find_opcode(assembly& as, std::string_view name) {
    if (as.last_opcode && as.last_opcode->name == name) return as.last_opcode;
    const opcode_def* op = as.opcodes.find(name);
    if (op) as.last_opcode = op;
    return op;
}

// "weak :name", no opcode of its own: the template's stand-in for a label that the compiler or a
// plug-in may define first; the stand-in's second definition is then no fault.
void mark_weak(assembly& as, const token_list& tokens, size_t operand) {
    if (operand >= tokens.count) return report(as, "Too few operands");
    std::string_view name = tokens.items[operand];
    if (!is_label_token(name)) return report(as, "Unparseable operand");
    try {
        uint32_t number = as.label_names.intern(name);
        if (number >= as.labels.size()) as.labels.resize(number + 1);
        as.labels[number].weak = true;
    } catch (const std::bad_alloc&) {
        fatal(as, "Unable to allocate " + std::to_string(sizeof(label_def)) + " bytes of memory for label");
    }
}

void run_statement(assembly& as, const token_list& tokens, size_t first, std::string_view line) {
    if (tokens.items[first] == "weak") return mark_weak(as, tokens, first + 1);
    const opcode_def* op = find_opcode(as, tokens.items[first]);
    if (!op) {
        report(as, "Unparseable");
        return;
    }
    if (makes_bytes(*op) && !use_section(as)) {
        report(as, "Missing section directive");
        return;
    }
    operand_list operands(tokens.items.data() + first + 1, tokens.count - first - 1);
    if (op->kind == OP_INSTRUCTION)
        encode_instruction(as, *op, operands);
    else
        run_directive(as, *op, operands, line);
}

// A number of one to three digits at pos, followed by no token byte; its length is 0 when
// there is no such number.
number_read plain_byte_at(std::string_view line, size_t pos) {
    uint32_t value = 0;
    size_t end = pos;
    for (; end < line.size() && end - pos < 4 && line[end] >= '0' && line[end] <= '9'; ++end)
        value = value * 10 + uint32_t(line[end] - '0');
    size_t length = end - pos;
    if (length == 0 || length > 3 || (end < line.size() && class_of(line[end]) == BYTE_TOKEN)) return {};
    return {true, value, length};
}

// The dc.b lines of the texts ("dc.b 97 32 108"): every number is read where it stands; any
// other form, or more numbers than a line's tokens may hold, goes the general way. Measured on
// the bench's maximal listing (37 MB, one core), this saves 15% of brxasm's time against the
// tokens and the general dc.b.
bool run_plain_bytes(assembly& as, std::string_view line) {
    size_t pos = skip_blanks(line, 0);
    if (line.substr(pos, 5) != "dc.b " || !use_section(as)) return false;
    uint8_t bytes[max_tokens];
    size_t count = 0;
    for (pos += 5;;) {
        pos = skip_blanks(line, pos);
        if (pos == line.size() || line[pos] == ';') break;
        number_read number = plain_byte_at(line, pos);
        if (number.length == 0 || number.value > 255 || count == max_tokens - 1) return false;
        bytes[count++] = static_cast<uint8_t>(number.value);
        pos += number.length;
    }
    emit_bytes(as, bytes, count);
    return true;
}

void run_line(assembly& as, std::string_view line, token_list& tokens) {
    if (run_plain_bytes(as, line)) return;
    if (line[0] == '#') {
        if (!read_marker(as, line)) report(as, "Bad line marker");
        return;
    }
    // The comment is cut even inside a string; dc.b finds its string in the whole line.
    split_tokens(line, tokens);
    if (tokens.count == 0) return;
    size_t first = 0;
    if (is_label_token(tokens.items[0])) {
        if (!take_label(as, tokens.items[0])) return;
        first = 1;
    }
    if (first < tokens.count) run_statement(as, tokens, first, line);
}

}  // namespace

void report(assembly& as, std::string_view what) {
    as.out << brxasm_error_line(what, as.file_name, as.line_number);
    ++as.errors;
}

void warn(assembly& as, std::string_view what) {
    as.out << "Warning - " << what << " - File " << as.file_name << ", line " << as.line_number << "\n";
}

void fatal(assembly& as, std::string_view what) {
    as.out << "FATAL - " << what << "\n";
    throw assembly_fatal{};
}

void run_pass(assembly& as, listing_source& listing, int section) {
    reserve_room(as, listing.size());
    as.file_name = as.input_name;
    as.file_names.assign(1, as.file_name);
    as.line_number = 0;
    as.current = section;
    std::string_view line;
    token_list tokens;
    while (listing.next(line)) {
        ++as.line_number;
        run_line(as, line, tokens);
    }
}
