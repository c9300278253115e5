#include "diagnostics.h"
#include "reader.h"
#include "sections.h"
#include "source_marks.h"

namespace {

// Any word numbered up to 13 may be a direction, and a verb of any number.
constexpr int max_direction_number = 13;

int32_t read_direction(compiler_run& run) {
    const word_entry* word = find_word(run.db, current_text(run));
    if (!word || (word->number > max_direction_number && word->type != VERB))
        report_error(run, ERROR_SEMANTIC, S_NOT_A_DIRECTION);
    // A verb numbered 16 or more has no slot in the row.
    if (word->number >= direction_slots) report_error(run, ERROR_SEMANTIC, S_DIRECTION_SLOT_TOO_HIGH);
    return word->number;
}

void read_exits(compiler_run& run, int location) {
    while (current_type(run) == TOKEN_WORD) {
        int32_t slot = read_direction(run);
        mark_exit(run, location, slot);
        if (next_token(run) != TOKEN_NUMBER) report_error(run, ERROR_SYNTAX, TOKEN_NUMBER);
        set_connection(run.db, location, slot, token_number(run));
        next_token(run);
    }
}

}  // namespace

void parse_connections(compiler_run& run) {
    expect(run, TOKEN_CON);
    while (current_type(run) == TOKEN_SLASH_NUMBER) {
        int32_t n = token_number(run);
        if (n != ++run.db.last_connection) report_error(run, ERROR_SEMANTIC, S_CONNECTIONS_OUT_OF_ORDER);
        if (n >= location_count) report_error(run, ERROR_SEMANTIC, S_CONNECTION_ROW_TOO_HIGH);
        expect(run, TOKEN_SLASH_NUMBER);
        read_exits(run, n);
    }
}
