#include "UColouring.h"

#include <QFileInfo>
#include <QRegularExpression>

#include "UInifile.h"
#include "brx/condacts.h"

namespace {

constexpr std::array<const char*, StyleCount> style_names = {"Default", "Keyword", "String", "Number",
                                                             "Comment", "Condition", "Section"};

bool is_blank(QChar c) {
    return c.unicode() <= ' ';
}

qsizetype run_end(const QString& line, qsizetype i, bool blanks) {
    while (i < line.size() && is_blank(line[i]) == blanks) ++i;
    return i;
}

bool all_digits(QStringView word) {
    for (QChar c : word)
        if (c < '0' || c > '9') return false;
    return true;
}

TTokenStyle word_style(const TColouring& colouring, QStringView word) {
    const QString key = colouring.caseSensitive ? word.toString() : word.toString().toUpper();
    if (colouring.keywords.contains(key)) return StyleKeyword;
    if (colouring.conditions.contains(key)) return StyleCondition;
    return all_digits(word) ? StyleNumber : StyleDefault;
}

// "#RRGGBB" and the colour names Qt knows; anything else keeps the colour given.
QColor read_colour(const QString& text, QColor fallback) {
    const QColor colour = QColor::fromString(text);
    return colour.isValid() ? colour : fallback;
}

TStyleLook read_look(const TIniFile& ini, const QString& section, TStyleLook look) {
    look.color = read_colour(ini.ReadString(section, "Color", QString()), look.color);
    look.bold = ini.ReadBool(section, "Bold", look.bold);
    look.italic = ini.ReadBool(section, "Italic", look.italic);
    look.underline = ini.ReadBool(section, "Underline", look.underline);
    return look;
}

QSet<QString> keyword_set(const QStringList& words, bool caseSensitive) {
    QSet<QString> set;
    for (const QString& word : words) set.insert(caseSensitive ? word : word.toUpper());
    return set;
}

QSet<QString> read_words(const TIniFile& ini, const char* key, const QSet<QString>& words, bool caseSensitive) {
    const QString text = ini.ReadString("Colouring", key, QStringList(words.values()).join(' '));
    return keyword_set(text.split(QRegularExpression("[\\s,]+"), Qt::SkipEmptyParts), caseSensitive);
}

QStringList condact_names(condact_kind kind) {
    QStringList list;
    for (const condact_info& c : condact_table())
        if (c.kind == kind) list << QString::fromLatin1(c.name.data(), qsizetype(c.name.size()));
    list.sort();
    list.removeDuplicates();
    return list;
}

}  // namespace

const QStringList& CodeKeywords() {
    static const QStringList words = condact_names(CONDACT_ACTION);
    return words;
}

const QStringList& CodeConditions() {
    static const QStringList words = condact_names(CONDACT_CONDITION);
    return words;
}

TColouring BuiltInColouring(TColouringKind kind) {
    TColouring colouring;
    colouring.looks[StyleKeyword].bold = true;
    colouring.looks[StyleComment].italic = true;
    colouring.looks[StyleSection] = {QColor(0x00, 0x80, 0x80), true, false, false};
    if (kind == TColouringKind::Code) {
        colouring.keywords = keyword_set(CodeKeywords(), false);
        colouring.conditions = keyword_set(CodeConditions(), false);
        colouring.looks[StyleKeyword].color = Qt::blue;
        colouring.looks[StyleCondition] = {QColor(0x80, 0x00, 0x80), true, false, false};
        colouring.looks[StyleString].color = QColor(0x00, 0x80, 0x00);
        colouring.looks[StyleNumber].color = QColor(0xb0, 0x00, 0x00);
        colouring.looks[StyleComment].color = QColor(0x80, 0x80, 0x80);
        colouring.stringDelimiter = '"';
        colouring.lineComment = ";";
    } else {
        colouring.stringDelimiter = '\'';
    }
    return colouring;
}

QString StyleName(TTokenStyle style) {
    return QString::fromLatin1(style_names[style]);
}

bool LoadColouringFile(const QString& path, TColouring& colouring, QString* error) {
    if (!QFileInfo(path).isReadable()) {
        if (error) *error = QStringLiteral("No se puede leer el fichero de colores %1.").arg(path);
        return false;
    }
    const TIniFile ini(path);
    const QString section = QStringLiteral("Colouring");
    TColouring loaded = colouring;
    loaded.caseSensitive = ini.ReadBool(section, "CaseSensitive", colouring.caseSensitive);
    loaded.keywords = read_words(ini, "Keywords", colouring.keywords, loaded.caseSensitive);
    loaded.conditions = read_words(ini, "Conditions", colouring.conditions, loaded.caseSensitive);
    const QString delimiter = ini.ReadString(section, "StringDelimiter", QString(colouring.stringDelimiter));
    loaded.stringDelimiter = delimiter.isEmpty() ? QChar() : delimiter[0];
    loaded.lineComment = ini.ReadString(section, "LineComment", colouring.lineComment);
    for (int style = 0; style < StyleCount; ++style)
        loaded.looks[style] = read_look(ini, StyleName(TTokenStyle(style)), colouring.looks[style]);
    colouring = loaded;
    return true;
}

QVector<TSpan> ColourLine(const TColouring& colouring, const QString& line) {
    QVector<TSpan> spans;
    qsizetype i = 0;
    while (i < line.size()) {
        qsizetype end;
        TTokenStyle style = StyleDefault;
        if (is_blank(line[i])) {
            end = run_end(line, i, true);
        } else if (!colouring.lineComment.isEmpty() && QStringView(line).mid(i).startsWith(colouring.lineComment)) {
            end = line.size();
            style = StyleComment;
        } else if (!colouring.stringDelimiter.isNull() && line[i] == colouring.stringDelimiter) {
            const qsizetype close = line.indexOf(colouring.stringDelimiter, i + 1);
            end = close < 0 ? line.size() : close + 1;
            style = StyleString;
        } else {
            end = run_end(line, i, false);
            style = spans.isEmpty() && line[i] == '/' ? StyleSection : word_style(colouring, QStringView(line).mid(i, end - i));
        }
        spans.append({i, end - i, style});
        i = end;
    }
    return spans;
}
