#include "source_marks.h"

#include "reader.h"

namespace {

int32_t line_of(const compiler_run& run) {
    return run.reader ? run.reader->line_number : 0;
}

}  // namespace

void mark_word(compiler_run& run, const std::string& text, int32_t number, int32_t type) {
    if (run.marks) run.marks->words.push_back({text, number, type, line_of(run)});
}

void mark_text(compiler_run& run, text_kind kind, int32_t number) {
    if (run.marks) run.marks->texts[kind].push_back({number, line_of(run)});
}

void mark_exit(compiler_run& run, int32_t location, int32_t slot) {
    if (run.marks) run.marks->exits.push_back({location, slot, line_of(run)});
}

void mark_object(compiler_run& run, int32_t number) {
    if (run.marks) run.marks->objects.push_back({number, line_of(run)});
}

void mark_process(compiler_run& run, int32_t number) {
    if (run.marks) run.marks->processes.push_back({number, line_of(run)});
}

void mark_entry(compiler_run& run, int process) {
    if (run.marks) run.marks->entries[process].push_back({line_of(run), {}});
}

void mark_condact(compiler_run& run, int process) {
    if (run.marks && !run.marks->entries[process].empty())
        run.marks->entries[process].back().condact_lines.push_back(line_of(run));
}
