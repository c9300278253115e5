#include "SpellRules.h"

#include <QStringList>

namespace {

bool is_text_kind(const QString& kind) {
    return kind == "STX" || kind == "MTX" || kind == "OTX" || kind == "LTX";
}

bool is_entry_line(const QString& line) {
    return line.size() > 1 && line[0] == '/' && line[1].isDigit();
}

bool glued(QChar c) {
    return c.isDigit() || c == '_' || c == '$' || c == '#';
}

// The letter runs of line[from, to); a run glued to a digit or "_" is a name, not a word.
void letter_runs(const QString& line, int from, int to, QVector<TWordSpan>& out) {
    int i = from;
    while (i < to) {
        if (!line[i].isLetter()) {
            // "\n" and the other escapes: the letter after the backslash is no part of a word.
            i += (line[i] == '\\') ? 2 : 1;
            continue;
        }
        const int start = i;
        while (i < to && line[i].isLetter()) ++i;
        const bool name = (start > 0 && glued(line[start - 1])) || (i < line.size() && glued(line[i]));
        if (!name) out.push_back({start, i - start});
    }
}

}  // namespace

bool HasGameText(const QString& kind) {
    return is_text_kind(kind) || kind == "PRO";
}

QVector<TWordSpan> WordsToCheck(const QString& kind, const QString& line) {
    QVector<TWordSpan> words;
    if (is_text_kind(kind)) {
        if (!is_entry_line(line)) letter_runs(line, 0, line.size(), words);
    } else if (kind == "PRO") {
        for (int open = line.indexOf('"'); open >= 0;) {
            const int close = line.indexOf('"', open + 1);
            if (close < 0) break;
            letter_runs(line, open + 1, close, words);
            open = line.indexOf('"', close + 1);
        }
    }
    return words;
}

QSet<QString> VocabularyWords(const QString& vocabularyText) {
    QSet<QString> words;
    for (const QString& line : vocabularyText.split('\n')) {
        const QString word = line.simplified().section(QLatin1Char(' '), 0, 0);
        if (!word.isEmpty() && !word.startsWith(';')) words.insert(word.toUpper());
    }
    return words;
}
