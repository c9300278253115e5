#include <algorithm>

#include "diagnostics.h"
#include "reader.h"
#include "sections.h"
#include "source_marks.h"

namespace {

struct text_section {
    token_type marker;
    text_table adventure_database::*table;
    text_kind kind;
    int32_t adventure_database::*counter;
    bool consecutive;  // numbered 0, 1, 2 ... up to 255, else any numbers with the highest kept
};

const text_section system_messages = {TOKEN_STX, &adventure_database::system_messages, SYSTEM_TEXTS,
                                      &adventure_database::last_system_message, false};
const text_section user_messages = {TOKEN_MTX, &adventure_database::user_messages, USER_TEXTS,
                                    &adventure_database::last_user_message, false};
const text_section object_texts = {TOKEN_OTX, &adventure_database::object_texts, OBJECT_TEXTS,
                                   &adventure_database::last_object, true};
const text_section location_texts = {TOKEN_LTX, &adventure_database::location_texts, LOCATION_TEXTS,
                                     &adventure_database::last_location, true};

constexpr int32_t min_last_system_message = 60;
constexpr int32_t max_consecutive_text = 255;

// Tested on the header, before the body moves the reader on.
void check_number(compiler_run& run, const text_section& section, int32_t n) {
    int32_t& counter = run.db.*section.counter;
    if (!section.consecutive) {
        counter = std::max(counter, n);
        return;
    }
    ++counter;
    if (n != counter) report_error(run, ERROR_SEMANTIC, S_TEXT_OUT_OF_ORDER);
    if (n > max_consecutive_text) report_error(run, ERROR_SEMANTIC, S_TOO_MANY_TEXTS);
}

void parse_text_section(compiler_run& run, const text_section& section) {
    expect(run, section.marker);
    while (current_type(run) == TOKEN_SLASH_NUMBER) {
        int32_t n = token_number(run);
        check_number(run, section, n);
        mark_text(run, section.kind, n);
        expect_at_line_start(run, TOKEN_SLASH_NUMBER);
        text_table_add(run.db.*section.table, n, read_text_body(run));
    }
}

}  // namespace

void parse_system_messages(compiler_run& run) {
    parse_text_section(run, system_messages);
    if (run.db.last_system_message < min_last_system_message)
        report_error(run, ERROR_SEMANTIC, S_FEW_SYSTEM_MESSAGES);
}

void parse_user_messages(compiler_run& run) {
    parse_text_section(run, user_messages);
}

void parse_object_texts(compiler_run& run) {
    parse_text_section(run, object_texts);
}

void parse_location_texts(compiler_run& run) {
    parse_text_section(run, location_texts);
}
