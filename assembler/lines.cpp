// Reading the listing: line pieces, line markers, comments, tokens, labels, and the dispatch of
// each line to the directives or the instruction encoder.
#include <new>
#include <ostream>

#include "assembler.h"
#include "brx/toolchain.h"

namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A line is read up to max_line_piece bytes at a time; each piece counts as a line.
std::string_view next_piece(std::string_view listing, size_t& pos) {
    std::string_view rest = listing.substr(pos, max_line_piece);
    size_t end = rest.find('\n');
    std::string_view piece = end == std::string_view::npos ? rest : rest.substr(0, end + 1);
    pos += piece.size();
    return piece;
}

size_t skip_blanks(std::string_view text, size_t pos) {
    while (pos < text.size() && is_blank(text[pos])) ++pos;
    return pos;
}

size_t skip_token(std::string_view text, size_t pos) {
    while (pos < text.size() && !is_blank(text[pos])) ++pos;
    return pos;
}

// " # N \"NAME\"": the next line is line N of NAME. NAME holds no blanks.
bool read_marker(assembly& as, std::string_view line) {
    size_t pos = skip_blanks(line, 1);
    size_t digits_end = line.find_first_not_of("0123456789", pos);
    if (digits_end == std::string_view::npos || digits_end == pos || digits_end - pos > 9)
        return false;
    long number = std::stol(std::string(line.substr(pos, digits_end - pos)));
    pos = skip_blanks(line, digits_end);
    if (pos >= line.size() || line[pos] != '"') return false;
    size_t name_end = pos + 1;
    while (name_end < line.size() && line[name_end] != '"' && !is_blank(line[name_end])) ++name_end;
    if (name_end == line.size() || line[name_end] != '"') return false;
    as.file_name = std::string(line.substr(pos + 1, name_end - pos - 1));
    as.line_number = number - 1;
    return true;
}

struct token_list {
    std::array<std::string_view, max_tokens> items;
    size_t count = 0;
};

token_list split_tokens(std::string_view code) {
    token_list tokens;
    size_t pos = skip_blanks(code, 0);
    while (pos < code.size() && tokens.count < max_tokens) {
        size_t end = skip_token(code, pos);
        tokens.items[tokens.count++] = code.substr(pos, end - pos);
        pos = skip_blanks(code, end);
    }
    return tokens;
}

bool is_label_token(std::string_view token) {
    return token[0] == ':' || token[0] == '.';
}

// The first definition of a name wins; later ones are ignored without a message.
void define_label(assembly& as, std::string_view name) {
    if (as.pass != 1) return;
    try {
        as.labels.try_emplace(std::string(name), label_def{as.current, as.sections[as.current].counter});
    } catch (const std::bad_alloc&) {
        fatal(as, "Unable to allocate " + std::to_string(sizeof(name_map<label_def>::value_type)) +
                      " bytes of memory for label");
    }
}

// Returns whether the line may go on: a label needs a section and a valid name.
bool take_label(assembly& as, std::string_view name) {
    if (name.size() > max_label_length) {
        report(as, "Label too long");
        return false;
    }
    if (as.current == no_section) {
        report(as, "Missing section directive");
        return false;
    }
    define_label(as, name);
    return true;
}

bool makes_bytes(const opcode_def& op) {
    return op.kind == OP_INSTRUCTION || op.kind >= OP_DC_B;
}

void run_statement(assembly& as, const token_list& tokens, size_t first, std::string_view line) {
    auto found = as.opcodes.find(tokens.items[first]);
    if (found == as.opcodes.end()) {
        report(as, "Unparseable");
        return;
    }
    const opcode_def& op = *found->second;
    if (makes_bytes(op) && as.current == no_section) {
        report(as, "Missing section directive");
        return;
    }
    operand_list operands(tokens.items.data() + first + 1, tokens.count - first - 1);
    if (op.kind == OP_INSTRUCTION)
        encode_instruction(as, op, operands);
    else
        run_directive(as, op, operands, line);
}

void run_line(assembly& as, std::string_view line) {
    if (line[0] == '#') {
        if (!read_marker(as, line)) report(as, "Bad line marker");
        return;
    }
    // The comment is cut even inside a string; dc.b finds its string in the whole line.
    token_list tokens = split_tokens(line.substr(0, line.find(';')));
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

void fatal(assembly& as, std::string_view what) {
    as.out << "FATAL - " << what << "\n";
    throw assembly_fatal{};
}

void run_pass(assembly& as, std::string_view listing, int pass) {
    as.pass = pass;
    as.file_name = as.input_name;
    as.line_number = 0;
    as.current = no_section;
    for (section_state& section : as.sections) section.counter = 0;
    size_t pos = 0;
    while (pos < listing.size()) {
        std::string_view line = next_piece(listing, pos);
        ++as.line_number;
        run_line(as, line);
    }
}
