/*
 * Decides from a line's text and the caret column alone whether a condact name is being typed or
 * is already complete. A condact line has to begin with a space or tab; text in the first column
 * rules it out.
 */
#include "CompletionRules.h"

namespace {

bool is_blank(QChar c) {
    return c == ' ' || c == '\t';
}

bool is_name_char(QChar c) {
    return c.isLetterOrNumber() || c == '_';
}

}  // namespace

// For "  MES" with column 5 the result is start 2 and prefix "MES".
std::optional<TCompletionWord> CondactWordBefore(const QString& line, int column) {
    if (column > line.size() || line.isEmpty() || !is_blank(line[0])) return std::nullopt;
    int start = column;
    while (start > 0 && is_name_char(line[start - 1])) --start;
    for (int i = 0; i < start; ++i)
        if (!is_blank(line[i])) return std::nullopt;
    return TCompletionWord{start, line.mid(start, column - start)};
}

bool OpensCompletion(const QString& line, int column) {
    const auto word = CondactWordBefore(line, column);
    if (!word || word->prefix.size() != 3) return false;
    for (QChar c : word->prefix)
        if (!c.isLetter()) return false;
    // A name character after the caret means an existing word is being edited, so no list opens.
    return column == line.size() || !is_name_char(line[column]);
}

QString CondactOfLine(const QString& line, int column) {
    int start = 0;
    while (start < line.size() && is_blank(line[start])) ++start;
    if (start == 0) return QString();
    int end = start;
    while (end < line.size() && is_name_char(line[end])) ++end;
    return column > end ? line.mid(start, end - start) : QString();
}
