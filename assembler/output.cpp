// The summary lines.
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
