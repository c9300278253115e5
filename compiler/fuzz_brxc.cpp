// libFuzzer target: arbitrary bytes as a source, through the whole compiler. The source, the
// outputs beside it and plugin.bxl all live in one temporary directory.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "driver.h"

namespace {

namespace fs = std::filesystem;

struct workspace {
    fs::path dir;
    fs::path library;
    fs::path source;

    workspace() {
        std::string pattern = (fs::temp_directory_path() / "fuzz_brxc-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        dir = pattern;
        library = dir / "lib";
        source = dir / "juego.sce";
        fs::create_directories(library / "bxl");
    }
    ~workspace() {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static workspace space;
    std::ofstream(space.source, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    brxc_environment env;
    env.brxclibpath = space.library.string();
    env.executable_path = "/proc/self/exe";
    std::ostringstream out, err;
    run_brxc({"brxc", space.source.string()}, env, out, err);
    return 0;
}
