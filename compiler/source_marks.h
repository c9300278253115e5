// Where the parts of a game stand in its source, for the tools that report on a game once it has
// been read (the checker). The compiler itself keeps none: a run without marks notes nothing.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "database.h"
#include "run.h"

enum text_kind { SYSTEM_TEXTS, USER_TEXTS, OBJECT_TEXTS, LOCATION_TEXTS };

struct word_mark {
    std::string text;
    int32_t number;  // as written, before the format keeps its low byte
    int32_t type;
    int32_t line;
};

struct numbered_mark {
    int32_t number;
    int32_t line;
};

struct exit_mark {
    int32_t location, slot, line;
};

struct entry_mark {
    int32_t line;
    std::vector<int32_t> condact_lines;
};

struct source_marks {
    std::vector<word_mark> words;
    std::array<std::vector<numbered_mark>, 4> texts;
    std::vector<exit_mark> exits;
    std::vector<numbered_mark> objects;
    std::vector<numbered_mark> processes;
    std::array<std::vector<entry_mark>, process_count> entries;
};

void mark_word(compiler_run& run, const std::string& text, int32_t number, int32_t type);
void mark_text(compiler_run& run, text_kind kind, int32_t number);
void mark_exit(compiler_run& run, int32_t location, int32_t slot);
void mark_object(compiler_run& run, int32_t number);
void mark_process(compiler_run& run, int32_t number);
void mark_entry(compiler_run& run, int process);
void mark_condact(compiler_run& run, int process);
