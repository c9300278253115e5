// When and what to complete on a process page: the condact name being typed at the start of a
// condact line, and the condact a call tip is for.
#pragma once

#include <QString>

#include <optional>

struct TCompletionWord {
    int start;  // column of the word's first character
    QString prefix;
};

// The word before column when it is the first word of a condact line (a line that starts with a
// blank), else nothing. The prefix may be empty (the caret right after the blanks).
std::optional<TCompletionWord> CondactWordBefore(const QString& line, int column);
// Whether typing the character before column should open the list unasked: it made the first
// word of a condact line exactly three letters long.
bool OpensCompletion(const QString& line, int column);
// The condact name of a condact line, for its call tip: the first word when the caret is past it.
QString CondactOfLine(const QString& line, int column);
