#include "brx/runtime_names.h"

#include <cstdio>

std::string flag_label(int flag) {
    char label[16];
    std::snprintf(label, sizeof label, ":flag%03d", flag);
    return label;
}

std::string function_header(int locals) {
    char header[40];
    std::snprintf(header, sizeof header, " dc.b 0xc1 0x04 0x%02x 0x00 0x00\n", locals);
    return header;
}

std::span<const runtime_name> runtime_flag_names() {
    static constexpr runtime_name names[] = {{"F_VERBO", verb_flag}, {"F_NOMBRE", noun_flag}};
    return names;
}
