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

// The game prints a text up to its first zero byte: the warning names the line that holds one.
void warn_of_zero_byte(compiler_run& run, const std::string& text) {
    if (text.find('\0') == std::string::npos) return;
    const source_reader& r = *run.reader;
    const char* begin = r.content.data();
    for (std::string_view piece : r.body) {
        std::size_t at = piece.find('\0');
        if (at == std::string_view::npos || piece.data() < begin || piece.data() >= begin + r.content.size()) continue;
        int line = 1 + static_cast<int>(std::count(begin, piece.data() + at, '\n'));
        report_warning(run, line,
                       "A030: Aviso: el texto tiene un byte nulo y el juego solo mostrar\xE1 lo que va antes de "
                       "\xE9l.\n");
        return;
    }
}

void parse_text_section(compiler_run& run, const text_section& section) {
    expect(run, section.marker);
    while (current_type(run) == TOKEN_SLASH_NUMBER) {
        int32_t n = token_number(run);
        check_number(run, section, n);
        mark_text(run, section.kind, n);
        expect_at_line_start(run, TOKEN_SLASH_NUMBER);
        std::string body = read_text_body(run);
        warn_of_zero_byte(run, body);
        text_table_add(run.db.*section.table, n, std::move(body));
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
