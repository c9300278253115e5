#include "TextEdits.h"

namespace {

bool has_letters(const QString& s) {
    for (QChar c : s)
        if (c.isLetter()) return true;
    return false;
}

// The line around index at: its start and end (before the line break).
std::pair<int, int> line_around(const QString& text, int at) {
    const int start = at == 0 ? 0 : int(text.lastIndexOf('\n', at - 1)) + 1;  // -1 would search from the end
    int end = int(text.indexOf('\n', at));
    if (end < 0) end = int(text.size());
    if (end > start && text[end - 1] == '\r') --end;
    return {start, end};
}

bool whole_word_at(const QString& text, int at, int length) {
    const int after = at + length;
    return (at == 0 || !IsWordChar(text[at - 1])) && (after >= text.size() || !IsWordChar(text[after]));
}

}  // namespace

bool IsWordChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

QString CaseLike(const QString& found, const QString& replacement, bool matchCase) {
    if (matchCase || !has_letters(found)) return replacement;
    if (found == found.toUpper()) return replacement.toUpper();
    if (found[0].isUpper() && found.mid(1) == found.mid(1).toLower() && !replacement.isEmpty())
        return replacement[0].toUpper() + replacement.mid(1);
    return replacement;
}

QVector<TTextEdit> FindReplacements(const QStringList& pages, const TReplaceQuery& q) {
    QVector<TTextEdit> edits;
    if (q.search.isEmpty()) return edits;
    const Qt::CaseSensitivity cs = q.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const int n = int(q.search.size());
    for (int page = 0; page < pages.size(); ++page) {
        const QString& text = pages[page];
        for (int at = int(text.indexOf(q.search, 0, cs)); at >= 0; at = int(text.indexOf(q.search, at + 1, cs))) {
            if (q.wholeWord && !whole_word_at(text, at, n)) continue;
            edits.append({page, at, n, CaseLike(text.mid(at, n), q.replacement, q.matchCase)});
            at += n - 1;  // matches do not overlap
        }
    }
    return edits;
}

QVector<TTextEdit> FindWord(const QStringList& pages, const QString& word, const QString& replacement,
                            const TWordRule& accept) {
    QVector<TTextEdit> edits;
    for (const TTextEdit& e : FindReplacements(pages, {word, replacement, true, false})) {
        const QString& text = pages[e.page];
        const auto [start, end] = line_around(text, e.at);
        if (accept(text.mid(start, end - start), e.at - start)) edits.append(e);
    }
    return edits;
}

TEditLine PreviewOf(const QString& text, const TTextEdit& e) {
    const auto [start, end] = line_around(text, e.at);
    const QString before = text.mid(start, end - start);
    QString after = before;
    after.replace(e.at - start, e.length, e.text);
    return {int(QStringView(text).left(start).count('\n')), before, after};
}
