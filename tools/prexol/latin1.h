// Case folding of Windows-1252 text, the code page of every source.
#pragma once

#include <string>
#include <string_view>

inline char latin1_upper(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    if ((u >= 'a' && u <= 'z') || (u >= 0xE0 && u <= 0xFE && u != 0xF7)) u = static_cast<unsigned char>(u - 0x20);
    return static_cast<char>(u);
}

inline std::string latin1_upper(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = latin1_upper(c);
    return result;
}
