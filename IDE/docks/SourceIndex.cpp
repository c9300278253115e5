#include "SourceIndex.h"

#include <QSet>

#include "CondactCatalog.h"

namespace {

constexpr int label_words = 6;

struct TToken {
    int start;
    QString text;
};

// The blank-separated words of a line with their columns.
QVector<TToken> tokens_of(const QString& line) {
    QVector<TToken> tokens;
    int i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i].isSpace()) ++i;
        const int start = i;
        while (i < line.size() && !line[i].isSpace()) ++i;
        if (i > start) tokens.push_back({start, line.mid(start, i - start)});
    }
    return tokens;
}

std::optional<int> number_of(const QString& word) {
    bool ok = false;
    const int n = word.toInt(&ok);
    return ok && n >= 0 ? std::optional<int>(n) : std::nullopt;
}

QStringList lines_of(const QString& text) {
    QStringList lines = text.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

void add_entry(TSourceIndex& index, TIndexGroup group, const TIndexEntry& entry) {
    index.by_number[int(group)].insert(entry.number, index.groups[int(group)].size());
    index.groups[int(group)].push_back(entry);
}

std::optional<TIndexGroup> text_group(const QString& kind) {
    if (kind == "LTX") return TIndexGroup::Locations;
    if (kind == "MTX") return TIndexGroup::UserMessages;
    if (kind == "STX") return TIndexGroup::SystemMessages;
    return std::nullopt;
}

// Each "/N" line opens an entry whose label is the first words of the lines that follow it.
void index_texts(QHash<int, TIndexEntry>& entries, QVector<int>& order, int page, const QString& text) {
    const QStringList lines = lines_of(text);
    TIndexEntry open;  // the entry being read; number -1 before the first "/N" line
    open.number = -1;
    QString words;
    auto close = [&] {
        if (open.number >= 0) entries[open.number] = open;
    };
    for (int i = 0; i < lines.size(); ++i) {
        if (const auto n = EntryNumber(lines[i])) {
            close();
            if (!entries.contains(*n)) order.push_back(*n);
            open = TIndexEntry{*n, {}, {page, i}};
            words.clear();
        } else if (open.number >= 0 && open.label.count(' ') + 1 < label_words) {
            words += ' ' + lines[i];
            open.label = FirstWords(words, label_words);
        }
    }
    close();
}

void index_text_page(TPageIndex& part, TIndexGroup group, int page, const QString& text) {
    QHash<int, TIndexEntry> entries;
    QVector<int> order;
    index_texts(entries, order, page, text);
    for (int n : order) part.groups[int(group)].push_back(entries[n]);
}

// Objects: the "/N" line of the objects section is the definition; the label joins its word
// with the first words of the object's text.
void index_objects(TSourceIndex& index, const QVector<TSourcePage>& pages) {
    QHash<int, TIndexEntry> texts;
    QVector<int> text_order;
    for (int p = 0; p < pages.size(); ++p)
        if (pages[p].kind() == "OTX") index_texts(texts, text_order, p, pages[p].text);
    QSet<int> defined;
    for (int p = 0; p < pages.size(); ++p) {
        if (pages[p].kind() != "OBJ") continue;
        const QStringList lines = lines_of(pages[p].text);
        for (int i = 0; i < lines.size(); ++i) {
            const auto n = EntryNumber(lines[i]);
            if (!n || defined.contains(*n)) continue;
            defined.insert(*n);
            const QVector<TToken> tokens = tokens_of(WithoutComment(lines[i]));
            const QString word = tokens.size() > 3 ? tokens[3].text : QString();
            const QString text = texts.value(*n).label;
            add_entry(index, TIndexGroup::Objects, {*n, text.isEmpty() ? word : word + QString::fromUtf8(" — ") + text, {p, i}});
        }
    }
    for (int n : text_order)
        if (!defined.contains(n)) add_entry(index, TIndexGroup::Objects, texts[n]);
}

void index_flag_uses(TPageIndex& part, const TCondactCatalog& catalog, int process, int page,
                     const QString& text) {
    const QStringList lines = lines_of(text);
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].isEmpty() || !lines[i][0].isSpace()) continue;
        const QString code = WithoutComment(lines[i]);
        const QVector<TToken> tokens = tokens_of(code);
        if (tokens.isEmpty()) continue;
        const TCondactInfo* condact = catalog.Find(tokens[0].text);
        if (!condact) continue;
        for (int a = 0; a < condact->args.size() && a + 1 < tokens.size(); ++a) {
            if (condact->args[a] != ARG_FLAG) continue;
            if (const auto flag = number_of(tokens[a + 1].text)) part.flags[*flag].push_back({{page, i}, process, code.trimmed()});
        }
    }
}

QString process_label(const QString& header, int number) {
    if (number == 0) return QStringLiteral("Tabla Respuestas");
    QString label = QStringLiteral("Proceso %1").arg(number);
    if (header.startsWith(QLatin1String("PRO INTERRUPT"))) label += QStringLiteral(" [INT]");
    return label;
}

std::optional<TIndexGroup> group_of_argument(arg_kind kind) {
    switch (kind) {
    case ARG_LOCATION:
    case ARG_LOCATION_PLUS: return TIndexGroup::Locations;
    case ARG_OBJECT: return TIndexGroup::Objects;
    case ARG_MESSAGE: return TIndexGroup::UserMessages;
    case ARG_SYSMESS: return TIndexGroup::SystemMessages;
    case ARG_PROCESS: return TIndexGroup::Processes;
    default: return std::nullopt;
    }
}

TPageIndex index_page(const TSourcePage& source, const TCondactCatalog& catalog, int p) {
    TPageIndex part{p, source, {}, {}};
    if (const auto group = text_group(source.kind())) index_text_page(part, *group, p, source.text);
    if (const auto process = ProcessNumber(source.header)) {
        part.groups[int(TIndexGroup::Processes)].push_back({*process, process_label(source.header, *process), {p, 0}});
        index_flag_uses(part, catalog, *process, p, source.text);
    }
    return part;
}

bool same_page(const TPageIndex& part, const TSourcePage& source, int p) {
    return part.page == p && part.source.header == source.header && part.source.text == source.text;
}

}  // namespace

const TIndexEntry* TSourceIndex::Find(TIndexGroup group, int number) const {
    auto it = by_number[int(group)].constFind(number);
    return it == by_number[int(group)].constEnd() ? nullptr : &groups[int(group)][*it];
}

QString FirstWords(const QString& text, int words) {
    QString plain = text;
    plain.replace(QLatin1String("\\n"), QLatin1String(" "));
    QStringList parts = plain.simplified().split(' ', Qt::SkipEmptyParts);
    return parts.mid(0, words).join(' ');
}

std::optional<int> EntryNumber(const QString& line) {
    if (!line.startsWith('/')) return std::nullopt;
    int end = 1;
    while (end < line.size() && line[end].isDigit()) ++end;
    if (end == 1 || (end < line.size() && !line[end].isSpace() && line[end] != ';')) return std::nullopt;
    return number_of(line.mid(1, end - 1));
}

QString WithoutComment(const QString& line) {
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        if (line[i] == '"') quoted = !quoted;
        if (line[i] == ';' && !quoted) return line.left(i);
    }
    return line;
}

std::optional<int> ProcessNumber(const QString& header) {
    if (!header.startsWith(QLatin1String("PRO "))) return std::nullopt;
    QString rest = header.mid(4).trimmed();
    if (rest.startsWith(QLatin1String("INTERRUPT"))) rest = rest.mid(9).trimmed();
    return number_of(rest);
}

TSourceIndex BuildIndex(const QVector<TSourcePage>& pages, const TCondactCatalog& catalog, TIndexCache* cache) {
    TIndexCache fresh;
    TIndexCache& parts = cache ? *cache : fresh;
    parts.resize(pages.size());
    TSourceIndex index;
    for (int p = 0; p < pages.size(); ++p) {
        if (!same_page(parts[p], pages[p], p)) parts[p] = index_page(pages[p], catalog, p);
        for (int g = 0; g < int(TIndexGroup::Count); ++g)
            for (const TIndexEntry& entry : parts[p].groups[g]) add_entry(index, TIndexGroup(g), entry);
        for (auto it = parts[p].flags.cbegin(); it != parts[p].flags.cend(); ++it) index.flags[it.key()] += *it;
    }
    index_objects(index, pages);
    return index;
}

std::optional<TPlace> FindReference(const TSourceIndex& index, const TCondactCatalog& catalog,
                                    const QString& line, int column) {
    if (line.isEmpty() || !line[0].isSpace()) return std::nullopt;
    const QVector<TToken> tokens = tokens_of(WithoutComment(line));
    for (int k = 1; k < tokens.size(); ++k) {
        if (column < tokens[k].start || column > tokens[k].start + tokens[k].text.size()) continue;
        const TCondactInfo* condact = catalog.Find(tokens[0].text);
        const auto number = number_of(tokens[k].text);
        if (!condact || !number || k > condact->args.size()) return std::nullopt;
        const auto group = group_of_argument(condact->args[k - 1]);
        const TIndexEntry* entry = group ? index.Find(*group, *number) : nullptr;
        if (!entry) return std::nullopt;
        return entry->place;
    }
    return std::nullopt;
}
