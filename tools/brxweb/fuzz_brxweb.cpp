// Arbitrary bytes as a story: reading must end cleanly, and a story it accepts must give a
// title and a description without line breaks, as the page puts them in one line.
#include <cstdint>
#include <cstdlib>

#include "brxweb.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::optional<story_facts> facts = read_story(bytes, &error);
    if (!facts && error.empty()) std::abort();
    if (facts && (facts->title.find('\n') != std::string::npos || facts->description.find('\n') != std::string::npos))
        std::abort();
    return 0;
}
