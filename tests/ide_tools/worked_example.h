// The worked example puzzle: a door opened with a key in location 5.
#pragma once

#include <QList>
#include <QPair>
#include <QStringList>

#include "PuzzleModel.h"

// Builds a filled-in Puzzle from three tables keyed by field name: texts, ticked checks and combo
// box choices. The function below lays them over the result of start_puzzle(), so a field missing
// from the tables keeps its starting value. The names must match the keys used by the code that
// reads the Puzzle.
inline const QList<QPair<QString, QString>> worked_texts = {
    {"PuzzleTitle", "La puerta del sótano"}, {"Verb", "ABRIR"}, {"Noun", "PUERTA"},
    {"Preposition", "CON"}, {"Location", "5"}, {"TextOnFaliureLoc", "Aquí no hay ninguna puerta."},
    {"ObjConObj1", "3"}, {"ObjConFaliure1", "No tienes la llave."}, {"FlagConFlag1", "100"},
    {"FlagConValue1", "0"}, {"FlagConFaliure1", "La puerta ya está abierta."}, {"AcFlgNum1", "100"},
    {"AcFlgValue1", "1"}, {"AcConCon1", "norte"}, {"AcConLoc1", "6"},
    {"TextOnSuccess", "Abres la puerta con la llave."}};
inline const QStringList worked_ticks = {"PrepositionCheck", "LocationCheck", "ObjConCheck1",
                                         "FlagConCheck1",    "AcFlgCheck1",   "AcConCheck1"};
// The numbers are choice indexes, not values shown to the user.
inline const QList<QPair<QString, int>> worked_choices = {
    {"ObjConCondition1", 0}, {"FlagConRelation1", 0}, {"AcFlgAction1", 2}, {"AcConAction1", 1}};

inline Puzzle worked_example() {
    Puzzle p = start_puzzle();
    for (const auto& [field, text] : worked_texts) p.texts[field].text = text;
    for (const QString& check : worked_ticks) p.checks[check] = true;
    for (const auto& [field, index] : worked_choices) p.combos[field] = index;
    return p;
}
