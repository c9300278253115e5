#include "PuzzleCodeGen.h"

#include <functional>

#include "Cp1252.h"

namespace {

const QString banner = QStringLiteral(";****************************************************");

struct ConditionLine {
    const char* success;
    const char* failure;
};

// By list index of ObjConCondition; the last two also name a location.
const ConditionLine object_lines[] = {{"CARRIED", "NOTCARR"}, {"WORN", "NOTWORN"},
                                      {"PRESENT", "ABSENT"},  {"ABSENT", "PRESENT"},
                                      {"ISAT", "ISNOTAT"},    {"ISAT", "ISNOTAT"}};
const ConditionLine flag_lines[] = {{"EQ", "NOTEQ"}, {"NOTEQ", "EQ"}, {"GT", "LE"}, {"LT", "GE"}};
const char* const flag_actions[] = {"PLUS", "MINUS", "LET"};

template <typename T, size_t N>
const T* pick(const T (&table)[N], int index) {
    return index >= 0 && index < static_cast<int>(N) ? &table[index] : nullptr;
}

void object_condition(const Puzzle& p, int n, bool success, QStringList& out) {
    const int index = p.index(row_name("ObjConCondition", n));
    const ConditionLine* line = pick(object_lines, index);
    if (!line) return;
    QString text = QString(" ") + (success ? line->success : line->failure) + " " +
                   p.text(row_name("ObjConObj", n));
    if (index == 4) text += " '@38";
    if (index == 5) text += " " + p.text(row_name("ObjConLocation", n));
    out << text;
}

void flag_condition(const Puzzle& p, int n, bool success, QStringList& out) {
    const ConditionLine* line = pick(flag_lines, p.index(row_name("FlagConRelation", n)));
    if (!line) return;
    out << QString(" ") + (success ? line->success : line->failure) + " " +
               p.text(row_name("FlagConFlag", n)) + " " + p.text(row_name("FlagConValue", n));
}

void additional_words(const Puzzle& p, bool failure_entry, QStringList& out) {
    if (failure_entry && !p.checked("CheckAdditionalWords")) return;
    if (p.checked("PrepositionCheck")) out << " PREP " + p.text("Preposition");
    if (p.checked("AdverbCheck")) out << " ADVERB " + p.text("Adverb");
    if (p.checked("Noun2Check")) out << " NOUN2 " + p.text("Noun2");
}

void location_line(const Puzzle& p, QStringList& out) {
    if (p.checked("LocationCheck")) out << " AT " + p.text("Location");
}

void failure_end(const QString& text, QStringList& out) {
    out << " WRITE \"" + text + "\"" << " DONE" << QString();
}

using RowLine = std::function<void(const Puzzle&, int, bool, QStringList&)>;

void failure_rows(const Puzzle& p, const char* check, const char* failure, const RowLine& line,
                  QStringList& out) {
    for (int n = 1; n <= 3; ++n) {
        if (!p.checked(row_name(check, n))) continue;
        out << p.text("Verb") + " " + p.text("Noun");
        additional_words(p, true, out);
        location_line(p, out);
        line(p, n, false, out);
        failure_end(p.text(row_name(failure, n)), out);
    }
}

void ticked_rows(const Puzzle& p, const char* check, int rows,
                 const std::function<void(int)>& line) {
    for (int n = 1; n <= rows; ++n)
        if (p.checked(row_name(check, n))) line(n);
}

void object_action(const Puzzle& p, int n, QStringList& out) {
    const QString obj = p.text(row_name("AcObj", n));
    if (p.selected(row_name("AcObjDisappear", n))) out << " DESTROY " + obj;
    else if (p.selected(row_name("AcObjAppear", n))) out << " CREATE " + obj;
    else if (p.selected(row_name("AcObjAppearAT", n)))
        out << " PLACE " + obj + " " + p.text(row_name("AcObjAppearATLoc", n));
}

void flag_action(const Puzzle& p, int n, QStringList& out) {
    const char* const* action = pick(flag_actions, p.index(row_name("AcFlgAction", n)));
    if (action)
        out << QString(" ") + *action + " " + p.text(row_name("AcFlgNum", n)) + " " +
                   p.text(row_name("AcFlgValue", n));
}

void connection_action(const Puzzle& p, int n, QStringList& out) {
    const int index = p.index(row_name("AcConAction", n));
    if (index != 0 && index != 1) return;
    const QString target = index == 0 ? QStringLiteral("0") : p.text(row_name("AcConLoc", n));
    out << " SETEXIT _voc_" + connection_word(p.text(row_name("AcConCon", n))) + " " + target;
}

}  // namespace

QString connection_word(const QString& word) {
    QString upper;
    upper.reserve(word.size());
    for (QChar c : word) {
        const QChar u = c.toUpper();
        upper.append(fits_cp1252(u) ? u : c);
    }
    return upper;
}

void CodeGenFailureOnLocation(const Puzzle& p, QStringList& out) {
    if (!p.checked("LocationCheck")) return;
    out << p.text("Verb") + " " + p.text("Noun");
    additional_words(p, true, out);
    out << " NOTAT " + p.text("Location");
    failure_end(p.text("TextOnFaliureLoc"), out);
}

void CodeGenFaliureOnObjects(const Puzzle& p, QStringList& out) {
    failure_rows(p, "ObjConCheck", "ObjConFaliure", object_condition, out);
}

void CodeGenFaliureOnFlags(const Puzzle& p, QStringList& out) {
    failure_rows(p, "FlagConCheck", "FlagConFaliure", flag_condition, out);
}

void CodeGenSuccess(const Puzzle& p, QStringList& out) {
    out << p.text("Verb") + " " + p.text("Noun") + QString::fromUtf8("; Solución del puzzle");
    additional_words(p, false, out);
    location_line(p, out);
    ticked_rows(p, "FlagConCheck", 3, [&](int n) { flag_condition(p, n, true, out); });
    ticked_rows(p, "ObjConCheck", 3, [&](int n) { object_condition(p, n, true, out); });
    ticked_rows(p, "AcObjCheck", 3, [&](int n) { object_action(p, n, out); });
    ticked_rows(p, "AcFlgCheck", 4, [&](int n) { flag_action(p, n, out); });
    ticked_rows(p, "AcConCheck", 4, [&](int n) { connection_action(p, n, out); });
    out << " WRITELN \"" + p.text("TextOnSuccess") + "\"" << " DONE" << QString();
}

QStringList CodeGen(const Puzzle& p) {
    QStringList out;
    out << banner << ";Puzzle: " + p.text("PuzzleTitle")
        << QString::fromUtf8(";Generado automáticamente por Brelandix IDE") << banner;
    CodeGenFailureOnLocation(p, out);
    if (p.checked("CheckFlagConFirst")) {
        CodeGenFaliureOnFlags(p, out);
        CodeGenFaliureOnObjects(p, out);
    } else {
        CodeGenFaliureOnObjects(p, out);
        CodeGenFaliureOnFlags(p, out);
    }
    CodeGenSuccess(p, out);
    out << banner;
    return out;
}
