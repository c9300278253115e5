// Helpers of the front-end tests: whole compilations through the driver in a fresh temporary
// directory, and parses of source text straight into a database.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "condacts.h"
#include "driver.h"
#include "reader.h"
#include "run.h"
#include "sections/sections.h"

namespace front_test {

namespace fs = std::filesystem;

// A fresh directory under the system's temporary directory, removed with everything in it.
struct temp_dir {
    fs::path path;
    temp_dir() {
        std::string pattern = (fs::temp_directory_path() / "brxc-front-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~temp_dir() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    temp_dir(const temp_dir&) = delete;
    temp_dir& operator=(const temp_dir&) = delete;
};

inline void write_file(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string read_file(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline std::string fixture(const std::string& name) {
    return read_file(fs::path(BRX_TEST_DIR) / "cases" / name);
}

struct compile_result {
    int status = 0;
    std::string out;
    std::string err;
};

// A template library with an empty bxl/ folder: no plug-in lines, and plugin.bxl stays here.
struct compilation {
    temp_dir dir;
    fs::path library = dir.path / "lib";
    compilation() { fs::create_directories(library / "bxl"); }

    compile_result run(const std::vector<std::string>& args) {
        brxc_environment env;
        env.brxclibpath = library.string();
        env.executable_path = "/proc/self/exe";
        return run_with(args, env);
    }
    compile_result run_with(const std::vector<std::string>& args, const brxc_environment& env) {
        std::ostringstream out, err;
        compile_result result;
        result.status = run_brxc(args, env, out, err);
        result.out = out.str();
        result.err = err.str();
        return result;
    }
    compile_result source(const std::string& text, const std::string& name = "juego.sce") {
        fs::path path = dir.path / name;
        write_file(path, text);
        return run({"brxc", path.string()});
    }
    std::string path_of(const std::string& name) const { return (dir.path / name).string(); }
};

inline std::string last_line(const std::string& out) {
    std::size_t end = out.empty() ? 0 : out.size() - 1;
    std::size_t start = out.rfind('\n', end == 0 ? 0 : end - 1);
    return start == std::string::npos || end == 0 ? out : out.substr(start + 1);
}

// A run whose database the parsers fill from source text, with the built-in condacts loaded.
struct parsed {
    compiler_run run;
    source_reader reader;
    std::ostringstream out;
    int status = 0;

    // plugin_rows follow the built-in rows, as the plug-in loader appends them.
    explicit parsed(const std::string& text, bool whole_source = true,
                    const std::vector<condact_def>& plugin_rows = {}) {
        run.out = &out;
        run.err = &out;
        run.reader = &reader;
        run.input_name = "juego.sce";
        for (const condact_def& def : builtin_condacts()) add_condact_def(run.db, def);
        for (const condact_def& def : plugin_rows) add_condact_def(run.db, def);
        try {
            reader_open_text(run, text);
            if (whole_source) parse_sections(run);
        } catch (const run_ended& ended) {
            status = ended.status;
        }
    }
    adventure_database& db() { return run.db; }
    std::string output() const { return out.str(); }
};

// The shortest whole source, with the sections given replacing the empty ones.
struct source_parts {
    std::string ctl;
    std::string voc = "NORTE 0 NOUN\nSUR 1 NOUN\nCOGER 20 VERB\nLAMPARA 50 NOUN\nROJA 2 ADJECTIVE\n";
    std::string stx = "/0\nHola.\n/60\nFin.\n";
    std::string mtx;
    std::string otx = "/0\nUna lampara.\n";
    std::string ltx = "/0\nUna sala.\n/1\nOtra sala.\n";
    std::string con;
    std::string obj;
    std::string pro;
};

inline std::string whole_source(const source_parts& p) {
    return p.ctl + "/VOC\n" + p.voc + "/STX\n" + p.stx + "/MTX\n" + p.mtx + "/OTX\n" + p.otx +
           "/LTX\n" + p.ltx + "/CON\n" + p.con + "/OBJ\n" + p.obj + p.pro;
}

}  // namespace front_test
