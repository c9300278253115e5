// Whole compilations of the sources in cases/: each NAME.sce is compiled through the driver
// with the small test library, and NAME.ula.expected, NAME.txt.expected hold fragments (separated
// by lines "...") that must appear in that order in the listing and the spell-check file;
// NAME.cfg.expected is the whole configuration file.
#include <gtest/gtest.h>

#include "driver.h"
#include "support.h"

namespace {

const fs::path cases_dir = fs::path(BRX_TEST_DIR) / "cases";

std::vector<std::string> fragments(const std::string& expected) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t cut; (cut = expected.find("\n...\n", start)) != std::string::npos; start = cut + 5)
        parts.push_back(expected.substr(start, cut + 1 - start));
    parts.push_back(expected.substr(start));
    return parts;
}

void expect_fragments(const std::string& actual, const fs::path& expected_file) {
    size_t at = 0;
    for (const std::string& part : fragments(read_file(expected_file))) {
        size_t found = actual.find(part, at);
        EXPECT_NE(found, std::string::npos) << expected_file << ": missing\n" << part;
        if (found != std::string::npos) at = found + part.size();
    }
}

TEST(cases, compiled_sources_give_their_expected_fragments) {
    int compiled = 0;
    for (const auto& item : fs::directory_iterator(cases_dir)) {
        if (item.path().extension() != ".sce") continue;
        std::string name = item.path().stem().string();
        SCOPED_TRACE(name);
        back_run b;
        fs::copy_file(item.path(), b.dir.path / "juego.sce");
        std::ostringstream out, err;
        brxc_environment env{b.run.library_directory, ""};
        ASSERT_EQ(run_brxc({"brxc", b.run.input_name}, env, out, err), 0) << out.str();
        for (const char* extension : {".ula", ".txt"}) {
            fs::path expected = cases_dir / (name + extension + ".expected");
            if (fs::exists(expected)) expect_fragments(read_file(b.output(extension)), expected);
        }
        fs::path cfg = cases_dir / (name + ".cfg.expected");
        if (fs::exists(cfg)) {
            EXPECT_EQ(read_file(b.output(".cfg")), read_file(cfg));
        }
        ++compiled;
    }
    EXPECT_GT(compiled, 0);
}

}  // namespace
