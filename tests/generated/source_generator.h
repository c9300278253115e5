// Random valid game sources, built from the grammar rather than from bytes: every section, texts
// with all the layouts the reader joins, objects, connections and processes full of condacts.
// The same seed always gives the same game on every machine.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct generated_game {
    std::string source;                 // Windows-1252 bytes, CR LF or LF line ends
    std::vector<std::string> commands;  // what a player types, in Windows-1252
};

generated_game generate_game(uint64_t seed);
