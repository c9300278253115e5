// The condact table against the files of the library made from it: the plug-ins' headers and the
// runtime's names for its error line.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>

#include "brx/condacts.h"
#include "brx/files.h"
#include "brx/text.h"

namespace {

const std::string runtime_dir = BRX_SOURCE_DIR "/runtime/bxl/";

}  // namespace

TEST(CondactTable, EachShippedPlugInsHeaderIsItsRow) {
    for (const condact_info& c : condact_table()) {
        if (!(c.flags & PLUG_IN)) continue;
        const std::string file = runtime_dir + lower_ascii(c.name) + ".plu";
        std::optional<std::string> text = read_whole_file(file);
        ASSERT_TRUE(text) << file;
        // The checked-in copy opens with the line saying it is generated; the build's copy, which
        // brxc reads, starts at the header.
        const size_t start = text->find('\n') + 1;
        const std::string header = text->substr(start, text->find('\n', start) - start);
        const std::string expected = ";CND " + std::string(c.name) + (c.kind == CONDACT_ACTION ? " a " : " c ") +
                                     std::to_string(c.args[0]) + " " + std::to_string(c.args[1]) + " " +
                                     std::to_string(c.args[2]) + " " + std::to_string(c.exit);
        EXPECT_EQ(header, expected) << file;
    }
}

// The names the runtime's code refers to (a name string no code uses is not one).
TEST(CondactTable, TheRuntimeNamesTheCondactsTheTableMarks) {
    std::string code, strings;
    for (const auto& entry : std::filesystem::directory_iterator(runtime_dir)) {
        std::optional<std::string> text = read_whole_file(entry.path());
        ASSERT_TRUE(text) << entry.path();
        if (entry.path().filename() == "interpre.bxl") strings = *text;
        code += *text;
    }
    std::set<std::string> used, named, marked;
    const std::regex use("[ \\t]:rt_n_([a-z0-9]+)");
    for (std::sregex_iterator m(code.begin(), code.end(), use), end; m != end; ++m) used.insert((*m)[1]);
    const std::regex name_string(":rt_n_([a-z0-9]+) dc\\.b \"([A-Z0-9]+)\"");
    for (std::sregex_iterator m(strings.begin(), strings.end(), name_string), end; m != end; ++m)
        if (used.count((*m)[1])) named.insert((*m)[2]);
    for (const condact_info& c : condact_table())
        if (c.flags & RUNTIME_NAMED) marked.emplace(c.name);
    EXPECT_EQ(named, marked);
}
