/*
 * Keeps the condacts in a sorted array with a hash from name to array index, and attaches to each
 * a meaning taken from the help text. Exact lookups use the hash and prefix lookups use the sort
 * order, so the rows must not be moved once the constructor is done.
 */
#include "CondactCatalog.h"

#include <algorithm>

TCondactCatalog::TCondactCatalog(QVector<TCondactInfo> rows, const QString& helpSource) : rows_(std::move(rows)) {
    const QHash<QString, QString> meanings = ReadMeanings(helpSource);
    // Sorting comes before the indexes are stored; the other way round, by_name_ would point at
    // the wrong rows.
    std::sort(rows_.begin(), rows_.end(), [](const TCondactInfo& a, const TCondactInfo& b) { return a.name < b.name; });
    for (int i = 0; i < rows_.size(); ++i) {
        rows_[i].meaning = meanings.value(rows_[i].helpKey);
        by_name_.insert(rows_[i].name, i);
    }
}

// The pointer leads into rows_, so it is valid only as long as the catalogue. An unknown or empty
// name gives null unless a row bears it.
const TCondactInfo* TCondactCatalog::Find(const QString& name) const {
    auto it = by_name_.constFind(name.toUpper());
    return it == by_name_.constEnd() ? nullptr : &rows_[*it];
}

QStringList TCondactCatalog::NamesStartingWith(const QString& prefix) const {
    const QString upper = prefix.toUpper();
    // Names with a common prefix lie side by side in sorted order, so the scan starts at the first
    // candidate and stops at the first mismatch. An empty prefix returns all names.
    auto first = std::lower_bound(rows_.begin(), rows_.end(), upper,
                                  [](const TCondactInfo& row, const QString& p) { return row.name < p; });
    QStringList names;
    for (auto it = first; it != rows_.end() && it->name.startsWith(upper); ++it) names << it->name;
    return names;
}

QString ArgKindName(arg_kind kind) {
    const std::string_view key = arg_kind_help_key(kind);
    return QString::fromLatin1(key.data(), qsizetype(key.size())).replace('_', ' ');
}

QString CallTip(const TCondactInfo& condact) {
    QStringList parts{condact.name};
    for (arg_kind arg : condact.args) parts << ArgKindName(arg);
    QString tip = parts.join(' ');
    if (!condact.meaning.isEmpty()) tip += QString::fromUtf8(" — ") + condact.meaning;
    return tip;
}

namespace {

// The first sentence of a description: up to the first ". " or the end of the line.
QString first_sentence(const QString& line) {
    const qsizetype stop = line.indexOf(QLatin1String(". "));
    // The full stop is kept: "Uno. Dos." becomes "Uno."
    return stop < 0 ? line.trimmed() : line.left(stop + 1).trimmed();
}

}  // namespace

// The help source gives each condact as "== NAME" with its description on the next line.
QHash<QString, QString> ReadMeanings(const QString& helpSource) {
    QHash<QString, QString> meanings;
    const QStringList lines = helpSource.split('\n');
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        if (!lines[i].startsWith(QLatin1String("== "))) continue;
        // Only the text before a '|' is the key, so "== ABC|x" gives "abc".
        const QString name = lines[i].mid(3).section('|', 0, 0).trimmed().toLower();
        const QString meaning = first_sentence(lines[i + 1]);
        // A heading followed directly by another heading gets no meaning. For a repeated key, the
        // later entry wins.
        if (!name.isEmpty() && !meaning.isEmpty() && !meaning.startsWith(QLatin1String("=="))) meanings.insert(name, meaning);
    }
    return meanings;
}
