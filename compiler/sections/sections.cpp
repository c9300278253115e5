#include "sections.h"

#include <ostream>

#include "reader.h"

namespace {

const struct {
    const char* progress;
    void (*parse)(compiler_run&);
} section_parsers[] = {
    {"Analizando /CTL...\n", parse_control},
    {"Analizando /VOC...\n", parse_vocabulary},
    {"Analizando /STX...\n", parse_system_messages},
    {"Analizando /MTX...\n", parse_user_messages},
    {"Analizando /OTX...\n", parse_object_texts},
    {"Analizando /LTX...\n", parse_location_texts},
    {"Analizando /CON...\n", parse_connections},
    {"Analizando /OBJ...\n", parse_objects},
    {"Analizando /PRO...\n", parse_processes},
};

}  // namespace

void parse_sections(compiler_run& run) {
    clear_vocabulary(run.db);
    clear_connections(run.db);
    for (const auto& section : section_parsers) {
        *run.out << section.progress;
        section.parse(run);
    }
    expect(run, TOKEN_EOF);
    *run.out << "Analisis completado.\n";
}
