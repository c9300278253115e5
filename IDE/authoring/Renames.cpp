#include "Renames.h"

#include <QRegularExpression>

#include "CondactCatalog.h"
#include "SourceIndex.h"

namespace {

struct TWord {
    int start;
    QString text;
};

// The words of a line before its comment, quoted texts left out.
QVector<TWord> words_of(const QString& line) {
    const QString code = WithoutComment(line);
    QVector<TWord> words;
    int i = 0;
    while (i < code.size()) {
        if (code[i].isSpace()) {
            ++i;
        } else if (code[i] == '"') {
            const int close = int(code.indexOf('"', i + 1));
            i = close < 0 ? int(code.size()) : close + 1;
        } else {
            const int start = i;
            while (i < code.size() && !code[i].isSpace() && code[i] != '"') ++i;
            words.push_back({start, code.mid(start, i - start)});
        }
    }
    return words;
}

bool is_word_argument(arg_kind kind) {
    return kind == ARG_ADJECTIVE || kind == ARG_ADVERB || kind == ARG_PREPOSITION || kind == ARG_NOUN;
}

// Whether word number k of a line names the target: the kind of place each word stands in.
bool names(const QString& kind, const QString& line, const QVector<TWord>& words, int k, const TRenameTarget& target,
           const TCondactCatalog& catalog) {
    const QString& word = words[k].text;
    const bool indented = !line.isEmpty() && line[0].isSpace();
    if (kind == "VOC") return target.kind == TRenameKind::Word && k == 0 && word.compare(target.name, Qt::CaseInsensitive) == 0;
    if (kind == "MTX")
        return target.kind == TRenameKind::Message && k == 0 && EntryNumber(line) && QString::number(*EntryNumber(line)) == target.name;
    if (kind != "PRO") return false;
    if (!indented) return target.kind == TRenameKind::Word && k < 2 && word.compare(target.name, Qt::CaseInsensitive) == 0;
    const TCondactInfo* condact = k > 0 ? catalog.Find(words[0].text) : nullptr;
    if (!condact || k > condact->args.size()) return false;
    const arg_kind arg = condact->args[k - 1];
    switch (target.kind) {
    case TRenameKind::Word: return is_word_argument(arg) && word.compare(target.name, Qt::CaseInsensitive) == 0;
    case TRenameKind::Flag: return arg == ARG_FLAG && word == target.name;
    case TRenameKind::Message: return arg == ARG_MESSAGE && word == target.name;
    }
    return false;
}

bool is_number(const QString& s) {
    bool ok = false;
    return s.toInt(&ok) >= 0 && ok;
}

}  // namespace

std::optional<TRenameTarget> RenameTargetAt(const QString& kind, const QString& line, int column,
                                            const TCondactCatalog& catalog) {
    const QVector<TWord> words = words_of(line);
    for (int k = 0; k < words.size(); ++k) {
        if (column < words[k].start || column > words[k].start + words[k].text.size()) continue;
        for (const TRenameKind rename : {TRenameKind::Word, TRenameKind::Flag, TRenameKind::Message}) {
            const QString name = kind == "MTX" && k == 0 ? words[k].text.mid(1) : words[k].text;
            const TRenameTarget target{rename, name};
            if (names(kind, line, words, k, target, catalog)) return target;
        }
    }
    return std::nullopt;
}

QVector<TTextEdit> RenameEdits(const QStringList& kinds, const QStringList& texts, const TRenameTarget& target,
                               const QString& newName, const TCondactCatalog& catalog) {
    QVector<TTextEdit> edits;
    for (int page = 0; page < texts.size(); ++page) {
        int line_start = 0;
        for (const QString& line : texts[page].split('\n')) {
            const QVector<TWord> words = words_of(line);
            for (int k = 0; k < words.size(); ++k) {
                if (!names(kinds[page], line, words, k, target, catalog)) continue;
                const bool entry = kinds[page] == "MTX";  // "/N": the number after the slash
                const QString replacement = target.kind == TRenameKind::Word ? CaseLike(words[k].text, newName, false) : newName;
                edits.append({page, line_start + words[k].start + (entry ? 1 : 0), int(target.name.size()), replacement});
            }
            line_start += int(line.size()) + 1;
        }
    }
    return edits;
}

QString RenameRefusal(const TRenameTarget& target, const QString& newName) {
    if (target.kind == TRenameKind::Word)
        return newName.isEmpty() || newName.contains(QRegularExpression("[\\s;\"]"))
                   ? QString::fromUtf8("Una palabra del vocabulario no puede estar vacía ni tener blancos, \";\" o comillas.")
                   : QString();
    return is_number(newName) ? QString() : QString::fromUtf8("'%1' no es un número.").arg(newName);
}
