// What the manual's two tools share: a text as its lines, without their CR LF or LF.
#pragma once

#include <sstream>
#include <string>
#include <vector>

using lines = std::vector<std::string>;

inline lines split_lines(const std::string& text) {
    lines out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line);
    }
    return out;
}
