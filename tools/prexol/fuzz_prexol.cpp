// Arbitrary bytes as a source: preprocessing must end cleanly and, when it succeeds, keep every
// line where it was (the editor maps the compiler's line numbers back through it).
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "prexol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string source(reinterpret_cast<const char*>(data), size);
    prexol_result result = preprocess_source(source, "/nonexistent");
    if (!result.failure && std::count(source.begin(), source.end(), '\n') !=
                               std::count(result.text.begin(), result.text.end(), '\n'))
        std::abort();
    return 0;
}
