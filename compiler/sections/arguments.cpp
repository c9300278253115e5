#include <algorithm>
#include <iterator>

#include "diagnostics.h"
#include "reader.h"
#include "sections.h"
#include "source_marks.h"

namespace {

constexpr int32_t max_flag = 255;
constexpr int32_t max_process = 255;

// The range of a numeric argument; upper is a counter of the database when it is set.
struct number_rule {
    arg_kind kind;
    int32_t lower;
    int32_t fixed_upper;
    int32_t adventure_database::*upper;
    int error;
};

const number_rule number_rules[] = {
    {ARG_FLAG, 0, max_flag, nullptr, S_FLAG_RANGE},
    {ARG_PERCENT, 1, 99, nullptr, S_PERCENT_RANGE},
    {ARG_OBJECT, 0, 0, &adventure_database::last_object, S_OBJECT_RANGE},
    {ARG_MESSAGE, 0, 0, &adventure_database::last_user_message, S_MESSAGE_RANGE},
    {ARG_SYSMESS, 0, 0, &adventure_database::last_system_message, S_SYSMESS_RANGE},
    {ARG_PROCESS, 0, max_process, nullptr, S_PROCESS_RANGE},
    {ARG_LOCATION, 0, 0, &adventure_database::last_location, S_LOCATION_RANGE},
};

struct word_rule {
    arg_kind kind;
    word_type type;
    int error;  // the adjective message serves for adverbs and prepositions too
};

const word_rule word_rules[] = {
    {ARG_ADJECTIVE, ADJECTIVE, S_NOT_AN_ADJECTIVE},
    {ARG_ADVERB, ADVERB, S_NOT_AN_ADJECTIVE},
    {ARG_PREPOSITION, PREPOSITION, S_NOT_AN_ADJECTIVE},
    {ARG_NOUN, NOUN, S_NOT_A_NOUN},
};

const struct {
    const char* word;
    int32_t location;
} location_words[] = {
    {"WORN", LOCATION_WORN}, {"CARRIED", LOCATION_CARRIED}, {"HERE", LOCATION_HERE}};

template <typename Rule, std::size_t N>
const Rule* rule_for(const Rule (&rules)[N], int32_t kind) {
    auto it = std::find_if(rules, rules + N, [&](const Rule& r) { return r.kind == kind; });
    return it == rules + N ? nullptr : it;
}

int32_t read_number(compiler_run& run) {
    if (current_type(run) != TOKEN_NUMBER) report_error(run, ERROR_SYNTAX, TOKEN_NUMBER);
    return token_number(run);
}

// A number argument, ranged by its rule; ARG_VALUE, and kinds that only a plug-in row can
// carry, take any number.
int32_t read_ranged_number(compiler_run& run, int32_t kind) {
    int32_t n = read_number(run);
    const number_rule* rule = rule_for(number_rules, kind);
    if (!rule) return n;
    int32_t upper = rule->upper ? run.db.*rule->upper : rule->fixed_upper;
    if (n < rule->lower || n > upper) report_error(run, ERROR_SEMANTIC, rule->error);
    if (kind == ARG_PROCESS) run.db.last_process = std::max(run.db.last_process, n);
    return n;
}

// Besides the locations of the adventure: 252 to 255, "_" (-1), WORN, CARRIED and HERE.
int32_t read_location_plus(compiler_run& run) {
    if (current_type(run) == TOKEN_UNDERSCORE) return -1;
    if (current_type(run) == TOKEN_WORD) {
        for (const auto& w : location_words)
            if (current_text(run) == w.word) return w.location;
        report_error(run, ERROR_SEMANTIC, S_LOCATION_RANGE);
    }
    int32_t n = read_number(run);
    if (n > run.db.last_location && (n < LOCATION_NOT_CREATED || n > LOCATION_HERE))
        report_error(run, ERROR_SEMANTIC, S_LOCATION_RANGE);
    return n;
}

// A number is taken as written, without a vocabulary test.
int32_t read_word_argument(compiler_run& run, const word_rule& rule) {
    switch (current_type(run)) {
    case TOKEN_UNDERSCORE:
        return NO_WORD;
    case TOKEN_NUMBER:
        return token_number(run);
    case TOKEN_WORD: {
        const word_entry* word = find_word(run.db, current_text(run));
        if (!word || word->type != rule.type) report_error(run, ERROR_SEMANTIC, rule.error);
        return word->number;
    }
    default:
        report_error(run, ERROR_SYNTAX, TOKEN_WORD);
    }
}

int32_t read_string_argument(compiler_run& run) {
    if (current_type(run) != TOKEN_STRING) report_error(run, ERROR_SYNTAX, TOKEN_STRING);
    auto number = static_cast<int32_t>(run.db.write_texts.size());
    text_table_add(run.db.write_texts, number, current_text(run));
    return number;
}

// A flag reference stands in any position that takes an argument, whatever its kind.
int32_t read_flag_reference(compiler_run& run) {
    int32_t n = token_number(run);
    if (n > max_flag) report_error(run, ERROR_SEMANTIC, S_FLAG_RANGE);
    return n | FLAG_REFERENCE_BIT;
}

int32_t read_argument_value(compiler_run& run, int32_t kind) {
    if (current_type(run) == TOKEN_FLAG_REF) return read_flag_reference(run);
    if (kind == ARG_LOCATION_PLUS) return read_location_plus(run);
    if (kind == ARG_STRING) return read_string_argument(run);
    if (const word_rule* rule = rule_for(word_rules, kind)) return read_word_argument(run, *rule);
    return read_ranged_number(run, kind);
}

// A position of kind ARG_NONE reads nothing, so a flag reference there is left to the entry
// parser, which reports it as out of place.
int32_t read_argument(compiler_run& run, int32_t kind) {
    if (kind == ARG_NONE) return -1;
    int32_t value = read_argument_value(run, kind);
    next_token(run);
    return value;
}

}  // namespace

void read_condact(compiler_run& run, int process) {
    if (current_type(run) != TOKEN_WORD) report_error(run, ERROR_SYNTAX, TOKEN_WORD);
    mark_condact(run, process);
    int32_t row = find_condact(run.db, current_text(run));
    if (row == 0) report_error(run, ERROR_SEMANTIC, S_NOT_A_CONDACT);
    if (run.db.process_table[process].back().condacts.size() >= max_condacts_per_entry)
        report_error(run, ERROR_SEMANTIC, S_TOO_MANY_CONDACTS);
    next_token(run);
    const condact_def& def = run.db.condact_table[row];
    condact_call call{row, -1, -1, -1};
    call.arg1 = read_argument(run, def.args[0]);
    call.arg2 = read_argument(run, def.args[1]);
    call.arg3 = read_argument(run, def.args[2]);
    add_condact(run.db, process, call);
}
