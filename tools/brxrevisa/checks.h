// The checks over one game that the compiler has read, each a function of the game's database,
// the lines the parsers noted and the source bytes.
#pragma once

#include <string>
#include <vector>

#include "checker.h"
#include "database.h"
#include "source_marks.h"

struct checked_game {
    const adventure_database& db;
    const source_marks& marks;
    const std::string& source;
};

std::vector<finding> run_checks(const checked_game& game);
