// The keyword colourings of the page editors, as data: keywords, string delimiter, optional line
// comment and the look of each token style. A colouring file can replace each built-in one.
#pragma once

#include <QColor>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>

#include "UPages.h"

enum TTokenStyle { StyleDefault, StyleKeyword, StyleString, StyleNumber, StyleComment, StyleCount };

struct TStyleLook {
    QColor color = Qt::black;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

struct TColouring {
    QSet<QString> keywords;  // upper-cased unless caseSensitive
    bool caseSensitive = false;
    QChar stringDelimiter;
    QString lineComment;  // empty: no comment syntax
    std::array<TStyleLook, StyleCount> looks;
};

// The 81 condact names of the code colouring, in alphabetical order.
const QStringList& CodeKeywords();
TColouring BuiltInColouring(TColouringKind kind);
// Redefines a colouring from its file (format in docs/editor/colouring.md); on failure the
// colouring stays as it was and error says why.
bool LoadColouringFile(const QString& path, TColouring& colouring, QString* error);
QString StyleName(TTokenStyle style);

struct TSpan {
    qsizetype start;
    qsizetype length;
    TTokenStyle style;
};
// The token spans of one line; together they cover the whole line.
QVector<TSpan> ColourLine(const TColouring& colouring, const QString& line);
