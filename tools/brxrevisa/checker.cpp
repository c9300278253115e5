/*
 * Runs the compiler's own reading stage over a source held in memory and passes what it built to
 * the checks. check_game fills a parsed object through parse_game; if reading ends early, the
 * result carries just the last line the compiler printed, otherwise it carries the findings of
 * run_checks sorted by line. check_game_in_library wraps this with a second attempt that loads
 * plug-ins.
 */
#include "checker.h"

#include <algorithm>
#include <memory>
#include <new>
#include <sstream>

#include "backend.h"
#include "brx/toolchain.h"
#include "checks.h"
#include "condacts.h"
#include "reader.h"
#include "sections/sections.h"

namespace {

// The built-in rows, then the plug-ins shipped with the library, as the loader would add them
// from a library directory that holds only those.
void add_known_condacts(adventure_database& db) {
    for (const condact_def& def : builtin_condacts()) add_condact_def(db, def);
    for (const condact_info& info : condact_table()) {
        if (!(info.flags & PLUG_IN)) continue;
        add_condact_def(db, {std::string(info.name), info.kind, info.args, info.exit});
    }
}

// Trailing newlines are skipped first: "a\nb\n" gives "b", and a text of newlines alone gives an
// empty string.
std::string last_line(const std::string& text) {
    std::size_t end = text.size();
    while (end > 0 && text[end - 1] == '\n') --end;
    std::size_t start = text.rfind('\n', end ? end - 1 : 0);
    start = start == std::string::npos || end == 0 ? 0 : start + 1;
    return text.substr(start, end - start);
}

// run points to the other three members, so the object must stay where it is once parse_game has
// linked them.
struct parsed {
    compiler_run run;
    source_reader reader;
    source_marks marks;
    std::ostringstream printed;
};

// Reads the source as brxc does; false when brxc would refuse it.
bool parse_game(parsed& game, const std::string& source, const std::string& name,
                const check_options& options) {
    compiler_run& run = game.run;
    run.out = &game.printed;
    run.err = &game.printed;
    run.reader = &game.reader;
    run.marks = &game.marks;
    run.input_name = name;
    try {
        if (options.library_directory) {
            run.library_directory = *options.library_directory;
            load_plugins(run);
        } else {
            add_known_condacts(run.db);
        }
        reader_open_text(run, source);
        parse_sections(run);
        reader_close(run);
    } catch (const run_ended&) {
        return false;
    } catch (const std::bad_alloc&) {
        // Written in the form of a diagnostic because check_game takes the last printed line as
        // the reason.
        game.printed << name << ":0:G020: Error general: no hay suficiente memoria.\n";
        return false;
    }
    return true;
}

}  // namespace

check_result check_game(const std::string& source, const std::string& name, const check_options& options) {
    check_result result;
    auto game = std::make_unique<parsed>();
    result.read = parse_game(*game, source, name, options);
    if (!result.read) {
        result.compiler_line = last_line(game->printed.str());
        return result;
    }
    result.findings = run_checks({game->run.db, game->marks, source});
    std::stable_sort(result.findings.begin(), result.findings.end(),
                     [](const finding& a, const finding& b) { return a.line < b.line; });
    return result;
}

// A refusal for whatever reason leads to the second attempt, so for a source refused both times
// the diagnostic comes from the run with the library loaded.
check_result check_game_in_library(const std::string& source, const std::string& name, const std::string& library) {
    check_result result = check_game(source, name, {});
    return result.read ? result : check_game(source, name, {library});
}

std::string finding_line(const std::string& file, const finding& f) {
    return brxrevisa_line(file, f.line, f.code, f.level == severity::error, f.text);
}
