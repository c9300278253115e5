#include <cstdio>
#include <istream>
#include <ostream>

#include "listing.h"

std::string strf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    int size = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text(size > 0 ? static_cast<size_t>(size) : 0, '\0');
    if (size > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    return text;
}

bool copy_stream(std::istream& from, std::ostream& to) {
    // Not "to << from.rdbuf()": that marks to as failed when from is empty.
    char buffer[65536];
    while (from.read(buffer, sizeof buffer) || from.gcount() > 0)
        to.write(buffer, from.gcount());
    return !from.bad();
}
