// Arbitrary bytes as a listing: the assembly must end cleanly, the two passes must agree on the
// size of every section, and the listing assembled in small pieces at once must give what the
// one ordinary pass gives.
#include <cstdlib>
#include <sstream>

#include "brxasm.h"

namespace {

struct run {
    std::string output;
    assembly_result result;
};

run assemble(std::string_view listing, uint64_t piece_size) {
    std::ostringstream out;
    assembly_limits limits;
    limits.max_memory = 1u << 24;
    limits.piece_size = piece_size;
    assembly_result result = assemble_listing(listing, "fuzz.ula", out, limits);
    return {out.str(), std::move(result)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view listing(reinterpret_cast<const char*>(data), size);
    run whole = assemble(listing, 0);
    if (whole.result.assembled && whole.result.first_pass_sizes != whole.result.second_pass_sizes) std::abort();
    run pieces = assemble(listing, 16);
    if (pieces.output != whole.output || pieces.result.status != whole.result.status ||
        pieces.result.story != whole.result.story)
        std::abort();
    return 0;
}
