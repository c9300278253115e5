// Puzzle files (.puz): the profile sections "EditBoxes", "EditBoxesVisible", "CheckBoxes",
// "ComboBoxes" and "RadioButtons", one key per control of the form.
#pragma once

#include <QString>
#include <vector>

#include "ProfileFile.h"
#include "PuzzleModel.h"

// Writes every control into the file at path, keeping whatever else the file holds. On failure
// error names the file and the cause, and the file is left as it was.
bool write_puzzle_file(const QString& path, const Puzzle& p, QString* error);

struct PuzzleSection {
    QString name;
    ProfilePairs pairs;
};

// The five sections in the order they are loaded; a missing file or section gives no pairs.
std::vector<PuzzleSection> read_puzzle_file(const QString& path);
