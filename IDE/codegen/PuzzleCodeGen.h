// Turns a puzzle into process entries of the source language, and the completeness checks that
// must pass first.
#pragma once

#include <QStringList>

#include "PuzzleModel.h"

// The first failed check's message, or an empty text when the puzzle can be generated.
QString puzzle_check(const Puzzle& p);

// The whole block: banner, failure entries, success entry, closing banner.
QStringList CodeGen(const Puzzle& p);
void CodeGenFailureOnLocation(const Puzzle& p, QStringList& out);
void CodeGenFaliureOnObjects(const Puzzle& p, QStringList& out);
void CodeGenFaliureOnFlags(const Puzzle& p, QStringList& out);
void CodeGenSuccess(const Puzzle& p, QStringList& out);

// A connection word in upper case by the rules of the 8-bit code page.
QString connection_word(const QString& word);
