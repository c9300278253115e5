#include "support.h"

#include <cstdlib>
#include <fstream>

#include "backend.h"
#include "condacts.h"

temp_dir::temp_dir() {
    std::string pattern = (fs::temp_directory_path() / "brxback-XXXXXX").string();
    path = mkdtemp(pattern.data());
}

temp_dir::~temp_dir() {
    std::error_code ignored;
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path, ignored);
}

scoped_env::scoped_env(const char* variable, const std::string& value) : name(variable) {
    if (const char* old = std::getenv(variable)) saved = old;
    setenv(variable, value.c_str(), 1);
}

scoped_env::~scoped_env() {
    if (saved)
        setenv(name.c_str(), saved->c_str(), 1);
    else
        unsetenv(name.c_str());
}

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void write_file(const fs::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

back_run::back_run() {
    fs::create_directories(dir.path / "lib");
    fs::copy(fs::path(BRX_TEST_DIR) / "library", dir.path / "lib", fs::copy_options::recursive);
    run.input_name = (dir.path / "juego.sce").string();
    run.library_directory = (dir.path / "lib").string();
    run.out = &out;
    run.err = &err;
}

int back_run::load() {
    try {
        load_plugins(run);
    } catch (const run_ended& end) {
        return end.status;
    }
    add_test_condacts(run.db);
    return 0;
}

int back_run::write() {
    try {
        write_outputs(run);
    } catch (const run_ended& end) {
        return end.status;
    }
    return 0;
}

void add_test_condacts(adventure_database& db) {
    const std::vector<condact_def> rows = {
        {"PRESENT", 0, {ARG_OBJECT}, 0},          {"GET", 1, {ARG_OBJECT}, 4},
        {"DONE", 1, {}, 3},                        {"PLUS", 1, {ARG_FLAG, ARG_VALUE}, 0},
        {"PROCESS", 1, {ARG_PROCESS}, 0},          {"DOALL", 1, {ARG_LOCATION_PLUS}, 3},
        {"RESTART", 1, {}, 0},                     {"DESC", 1, {}, 1},
        {"END", 1, {}, 2},                         {"TIMEOUT", 0, {}, 0},
        {"ISAT", 0, {ARG_OBJECT, ARG_LOCATION_PLUS}, 0},
        {"BEEP", 1, {ARG_VALUE, ARG_VALUE, ARG_VALUE}, 0},
    };
    for (const condact_def& row : rows)
        if (find_condact(db, row.name) == 0) add_condact_def(db, row);
}

condact_call call(const adventure_database& db, const char* name, int32_t a1, int32_t a2,
                  int32_t a3) {
    return {find_condact(db, name), a1, a2, a3};
}

std::string section(const std::string& text, const std::string& begin, const std::string& end) {
    size_t from = text.find(begin);
    if (from == std::string::npos) return "";
    size_t to = text.find(end, from + begin.size());
    return text.substr(from, to == std::string::npos ? std::string::npos : to - from);
}
