#include <optional>

#include "diagnostics.h"
#include "reader.h"
#include "sections.h"
#include "source_marks.h"

namespace {

constexpr std::size_t attribute_bits = 32;

int32_t read_location(compiler_run& run) {
    switch (current_type(run)) {
    case TOKEN_NUMBER:
        return token_number(run);
    case TOKEN_UNDERSCORE:
        return LOCATION_NOT_CREATED;
    case TOKEN_WORD:
        if (current_text(run) == "WORN") return LOCATION_WORN;
        if (current_text(run) == "CARRIED") return LOCATION_CARRIED;
        report_error(run, ERROR_SEMANTIC, S_BAD_OBJECT_LOCATION);
    default:
        report_error(run, ERROR_SYNTAX, TOKEN_NUMBER);
    }
}

int32_t read_weight(compiler_run& run) {
    if (current_type(run) != TOKEN_NUMBER) report_error(run, ERROR_SYNTAX, TOKEN_NUMBER);
    return token_number(run);
}

// The noun or adjective of an object: a vocabulary word of the given type, or "_" for none.
// Any other token is left for the adjective, which reports it.
std::optional<int32_t> read_object_word(compiler_run& run, word_type type, int not_of_type) {
    if (current_type(run) == TOKEN_UNDERSCORE) return NO_WORD;
    if (!names_word(run)) return std::nullopt;
    const word_entry& word = known_word(run);
    if (word.type != type) report_error(run, ERROR_SEMANTIC, not_of_type);
    return word.number;
}

int32_t read_adjective(compiler_run& run) {
    auto adjective = read_object_word(run, ADJECTIVE, S_NOT_AN_ADJECTIVE);
    if (!adjective) report_error(run, ERROR_SYNTAX, TOKEN_WORD);
    return *adjective;
}

// Character i of the 32, counting from the left, is bit i. An attribute word that is not
// given is zero.
int32_t read_attributes(compiler_run& run) {
    if (current_type(run) != TOKEN_NUMBER) return 0;
    const std::string& text = current_text(run);
    if (text.size() != attribute_bits || text.find_first_not_of("01") != std::string::npos)
        report_error(run, ERROR_SEMANTIC, S_BAD_ATTRIBUTES);
    uint32_t bits = 0;
    for (std::size_t i = 0; i < attribute_bits; ++i)
        if (text[i] == '1') bits |= uint32_t{1} << i;
    next_token(run);
    return static_cast<int32_t>(bits);
}

object_record read_object(compiler_run& run) {
    object_record object;
    object.location = read_location(run);
    next_token(run);
    object.weight = read_weight(run);
    next_token(run);
    auto noun = read_object_word(run, NOUN, S_NOT_A_NOUN);
    if (noun) next_token(run);
    object.adjective = read_adjective(run);
    object.noun = noun.value_or(NO_WORD);
    next_token(run);
    object.attributes_1 = read_attributes(run);
    object.attributes_2 = read_attributes(run);
    return object;
}

}  // namespace

void parse_objects(compiler_run& run) {
    expect(run, TOKEN_OBJ);
    int32_t previous = -1;
    while (current_type(run) == TOKEN_SLASH_NUMBER) {
        int32_t n = token_number(run);
        if (n != previous + 1 || n > run.db.last_object)
            report_error(run, ERROR_SEMANTIC, S_BAD_OBJECT_NUMBER);
        mark_object(run, n);
        next_token(run);
        set_object(run.db, n, read_object(run));
        previous = n;
    }
}
