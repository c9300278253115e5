// Changes planned over every page before any is made: found by a search (replace in all pages)
// or by a rename, shown to the author line by line, then made in one go.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

// One change: length characters of a page's text from at become text.
struct TTextEdit {
    int page;
    int at;
    int length;
    QString text;
};

struct TReplaceQuery {
    QString search;
    QString replacement;
    bool wholeWord = false;
    bool matchCase = false;
};

// The edits a query makes in the pages, and why a query cannot be made (empty: it can).
using TEditFinder = std::function<QVector<TTextEdit>(const TReplaceQuery&)>;
using TEditRefusal = std::function<QString(const TReplaceQuery&)>;

// A replacement written as the author wrote the text it replaces: all in capitals for a word in
// capitals (ANTORCHA -> TEA), a capital first for a capitalised one, else as typed. With match
// case on, always as typed.
QString CaseLike(const QString& found, const QString& replacement, bool matchCase);

bool IsWordChar(QChar c);

// Every match of the query in the pages' texts, in page and text order.
QVector<TTextEdit> FindReplacements(const QStringList& pages, const TReplaceQuery& query);

// The edits of one word (whole, any case) whose place in the line a rule accepts: accept gets
// the line and the word's index in it.
using TWordRule = std::function<bool(const QString& line, int at)>;
QVector<TTextEdit> FindWord(const QStringList& pages, const QString& word, const QString& replacement,
                            const TWordRule& accept);

// The line of an edit before and after it, for the preview; line is 0-based.
struct TEditLine {
    int line;
    QString before;
    QString after;
};
TEditLine PreviewOf(const QString& pageText, const TTextEdit& edit);
