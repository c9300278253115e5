// Arbitrary bytes as a listing: the assembly must end cleanly, and the two passes must agree on
// the size of every section.
#include <cstdlib>
#include <sstream>

#include "brxasm.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view listing(reinterpret_cast<const char*>(data), size);
    std::ostringstream out;
    assembly_limits limits;
    limits.max_memory = 1u << 24;
    assembly_result result = assemble_listing(listing, "fuzz.ula", out, limits);
    if (result.assembled && result.first_pass_sizes != result.second_pass_sizes) std::abort();
    return 0;
}
