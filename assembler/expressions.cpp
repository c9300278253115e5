// Numbers and label expressions, shared by the directives and the instruction operands. A label
// is only named here; its address is filled in by the fix-ups once the layout is known.
#include <ostream>

#include "assembler.h"

namespace {

int digit_value(char c, int base) {
    int value = -1;
    if (c >= '0' && c <= '9') value = c - '0';
    else if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
    return value < base ? value : -1;
}

uint32_t label_number(assembly& as, std::string_view name) {
    uint32_t number = as.label_names.intern(name);
    if (number >= as.labels.size()) as.labels.resize(number + 1);
    return number;
}

// ":name", ":name:N" or ":name::other" (a "." name works the same way).
expression_value evaluate_label(assembly& as, std::string_view text) {
    expression_value result;
    size_t colon = text.find(':', 1);
    std::string_view name = text.substr(0, colon);
    std::string_view rest = colon == std::string_view::npos ? "" : text.substr(colon);
    bool other_label = rest.size() > 1 && rest[1] == ':';
    std::string_view other = other_label ? rest.substr(1) : "";
    if (name.size() > max_label_length || other.size() > max_label_length) {
        result.status = EXPR_LABEL_TOO_LONG;
        return result;
    }
    number_read addend;
    if (!rest.empty() && !other_label) {
        addend = read_number(rest.substr(1));
        if (!addend.ok) return result;
    }
    result.value = addend.value;
    result.label = label_number(as, name);
    if (other_label) result.other = label_number(as, other);
    result.status = EXPR_OK;
    result.is_label = true;
    return result;
}

}  // namespace

// An optional minus sign and decimal digits, or "0x" and hexadecimal digits; reading stops at
// the first character that cannot continue the number. Values beyond 32 bits are refused.
number_read read_number(std::string_view text) {
    number_read result;
    size_t pos = 0;
    bool negative = !text.empty() && text[0] == '-';
    if (negative) ++pos;
    bool hex = text.size() >= pos + 2 && text[pos] == '0' && text[pos + 1] == 'x';
    if (hex) pos += 2;
    const uint64_t limit = negative ? 0x80000000ull : 0xFFFFFFFFull;
    uint64_t magnitude = 0;
    size_t first = pos;
    if (hex) {
        for (int digit; pos < text.size() && (digit = digit_value(text[pos], 16)) >= 0; ++pos) {
            magnitude = magnitude * 16 + unsigned(digit);
            if (magnitude > limit) return result;
        }
    } else {
        for (unsigned digit; pos < text.size() && (digit = unsigned(text[pos] - '0')) < 10; ++pos) {
            magnitude = magnitude * 10 + digit;
            if (magnitude > limit) return result;
        }
    }
    if (pos == first) return result;
    result.ok = true;
    result.value = static_cast<uint32_t>(negative ? 0 - magnitude : magnitude);
    result.length = pos;
    return result;
}

expression_value evaluate_expression(assembly& as, std::string_view text) {
    if (text.empty()) return {};
    if (text[0] == ':' || text[0] == '.') return evaluate_label(as, text);
    number_read number = read_number(text);
    if (!number.ok) return {};
    expression_value result;
    result.status = EXPR_OK;
    result.value = number.value;
    return result;
}

bool report_expression_error(assembly& as, expression_status status) {
    if (status == EXPR_UNPARSEABLE) report(as, "Unparseable operand");
    if (status == EXPR_LABEL_TOO_LONG) report(as, "Label too long");
    return status != EXPR_OK;
}

// The value part of a constant operand: the text before its first "." (a leading "." is the
// start of a label name, not a suffix).
std::string_view cut_at_dot(std::string_view operand) {
    return operand.substr(0, operand.find('.', 1));
}
