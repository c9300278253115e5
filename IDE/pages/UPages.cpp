/*
 * Turns a source into captioned pages and back, and translates line numbers between the two.
 * SplitSource cuts at the section headers and keeps each header only as a tab caption; JoinPages
 * gets the header back from the caption, so HeaderToCaption and CaptionToHeader must stay
 * inverses. A header that the table does not know serves as its own caption. The line arithmetic
 * rests on the first page having no header line and each later one having one.
 */
#include "UPages.h"

#include <array>
#include <limits>
#include <utility>

namespace {

struct TSection {
    const char* key;
    const char* caption;
};

// The section key after the "/" of a header and the tab caption that stands for it.
constexpr std::array<TSection, 10> sections = {{
    {"DEF", "Definiciones"},
    {"CTL", "Con&trol"},
    {"LTX", "&Localidades"},
    {"OTX", "&Objetos"},
    {"CON", "&Conexiones"},
    {"VOC", "&Vocabulario"},
    {"STX", "Msj. &Sistema"},
    {"MTX", "&Msj. Usuario"},
    {"OBJ", "O&bjetos [2]"},
    {"PRO 0", "Tabla &Respuestas"},
}};

const QString definitions = QStringLiteral("Definiciones");
const QString process_prefix = QStringLiteral("P&");

// Tabs and other control characters count as blank too; a no-break space does not.
bool is_blank(QChar c) {
    return c.unicode() <= ' ';
}

}  // namespace

QString TrimBlanks(const QString& s) {
    qsizetype first = 0, last = s.size();
    while (first < last && is_blank(s[first])) ++first;
    while (last > first && is_blank(s[last - 1])) --last;
    return s.mid(first, last - first);
}

// A header is a slash and three characters, the first of them above "9", or "/PRO " with something
// after it. So "/CTL" is one, while "/123" and "/CTL ;x" stay text.
bool IsSectionHeader(const QString& line) {
    const QString t = TrimBlanks(line);
    if (t.size() == 4 && t[0] == '/' && t[1] > QChar('9')) return true;
    return t.size() > 5 && t.left(5).toUpper() == QLatin1String("/PRO ");
}

QString HeaderToCaption(const QString& h) {
    QString c = h;
    for (const TSection& s : sections)
        if (h == QLatin1String(s.key)) c = QString::fromUtf8(s.caption);
    if (h.left(3) == QLatin1String("PRO")) c = process_prefix + TrimBlanks(h.mid(4, 100));
    // "PRO INTERRUPT 7" has just become "P&INTERRUPT 7"; the number is read again from h, past the
    // 14 characters of "PRO INTERRUPT ", giving "P&7" and the mark.
    if (c.left(11).toUpper() == QLatin1String("P&INTERRUPT"))
        c = process_prefix + TrimBlanks(h.mid(14, 100)) + ' ' + IntMark;
    // The step for processes has overwritten the table's caption for "PRO 0", so it is restored
    // here; extra spaces before the 0 make no difference.
    if (c == QLatin1String("P&0")) c = QStringLiteral("Tabla &Respuestas");
    return c;
}

QString CaptionToHeader(const QString& c) {
    // The definitions have an empty header, which JoinPages takes as no header line to write.
    QString h = c == definitions ? QString() : c;
    for (const TSection& s : sections)
        if (c != definitions && c == QLatin1String(s.caption)) h = QString::fromUtf8(s.key);
    if (!c.contains(IntMark)) {
        if (c.left(2) == process_prefix) h = QStringLiteral("PRO ") + c.mid(2, 100);
    } else {
        // The text between "P&" and "[INT" is the number with the space before the mark: "P&7 "
        // gives "PRO INTERRUPT 7 ", whose last space is trimmed when the source is split again.
        h = QStringLiteral("PRO INTERRUPT ") + c.mid(2, c.indexOf(QLatin1String("[INT")) - 2);
    }
    return h;
}

TColouringKind ColouringOfKind(const QString& kind) {
    if (kind == QLatin1String("PRO")) return TColouringKind::Code;
    if (kind == QLatin1String("VOC")) return TColouringKind::Vocabulary;
    if (kind == QLatin1String("CTL")) return TColouringKind::None;
    return TColouringKind::Data;
}

// CRLF, a lone CR and a lone LF each end one line. A final line end adds no empty line: "a\n" is
// one line and "a\n\n" two.
QStringList SplitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.append(text.mid(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.append(text.mid(start));
    return lines;
}

// Must agree with SplitLines, or the line numbers drift from the joined file. In "a\r\nb" the CR
// is passed over, the LF counts 1 and the open last line makes 2.
int PageLineCount(const QString& text) {
    int count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) ++count;
    }
    const bool open_last = !text.isEmpty() && text.back() != '\n' && text.back() != '\r';
    return count + (open_last ? 1 : 0);
}

QString LinesToPageText(const QStringList& lines) {
    QString text;
    for (const QString& line : lines) text += line + '\n';
    return text;
}

QVector<TPageSource> SplitSource(const QString& source) {
    QVector<TPageSource> pages;
    QStringList collected;
    auto close_page = [&] {
        if (!pages.isEmpty()) pages.back().text = LinesToPageText(collected);
        collected.clear();
    };
    QStringList lines = SplitLines(source);
    // Gives the lines before the first real header a page to go to, so even an empty source yields
    // one page.
    lines.prepend(QStringLiteral("/DEF"));
    for (const QString& line : std::as_const(lines)) {
        if (IsSectionHeader(line)) {
            close_page();
            QString t = TrimBlanks(line);
            // A comment after a process header is dropped: "/PRO 3 ; start" becomes "/PRO 3".
            if (qsizetype semicolon = t.indexOf(';'); semicolon >= 0) t = TrimBlanks(t.left(semicolon));
            pages.append({HeaderToCaption(t.mid(1)), t.mid(1, 3), QString()});
        } else {
            collected.append(line);
        }
    }
    close_page();
    return pages;
}

// A header typed inside a page would start a page of its own the next time the joined text is
// split. Lines are given from 1.
QVector<THeaderInPage> HeadersInPages(const QStringList& pageTexts) {
    QVector<THeaderInPage> found;
    for (int page = 0; page < pageTexts.size(); ++page) {
        const QStringList lines = SplitLines(pageTexts[page]);
        for (int line = 0; line < lines.size(); ++line)
            if (IsSectionHeader(lines[line])) found.append({page, line + 1, TrimBlanks(lines[line])});
    }
    return found;
}

QString JoinPages(const QVector<TPageText>& pages) {
    QString joined;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const QString header = CaptionToHeader(pages[i].caption);
        // The first page is the one SplitSource opens by itself, so its header is left out.
        if (i != 0 && !header.isEmpty()) joined += '/' + header + QLatin1String("\r\n");
        for (const QString& line : SplitLines(pages[i].text)) joined += line + QLatin1String("\r\n");
    }
    return joined;
}

QString WithoutIntMark(const QString& caption) {
    const qsizetype mark = caption.indexOf(QLatin1String("[INT"));
    // The space before the mark goes too: "P&7 [INT" has it at 4 and keeps 3 characters. A mark at
    // the very start leaves an empty caption.
    return mark < 0 ? caption : caption.left(qMax<qsizetype>(mark - 1, 0));
}

std::optional<int> NextProcessNumber(const QString& lastCaption) {
    const QString caption = lastCaption.contains(IntMark) ? WithoutIntMark(lastCaption) : lastCaption;
    bool ok = false;
    const int n = caption.mid(2).toInt(&ok);
    // Captions without a number after the second character fail here, and the largest int is
    // refused because adding 1 would overflow.
    if (!ok || n == std::numeric_limits<int>::max()) return std::nullopt;
    return n + 1;
}

QString ProcessCaption(int number) {
    return process_prefix + QString::number(number);
}

QString NewProcessText(int number) {
    return QStringLiteral(";*** Brelandix Editor Proceso %1 ***\n").arg(number);
}

std::optional<TPageLine> MapLineToPage(const QVector<int>& pageLineCounts, long long n) {
    // The build list outlives the document: a line clicked after closing finds no page.
    if (pageLineCounts.isEmpty()) return std::nullopt;
    if (n == 0) return TPageLine{0, 0};
    long long sum = 0;
    int k = -1;
    while (k + 1 < pageLineCounts.size() && sum < n) sum += pageLineCounts[++k] + 1;
    if (k < 0 || sum < n) return std::nullopt;
    return TPageLine{k, int(n - (sum - pageLineCounts[k] - 1))};
}
