// Process code: one Glulx function per process. The generated code holds no game logic: it
// picks the entries that apply, pushes the condacts' arguments, calls the runtime's routine of
// every condact, tests the results and leaves the function when an action says so.
#include <ostream>

#include "listing.h"

namespace {

constexpr uint32_t flag_number_mask = 0x7FFFFFFF;

// A flag reference is the flag number (0 to 255) with bit 31 set. Other values with bit 31 set,
// such as -1 for "_" as a location, are literals.
bool is_flag_reference(int32_t value) {
    auto bits = static_cast<uint32_t>(value);
    return (bits & ~flag_number_mask) != 0 && (bits & flag_number_mask) <= 255;
}

void write_process_table(std::ostream& out, const adventure_database& db) {
    out << ":tabla_procesos\n";
    for (int i = 0; i <= db.last_process; ++i) {
        if (i % 8 == 0) out << "\n dc.l";
        out << strf(" :pro%03d", i);
    }
    out << "\n\n" << strf(":ultimo_proceso dc.l %d.l\n", db.last_process);
    out << (db.interrupt_process != -1 ? ":hay_interrupt dc.l 1\n\n" : ":hay_interrupt dc.l 0\n\n");
}

// Re-entry after DOALL: the preamble jumps to the entry that DOALL stored, relative to the label
// right after the jump, so that label must stay where it is.
void write_process_start(std::ostream& out, const adventure_database& db, int i) {
    if (i == db.interrupt_process) out << ":interrupt_proc\n";
    out << strf(":pro%03d\n dc.b 0xc1 0x04 0x03 0x00 0x00\n:pro%03d_restart\n", i, i);
    out << strf(" jz (:bandera_en_doall).l :no_entrada_para_doall_p%03d.l\n"
                " jne (:proceso_en_doall).l %03d.l :no_entrada_para_doall_p%03d.l\n"
                " jump (:entrada_para_doall).l\n"
                ":no_entrada_para_doall_p%03d\n",
                i, i, i, i);
}

void write_entry_test(std::ostream& out, const adventure_database& db, const entry& e, int i,
                      int n) {
    out << strf(":p%03de%04d\n", i, n);
    out << "; " << word_for(db, e.verb, VERB) << " " << word_for(db, e.noun, NOUN) << "\n";
    out << strf(" jz (:bandera_en_response).l :p%03de%04d_condactos.l\n", i, n);
    if (e.verb != -1) out << strf(" jne (:flag033).l 0x%x.l :p%03de%04d.l\n", e.verb, i, n + 1);
    if (e.noun != -1) out << strf(" jne (:flag034).l 0x%x.l :p%03de%04d.l\n", e.noun, i, n + 1);
    out << strf(":p%03de%04d_condactos\n", i, n);
}

void write_doall_resume(std::ostream& out, int i, int next) {
    out << strf(" copy :p%03de%04d.l {4}.l\n", i, next)
        << strf(" sub {4}.l :no_entrada_para_doall_p%03d.l {4}.l\n", i)
        << " add {4}.l 2.l {4}.l\n"
        << " copy {4}.l (:entrada_para_doall).l\n"
        << strf(" copy %d.l (:proceso_en_doall).l\n", i);
}

// Pushes the present arguments, last first, so that the first one is the routine's first.
int push_arguments(std::ostream& out, const condact_def& def, const condact_call& call) {
    const int32_t values[3] = {call.arg1, call.arg2, call.arg3};
    int count = 0;
    for (int a = 2; a >= 0; --a) {
        if (def.args[a] == ARG_NONE) continue;
        ++count;
        auto bits = static_cast<uint32_t>(values[a]);
        if (is_flag_reference(values[a]))
            out << strf(" copy (:flag%03u).l (sp)\n", bits & flag_number_mask);
        else
            out << strf(" copy 0x%x.l (sp)\n", bits);
    }
    return count;
}

void write_call(std::ostream& out, std::ostream& messages, const condact_def& def, int count,
                int i, int next) {
    std::string routine = lower_ascii(def.name);
    if (def.kind == CONDACT_CONDITION) {
        out << strf(" call :cnd_%s.l 0x%x.b (sp)\n", routine.c_str(), count)
            << strf(" jz (sp) :p%03de%04d.l\n", i, next);
    } else if (def.kind == CONDACT_ACTION) {
        out << strf(" call :acc_%s.l %x.b ~\n", routine.c_str(), count);
        if (def.name == "PROCESS")
            out << strf(" jnz (:bandera_describir_localidad).l :p%03de9999.l\n", i)
                << " jnz (:bandera_salir).l 0 ; por si se ha ejecutado END\n";
    } else {
        messages << "ERROR: tipo de condacto no reconocido\n";
    }
}

void write_exit(std::ostream& out, const condact_def& def, int i) {
    if (def.exit_kind == EXIT_DESCRIBE || def.exit_kind == EXIT_END_GAME || def.exit_kind == EXIT_END_TURN)
        out << " return 0 ; debemos salir de todas las funciones\n";
    else if (def.exit_kind == EXIT_ON_FAILURE)
        out << strf(" jz (:exito).l :p%03de9999.l ; debemos salir de la tabla\n", i);
}

void write_condact(std::ostream& out, compiler_run& run, const condact_call& call, int i,
                   int next) {
    const condact_def& def = run.db.condact_table.at(call.condact);
    if (def.name == "DOALL") write_doall_resume(out, i, next);
    if (def.name == "RESTART") out << strf(" jump :pro%03d_restart.l\n", i);
    int count = push_arguments(out, def, call);
    write_call(out, *run.out, def, count, i, next);
    write_exit(out, def, i);
}

void write_process(std::ostream& out, compiler_run& run, int i) {
    write_process_start(out, run.db, i);
    const std::vector<entry>& entries = run.db.process_table[i];
    for (size_t n = 0; n < entries.size(); ++n) {
        int number = static_cast<int>(n);
        write_entry_test(out, run.db, entries[n], i, number);
        for (const condact_call& call : entries[n].condacts)
            write_condact(out, run, call, i, number + 1);
    }
    out << strf(":p%03de%04d\n:p%03de9999\nreturn 0\n", i, static_cast<int>(entries.size()), i);
}

}  // namespace

void write_process_code(std::ostream& listing, compiler_run& run) {
    write_process_table(listing, run.db);
    for (int i = 0; i <= run.db.last_process; ++i) write_process(listing, run, i);
}
