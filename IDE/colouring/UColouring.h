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

// Keywords are the actions of the code colouring, conditions its own words; a section word is a
// line's first word when it starts with "/".
enum TTokenStyle { StyleDefault, StyleKeyword, StyleString, StyleNumber, StyleComment, StyleCondition, StyleSection, StyleCount };

struct TStyleLook {
    QColor color = Qt::black;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

struct TColouring {
    QSet<QString> keywords;  // upper-cased unless caseSensitive
    QSet<QString> conditions;
    bool caseSensitive = false;
    QChar stringDelimiter;
    QString lineComment;  // empty: no comment syntax
    std::array<TStyleLook, StyleCount> looks;
};

// The condact names of the code colouring, in alphabetical order: the actions and the
// conditions of the condact table.
const QStringList& CodeKeywords();
const QStringList& CodeConditions();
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
