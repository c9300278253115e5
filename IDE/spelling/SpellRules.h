// Which words of a page are the game's texts to spell-check: every word of the text sections
// (system and user messages, object and location texts) and the words inside double quotes on
// process pages. Numbers, "\n" escapes, names with "_" and the entry lines are left out.
#pragma once

#include <QSet>
#include <QString>
#include <QVector>

struct TWordSpan {
    int start;  // column
    int length;
    bool operator==(const TWordSpan&) const = default;
};

// kind: the three letters of the page's header ("MTX", "PRO", ...).
bool HasGameText(const QString& kind);
QVector<TWordSpan> WordsToCheck(const QString& kind, const QString& line);
// The words of a vocabulary page (the first word of each line that is not a comment), upper case.
QSet<QString> VocabularyWords(const QString& vocabularyText);
