// What the source defines and where: locations, objects, messages, processes and the flags the
// processes use, read from the pages' text in one pass; and the definition that a number after a
// condact names (MESSAGE 5, GOTO 3, PROCESS 7).
#pragma once

#include <QHash>
#include <QMap>
#include <QMetaType>
#include <QString>
#include <QVector>

#include <array>
#include <optional>

class TCondactCatalog;

// One page as the tools read it: its header as it is written back ("PRO 5", "LTX"; empty for
// the definitions) and its lines ended by "\n".
struct TSourcePage {
    QString header;
    QString text;
    QString kind() const { return header.left(3); }
};

struct TPlace {
    int page = 0;
    int line = 0;  // 0-based line of the page
    bool operator==(const TPlace&) const = default;
};

Q_DECLARE_METATYPE(TPlace)

struct TIndexEntry {
    int number = 0;
    QString label;  // the first words of its text (or the page's caption for a process)
    TPlace place;
};

struct TFlagUse {
    TPlace place;
    int process = 0;
    QString text;  // the condact line, trimmed
};

enum class TIndexGroup { Locations, Objects, UserMessages, SystemMessages, Processes, Count };

struct TSourceIndex {
    // Each group by number, in the order of the source.
    std::array<QVector<TIndexEntry>, int(TIndexGroup::Count)> groups;
    QMap<int, QVector<TFlagUse>> flags;

    std::array<QHash<int, int>, int(TIndexGroup::Count)> by_number;  // number -> entry

    const TIndexEntry* Find(TIndexGroup group, int number) const;
};

// The first words of a text, at most words of them, "\n" escapes read as blanks.
QString FirstWords(const QString& text, int words);
// The number of a text entry line such as "/12" or "/12 ; note"; nothing for any other line.
std::optional<int> EntryNumber(const QString& line);
// The line's text without a ";" comment outside double quotes.
QString WithoutComment(const QString& line);
// The number of a process header ("PRO 5", "PRO INTERRUPT 7 "); nothing for other headers.
std::optional<int> ProcessNumber(const QString& header);

// What one page gave the index, kept for as long as the page is the same.
struct TPageIndex {
    int page = -1;
    TSourcePage source;
    std::array<QVector<TIndexEntry>, int(TIndexGroup::Count)> groups;
    QMap<int, QVector<TFlagUse>> flags;
};
using TIndexCache = QVector<TPageIndex>;

// With a cache, only the pages that changed since the last index are read again (the objects,
// whose definitions join two sections, always are).
TSourceIndex BuildIndex(const QVector<TSourcePage>& pages, const TCondactCatalog& catalog, TIndexCache* cache = nullptr);
// The definition named by the number under column of a line of a process page: an argument of a
// condact that names a location, an object, a message, a system message or a process.
std::optional<TPlace> FindReference(const TSourceIndex& index, const TCondactCatalog& catalog,
                                    const QString& line, int column);
