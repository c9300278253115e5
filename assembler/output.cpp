// The summary lines and the bytes of the story file.
#include <ostream>

#include "assembler.h"

void print_summary(assembly& as, uint32_t checksum) {
    const auto& s = as.sections;
    as.out << "Header size: " << header_size << " bytes.\n"
           << "ROM routines size: " << s[SECTION_CODE].padded << " bytes.\n"
           << "ROM data size: " << s[SECTION_DATA].padded << " bytes.\n"
           << "RAM routines size: " << s[SECTION_VCODE].padded << " bytes.\n"
           << "RAM data size: " << s[SECTION_VDATA].padded << " bytes.\n"
           << "Checksum: " << static_cast<int32_t>(checksum) << "\n";
}

std::vector<uint8_t> story_bytes(const std::array<uint8_t, header_size>& header, const assembly& as) {
    std::vector<uint8_t> story(header.begin(), header.end());
    for (const section_state& section : as.sections)
        story.insert(story.end(), section.bytes.begin(), section.bytes.end());
    return story;
}
