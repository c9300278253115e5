// Two texts compared line by line, as the author reads them side by side: the lines both have,
// the lines only one has, and the lines that changed, with the words changed in each.
#pragma once

#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

// The positions of the equal items of a longest common subsequence of two lists, in order.
// Space grows with the lengths of the lists, not their product.
QVector<QPair<int, int>> CommonSubsequence(const QStringList& a, const QStringList& b);

// One row of the side-by-side view: a line of each text, or of one of them.
struct TDiffRow {
    enum TKind { Same, Removed, Added, Changed };
    TKind kind = Same;
    int left = -1;   // the line of the first text; -1: none
    int right = -1;  // the line of the second text; -1: none
    bool operator==(const TDiffRow&) const = default;
};

// The rows of two texts' lines, lines compared with blanks aside. Lines removed just before
// lines added are paired as changed lines, one for one.
QVector<TDiffRow> DiffLines(const QStringList& a, const QStringList& b);

// Characters [start, start + length) of a line.
struct TSpan {
    int start = 0;
    int length = 0;
    bool operator==(const TSpan&) const = default;
};

// The words of two lines that the other line lacks (punctuation marks count as words), joined
// where only blanks lie between them.
struct TWordDiff {
    QVector<TSpan> left, right;
};
TWordDiff DiffWords(const QString& a, const QString& b);
