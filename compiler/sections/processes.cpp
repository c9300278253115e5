#include <algorithm>

#include "diagnostics.h"
#include "reader.h"
#include "sections.h"
#include "source_marks.h"

namespace {

// A noun numbered below 20 may stand as the verb of an entry.
constexpr int max_noun_as_verb = 19;
constexpr int32_t first_interrupt_process = 3;

int32_t read_verb(compiler_run& run) {
    if (current_type(run) == TOKEN_UNDERSCORE) return ANY_WORD;
    const word_entry& word = known_word(run);
    if (word.type != VERB && !(word.type == NOUN && word.number <= max_noun_as_verb))
        report_error(run, ERROR_SEMANTIC, S_NOT_A_VERB);
    return word.number;
}

int32_t read_noun(compiler_run& run) {
    if (current_type(run) == TOKEN_UNDERSCORE) return ANY_WORD;
    if (!names_word(run)) report_error(run, ERROR_SYNTAX, TOKEN_WORD);
    const word_entry& word = known_word(run);
    if (word.type != NOUN) report_error(run, ERROR_SEMANTIC, S_NOT_A_NOUN);
    return word.number;
}

// After the first condact, a word in the first column begins the next entry.
void read_entry(compiler_run& run, int process) {
    if (run.db.process_table[process].size() >= max_entries_per_process)
        report_error(run, ERROR_SEMANTIC, S_TOO_MANY_ENTRIES);
    mark_entry(run, process);
    entry e;
    e.verb = read_verb(run);
    next_token(run);
    e.noun = read_noun(run);
    next_token(run);
    add_entry(run.db, process, e);
    read_condact(run, process);
    while (current_type(run) == TOKEN_WORD && !reader_of(run).at_line_start)
        read_condact(run, process);
}

void read_interrupt_mark(compiler_run& run, int32_t number) {
    if (current_text(run) != "INTERRUPT") report_error(run, ERROR_SEMANTIC, S_INTERRUPT_EXPECTED);
    if (run.db.interrupt_process != -1) report_error(run, ERROR_SEMANTIC, S_SECOND_INTERRUPT);
    run.db.interrupt_process = number;
    if (number < first_interrupt_process) report_error(run, ERROR_SEMANTIC, S_LOW_INTERRUPT);
    next_token(run);
}

int32_t read_process_header(compiler_run& run, int32_t previous) {
    expect(run, TOKEN_PRO);
    if (current_type(run) == TOKEN_WORD) read_interrupt_mark(run, previous + 1);
    if (current_type(run) != TOKEN_NUMBER) report_error(run, ERROR_SYNTAX, TOKEN_NUMBER);
    int32_t n = token_number(run);
    mark_process(run, n);
    if (n != previous + 1) report_error(run, ERROR_SEMANTIC, S_BAD_PROCESS_NUMBER);
    if (n >= process_count) report_error(run, ERROR_SEMANTIC, S_PROCESS_TOO_HIGH);
    next_token(run);
    return n;
}

bool begins_entry(const compiler_run& run) {
    return names_word(run) || current_type(run) == TOKEN_UNDERSCORE;
}

}  // namespace

void parse_processes(compiler_run& run) {
    int32_t previous = -1;
    while (current_type(run) == TOKEN_PRO) {
        int32_t n = read_process_header(run, previous);
        clear_process(run.db, n);
        while (begins_entry(run)) read_entry(run, n);
        run.db.last_process = std::max(run.db.last_process, n);
        previous = n;
    }
}
