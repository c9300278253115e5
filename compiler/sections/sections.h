// The section parsers: each reads its section from the current token on, through the source
// reader, into the adventure database, and leaves the first token after it as the current one.
#pragma once

#include "database.h"
#include "run.h"

// The whole source from its first token, in the fixed section order, with the progress lines;
// then the end of the file must follow.
void parse_sections(compiler_run& run);

void parse_control(compiler_run& run);
void parse_vocabulary(compiler_run& run);
void parse_system_messages(compiler_run& run);
void parse_user_messages(compiler_run& run);
void parse_object_texts(compiler_run& run);
void parse_location_texts(compiler_run& run);
void parse_connections(compiler_run& run);
void parse_objects(compiler_run& run);
void parse_processes(compiler_run& run);

// One condact of an entry: its name and arguments, appended to the last entry of process.
void read_condact(compiler_run& run, int process);

// The vocabulary word of the current word or number token; S090 when there is none.
const word_entry& known_word(compiler_run& run);
// Whether the current token can name a vocabulary word.
bool names_word(const compiler_run& run);
