// The page model of a source: cutting it at its section headers, the tab captions that stand for
// the headers, joining the pages back, process numbers, the interrupt mark, and the mapping of a
// line of the joined file back to a page. Plain functions, so they work without a window.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

enum class TColouringKind { Code, Vocabulary, Data, None };

// One page as cut from a source. text holds the page's lines, each ended by "\n".
struct TPageSource {
    QString caption;
    QString kind;  // the three characters after the "/" of the header
    QString text;
};

// Blanks and control characters removed at both ends.
QString TrimBlanks(const QString& s);
bool IsSectionHeader(const QString& line);
QString HeaderToCaption(const QString& header);
QString CaptionToHeader(const QString& caption);
TColouringKind ColouringOfKind(const QString& kind);

// The lines of a text: a line ends at CR LF, LF or CR; a last line without an ending is a line too.
QStringList SplitLines(const QString& text);
// Number of lines of a page's text, counted as SplitLines counts them.
int PageLineCount(const QString& text);
// The page text that holds these lines.
QString LinesToPageText(const QStringList& lines);

// Cuts a source into pages; the first page is always "Definiciones". One pass over the lines,
// without a stop for window events: a source of megabytes loads in a fraction of a second.
QVector<TPageSource> SplitSource(const QString& source);

struct TPageText {
    QString caption;
    QString text;
};
// The joined file: one header line before every page but the first, every line ended by CR LF.
QString JoinPages(const QVector<TPageText>& pages);

// A line inside a page that is a section header (pasted from elsewhere): saved as it is, it
// starts a page of its own when the file is opened again. line is 1-based.
struct THeaderInPage {
    int page;
    int line;
    QString header;
};
QVector<THeaderInPage> HeadersInPages(const QStringList& pageTexts);

inline const QString IntMark = QStringLiteral("[INT]");
// A caption without its interrupt mark and the blank before it.
QString WithoutIntMark(const QString& caption);
// The number of the process page that follows a page with this caption; empty when the caption
// is not "P&" followed by an integer.
std::optional<int> NextProcessNumber(const QString& lastCaption);
QString ProcessCaption(int number);
QString NewProcessText(int number);

// A line of the joined file, as a page and a 1-based line of that page. Line 0 is the top of the
// definitions page; empty when the line lies beyond the document or there is none.
struct TPageLine {
    int page;
    int line;
};
std::optional<TPageLine> MapLineToPage(const QVector<int>& pageLineCounts, long long n);
