// Arbitrary bytes as a walkthrough: reading must end cleanly, and every step and check must name
// a line of the script, in order, with its text's blanks collapsed.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "walkthrough.h"

namespace {

bool collapsed(const std::string& text) {
    return !text.empty() && text.front() != ' ' && text.back() != ' ' && text.find("  ") == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string script = script_to_utf8(std::string(reinterpret_cast<const char*>(data), size));
    std::vector<step> steps = parse_walkthrough(script);
    int lines = 1 + static_cast<int>(std::count_if(script.begin(), script.end(), [](char c) { return c == '\n' || c == '\r'; }));
    int last = 0;
    for (const step& s : steps) {
        if (s.line < last || s.line > lines) std::abort();
        last = s.line;
        for (const expectation& check : s.checks) {
            if (check.line <= s.line || check.line > lines || !collapsed(check.text)) std::abort();
        }
    }
    return 0;
}
