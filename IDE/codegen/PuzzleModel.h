// The puzzle of the code generator: the fields of the form by control name, and the table of
// those fields (kind, caption, hint, list entries, start-up state) from which the form is made.
#pragma once

#include <QMap>
#include <QString>
#include <vector>

enum class FieldKind { Text, Check, Radio, Combo };

struct FieldSpec {
    const char* name;     // control name, or the prefix of a row field (the row digit follows)
    FieldKind kind;
    const char* caption;  // caption of a check box or radio button, label before a text or list
    const char* hint = "";
    std::vector<const char*> entries = {};
    bool enabled = true;
    bool hidden = false;
    int panel_slot = -1;  // position in the row's inner panel, left to right; -1 outside it
};

struct GroupSpec {
    const char* tab;
    const char* title;
    const char* hint;
    std::vector<int> rows;  // row digits in control order; empty for a group without rows
    std::vector<FieldSpec> fields;
};

struct PuzzleControl {
    QString name;
    FieldKind kind;
};

struct TextValue {
    QString text;
    bool enabled = true;
    bool visible = true;
    bool operator==(const TextValue&) const = default;
};

struct Puzzle {
    QMap<QString, TextValue> texts;
    QMap<QString, bool> checks;
    QMap<QString, bool> radios;
    QMap<QString, int> combos;

    QString text(const QString& name) const { return texts.value(name).text; }
    bool visible(const QString& name) const { return texts.value(name).visible; }
    bool checked(const QString& name) const { return checks.value(name); }
    bool selected(const QString& name) const { return radios.value(name); }
    int index(const QString& name) const { return combos.value(name, -1); }
    bool operator==(const Puzzle&) const = default;
};

inline QString row_name(const char* prefix, int row) {
    return QString::fromLatin1(prefix) + QString::number(row);
}

const std::vector<GroupSpec>& puzzle_groups();
const char* const* tab_captions();  // the three tabs, in order
// Every control of the form in control order, the order of the keys of a puzzle file.
std::vector<PuzzleControl> puzzle_controls();
Puzzle start_puzzle();
