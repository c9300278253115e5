#include "LineDiff.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <span>
#include <vector>

namespace {

using TIds = std::span<const int>;
using TMatches = QVector<QPair<int, int>>;

// The length of a longest common subsequence of a and of each beginning of b.
std::vector<int> common_lengths(TIds a, TIds b) {
    std::vector<int> row(b.size() + 1, 0), next(b.size() + 1, 0);
    for (int x : a) {
        for (size_t j = 0; j < b.size(); ++j) next[j + 1] = x == b[j] ? row[j] + 1 : std::max(row[j + 1], next[j]);
        std::swap(row, next);
    }
    return row;
}

// Hirschberg's way: a is cut in halves and b where the halves' common lengths add up most, so
// that only two rows of lengths are ever kept. The common beginning and end are matched first,
// the usual case of answers that differ in a few lines.
void common(TIds a, TIds b, int aAt, int bAt, TMatches& out) {
    size_t head = 0, tail = 0;
    while (head < a.size() && head < b.size() && a[head] == b[head]) ++head;
    while (tail < a.size() - head && tail < b.size() - head && a[a.size() - 1 - tail] == b[b.size() - 1 - tail]) ++tail;
    for (size_t k = 0; k < head; ++k) out.append({aAt + int(k), bAt + int(k)});
    const TIds ma = a.subspan(head, a.size() - head - tail), mb = b.subspan(head, b.size() - head - tail);
    const int maAt = aAt + int(head), mbAt = bAt + int(head);
    if (ma.size() == 1) {
        const auto found = std::find(mb.begin(), mb.end(), ma[0]);
        if (found != mb.end()) out.append({maAt, mbAt + int(found - mb.begin())});
    } else if (!ma.empty() && !mb.empty()) {
        const size_t half = ma.size() / 2;
        const std::vector<int> front = common_lengths(ma.first(half), mb);
        const std::vector<int> backA(ma.rbegin(), ma.rend() - half), backB(mb.rbegin(), mb.rend());
        const std::vector<int> back = common_lengths(backA, backB);
        size_t cut = 0;
        for (size_t j = 1; j <= mb.size(); ++j)
            if (front[j] + back[mb.size() - j] > front[cut] + back[mb.size() - cut]) cut = j;
        common(ma.first(half), mb.first(cut), maAt, mbAt, out);
        common(ma.subspan(half), mb.subspan(cut), maAt + int(half), mbAt + int(cut), out);
    }
    for (size_t k = 0; k < tail; ++k) out.append({maAt + int(ma.size() + k), mbAt + int(mb.size() + k)});
}

QStringList blanks_aside(const QStringList& lines) {
    QStringList simple;
    for (const QString& line : lines) simple << line.simplified();
    return simple;
}

// Blanks are no words: matched, the many blanks would win over the words between them.
QVector<TSpan> words_of(const QString& line) {
    static const QRegularExpression word(QStringLiteral("\\w+|[^\\w\\s]"), QRegularExpression::UseUnicodePropertiesOption);
    QVector<TSpan> words;
    for (auto it = word.globalMatch(line); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        words.append({int(m.capturedStart()), int(m.capturedLength())});
    }
    return words;
}

QStringList texts_of(const QString& line, const QVector<TSpan>& words) {
    QStringList texts;
    for (const TSpan& w : words) texts << line.mid(w.start, w.length);
    return texts;
}

bool blank(const QString& line, int from, int to) {
    return QStringView(line).mid(from, to - from).trimmed().isEmpty();
}

QVector<TSpan> unmatched(const QString& line, const QVector<TSpan>& words, const QVector<bool>& matched) {
    QVector<TSpan> spans;
    for (int w = 0; w < words.size(); ++w) {
        const TSpan& word = words[w];
        if (matched[w]) continue;
        if (!spans.isEmpty() && blank(line, spans.last().start + spans.last().length, word.start))
            spans.last().length = word.start + word.length - spans.last().start;
        else
            spans.append(word);
    }
    return spans;
}

}  // namespace

QVector<QPair<int, int>> CommonSubsequence(const QStringList& a, const QStringList& b) {
    QHash<QString, int> ids;
    const auto ids_of = [&ids](const QStringList& items) {
        std::vector<int> out;
        out.reserve(items.size());
        for (const QString& item : items) {
            auto id = ids.constFind(item);
            if (id == ids.cend()) id = ids.insert(item, int(ids.size()));
            out.push_back(id.value());
        }
        return out;
    };
    const std::vector<int> ia = ids_of(a), ib = ids_of(b);
    TMatches matches;
    common(ia, ib, 0, 0, matches);
    return matches;
}

QVector<TDiffRow> DiffLines(const QStringList& a, const QStringList& b) {
    TMatches matches = CommonSubsequence(blanks_aside(a), blanks_aside(b));
    matches.append({int(a.size()), int(b.size())});  // the ends, as if one more line were common
    QVector<TDiffRow> rows;
    int i = 0, j = 0;
    for (const auto& [mi, mj] : matches) {
        for (; i < mi && j < mj; ++i, ++j) rows.append({TDiffRow::Changed, i, j});
        for (; i < mi; ++i) rows.append({TDiffRow::Removed, i, -1});
        for (; j < mj; ++j) rows.append({TDiffRow::Added, -1, j});
        if (mi < a.size()) rows.append({TDiffRow::Same, i++, j++});
    }
    return rows;
}

TWordDiff DiffWords(const QString& a, const QString& b) {
    const QVector<TSpan> wa = words_of(a), wb = words_of(b);
    QVector<bool> ma(wa.size(), false), mb(wb.size(), false);
    for (const auto& [i, j] : CommonSubsequence(texts_of(a, wa), texts_of(b, wb))) ma[i] = mb[j] = true;
    return {unmatched(a, wa, ma), unmatched(b, wb, mb)};
}
