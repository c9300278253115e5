// Process code: one Glulx function per process. The generated code holds no game logic: it
// picks the entries that apply, pushes the condacts' arguments, calls the runtime's routine of
// every condact, tests the results and leaves the function when an action says so.
#include <algorithm>
#include <array>
#include <cassert>
#include <vector>

#include "brx/runtime_names.h"
#include "listing.h"

namespace {

constexpr uint32_t flag_number_mask = 0x7FFFFFFF;

// A flag reference is the flag number (0 to 255) with bit 31 set. Other values with bit 31 set,
// such as -1 for "_" as a location, are literals.
bool is_flag_reference(int32_t value) {
    auto bits = static_cast<uint32_t>(value);
    return (bits & ~flag_number_mask) != 0 && (bits & flag_number_mask) <= 255;
}

// The label after a process's last entry, where an entry that leaves the table goes.
constexpr int exit_entry = 9999;

// ":p%03de%04d", the label of entry n of process i (exit_entry: the table's exit): the listing's
// most frequent text, formatted once per entry and copied at each use.
class entry_label {
public:
    entry_label(int process, int entry) {
        char* end = std::copy_n(":p", 2, text_.data());
        end = put_zero_padded(end, {static_cast<uint64_t>(process), 3});
        *end++ = 'e';
        end = put_zero_padded(end, {static_cast<uint64_t>(entry), 4});
        length_ = static_cast<size_t>(end - text_.data());
    }
    std::string_view text() const { return {text_.data(), length_}; }

private:
    std::array<char, 2 + 20 + 1 + 20> text_;
    size_t length_;
};

output_buffer& operator<<(output_buffer& out, const entry_label& label) {
    return out << label.text();
}

zero_padded process_number(int i) {
    return {static_cast<uint64_t>(i), 3};
}

void write_process_table(output_buffer& out, const adventure_database& db) {
    out << ":tabla_procesos\n";
    for (int i = 0; i <= db.last_process; ++i) {
        if (i % 8 == 0) out << "\n dc.l";
        out << " :pro" << process_number(i);
    }
    out << "\n\n:ultimo_proceso dc.l " << decimal{db.last_process} << ".l\n";
    out << (db.interrupt_process != -1 ? ":hay_interrupt dc.l 1\n\n" : ":hay_interrupt dc.l 0\n\n");
}

// Re-entry after DOALL: the preamble jumps to the entry that DOALL stored, relative to the label
// right after the jump, so that label must stay where it is. The process's function takes no
// argument; its three locals serve the DOALL code.
void write_process_start(output_buffer& out, const adventure_database& db, int i) {
    if (i == db.interrupt_process) out << ":interrupt_proc\n";
    zero_padded n = process_number(i);
    out << ":pro" << n << '\n' << function_header(3) << ":pro" << n << "_restart\n";
    out << " jz (:bandera_en_doall).l :no_entrada_para_doall_p" << n << ".l\n"
        << " jne (:proceso_en_doall).l " << n << ".l :no_entrada_para_doall_p" << n << ".l\n"
        << " jump (:entrada_para_doall).l\n"
        << ":no_entrada_para_doall_p" << n << '\n';
}

// The label of every flag, spelt once for the whole process code.
std::vector<std::string> flag_labels() {
    std::vector<std::string> labels;
    for (int flag = 0; flag <= 255; ++flag) labels.push_back(flag_label(flag));
    return labels;
}

void write_entry_test(output_buffer& out, const adventure_database& db, const std::vector<std::string>& flags,
                      const entry& e, const entry_label& label, const entry_label& next) {
    out << label << "\n; " << word_for(db, e.verb, VERB) << ' ' << word_for(db, e.noun, NOUN) << '\n';
    out << " jz (:bandera_en_response).l " << label << "_condactos.l\n";
    if (e.verb != ANY_WORD)
        out << " jne (" << flags[verb_flag] << ").l 0x" << hex{static_cast<uint32_t>(e.verb)} << ".l " << next << ".l\n";
    if (e.noun != ANY_WORD)
        out << " jne (" << flags[noun_flag] << ").l 0x" << hex{static_cast<uint32_t>(e.noun)} << ".l " << next << ".l\n";
    out << label << "_condactos\n";
}

void write_doall_resume(output_buffer& out, int i, const entry_label& next) {
    out << " copy " << next << ".l {4}.l\n sub {4}.l :no_entrada_para_doall_p"
        << process_number(i) << ".l {4}.l\n add {4}.l 2.l {4}.l\n copy {4}.l (:entrada_para_doall).l\n copy "
        << decimal{i} << ".l (:proceso_en_doall).l\n";
}

// Pushes the present arguments, last first, so that the first one is the routine's first.
int push_arguments(output_buffer& out, const std::vector<std::string>& flags, const condact_def& def,
                   const condact_call& call) {
    const int32_t values[3] = {call.arg1, call.arg2, call.arg3};
    int count = 0;
    for (int a = 2; a >= 0; --a) {
        if (def.args[a] == ARG_NONE) continue;
        ++count;
        auto bits = static_cast<uint32_t>(values[a]);
        if (is_flag_reference(values[a]))
            out << " copy (" << flags[bits & flag_number_mask] << ").l (sp)\n";
        else
            out << " copy 0x" << hex{bits} << ".l (sp)\n";
    }
    return count;
}

// What the code of a condact row needs, worked out once per row instead of at every call.
struct condact_code {
    std::string call;  // " call " and the runtime's routine, named in lower case, up to the count
    bool doall;
    bool restart;
    bool process;
};

std::string call_text(const condact_def& def) {
    std::string routine = lower_ascii(def.name);
    return def.kind == CONDACT_CONDITION ? " call :cnd_" + routine + ".l 0x" : " call :acc_" + routine + ".l ";
}

std::vector<condact_code> condact_codes(const adventure_database& db) {
    std::vector<condact_code> codes;
    codes.reserve(db.condact_table.size());
    for (const condact_def& def : db.condact_table)
        codes.push_back({call_text(def), def.name == "DOALL", def.name == "RESTART", def.name == "PROCESS"});
    return codes;
}

// Every row is a condition or an action: the table and the plug-in reader make no other kind.
void write_call(output_buffer& out, const condact_def& def, const condact_code& code, int count, int i,
                const entry_label& next) {
    assert(def.kind == CONDACT_CONDITION || def.kind == CONDACT_ACTION);
    if (def.kind == CONDACT_CONDITION) {
        out << code.call << hex{static_cast<uint32_t>(count)} << ".b (sp)\n jz (sp) " << next << ".l\n";
        return;
    }
    out << code.call << hex{static_cast<uint32_t>(count)} << ".b ~\n";
    if (code.process)
        out << " jnz (:bandera_describir_localidad).l " << entry_label{i, exit_entry}
            << ".l\n jnz (:bandera_salir).l 0 ; por si se ha ejecutado END\n";
}

void write_exit(output_buffer& out, const condact_def& def, int i) {
    if (def.exit_kind == EXIT_DESCRIBE || def.exit_kind == EXIT_END_GAME || def.exit_kind == EXIT_END_TURN)
        out << " return 0 ; debemos salir de todas las funciones\n";
    else if (def.exit_kind == EXIT_ON_FAILURE)
        out << " jz (:exito).l " << entry_label{i, exit_entry} << ".l ; debemos salir de la tabla\n";
}

void write_condact(output_buffer& out, compiler_run& run, const std::vector<condact_code>& codes,
                   const std::vector<std::string>& flags, const condact_call& call, int i, const entry_label& next) {
    const condact_def& def = run.db.condact_table.at(call.condact);
    const condact_code& code = codes[static_cast<size_t>(call.condact)];
    if (code.doall) write_doall_resume(out, i, next);
    if (code.restart) out << " jump :pro" << process_number(i) << "_restart.l\n";
    int count = push_arguments(out, flags, def, call);
    write_call(out, def, code, count, i, next);
    write_exit(out, def, i);
}

void write_process(output_buffer& out, compiler_run& run, const std::vector<condact_code>& codes,
                   const std::vector<std::string>& flags, int i) {
    write_process_start(out, run.db, i);
    const entry_list& entries = run.db.process_table[i];
    int number = 0;
    for (const entry& e : entries) {
        entry_label label{i, number}, next{i, number + 1};
        write_entry_test(out, run.db, flags, e, label, next);
        for (const condact_call& call : e.condacts) write_condact(out, run, codes, flags, call, i, next);
        ++number;
    }
    out << entry_label{i, number} << '\n' << entry_label{i, exit_entry} << "\nreturn 0\n";
}

}  // namespace

void write_process_code(output_buffer& listing, compiler_run& run) {
    write_process_table(listing, run.db);
    std::vector<condact_code> codes = condact_codes(run.db);
    std::vector<std::string> flags = flag_labels();
    for (int i = 0; i <= run.db.last_process; ++i) write_process(listing, run, codes, flags, i);
}
