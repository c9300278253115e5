#include "SearchEngine.h"

#include <Qsci/qsciscintilla.h>

namespace {

QByteArray editor_bytes(const QsciScintilla* editor, const QString& text) {
    return editor->isUtf8() ? text.toUtf8() : text.toLatin1();
}

long send(QsciScintilla* editor, unsigned int message, unsigned long w = 0, long l = 0) {
    return editor->SendScintilla(message, w, l);
}

struct Range {
    long start;
    long end;
};

Range search_range(QsciScintilla* editor, const SearchOptions& o) {
    const long length = send(editor, QsciScintilla::SCI_GETLENGTH);
    if (o.selected_only)
        return {send(editor, QsciScintilla::SCI_GETSELECTIONSTART),
                send(editor, QsciScintilla::SCI_GETSELECTIONEND)};
    if (o.entire_scope) return {0, length};
    return {send(editor, QsciScintilla::SCI_GETCURRENTPOS), length};
}

// The next match inside range, or false; the match becomes the editor's target.
bool find_next(QsciScintilla* editor, const QByteArray& needle, const Range& range) {
    send(editor, QsciScintilla::SCI_SETTARGETRANGE, range.start, range.end);
    return editor->SendScintilla(QsciScintilla::SCI_SEARCHINTARGET, needle.size(), needle.constData()) >= 0;
}

void select_match(QsciScintilla* editor) {
    send(editor, QsciScintilla::SCI_SETSEL, send(editor, QsciScintilla::SCI_GETTARGETSTART),
         send(editor, QsciScintilla::SCI_GETTARGETEND));
    send(editor, QsciScintilla::SCI_SCROLLCARET);
}

int replace_matches(QsciScintilla* editor, const QByteArray& needle, const QByteArray& replacement,
                    Range range, bool all, bool ask, const ReplacePrompt& prompt) {
    int handled = 0;
    send(editor, QsciScintilla::SCI_BEGINUNDOACTION);
    while ((all || handled == 0) && find_next(editor, needle, range)) {
        ++handled;
        const long start = send(editor, QsciScintilla::SCI_GETTARGETSTART);
        const long end = send(editor, QsciScintilla::SCI_GETTARGETEND);
        ReplaceAnswer answer = ReplaceAnswer::Yes;
        if (ask) {
            select_match(editor);
            answer = prompt();
            if (answer == ReplaceAnswer::Cancel) break;
            if (answer == ReplaceAnswer::YesToAll) ask = false;
            if (answer == ReplaceAnswer::No) {
                range.start = end;
                continue;
            }
            send(editor, QsciScintilla::SCI_SETTARGETRANGE, start, end);
        }
        const long written = editor->SendScintilla(QsciScintilla::SCI_REPLACETARGET,
                                                   replacement.size(), replacement.constData());
        range.end += written - (end - start);
        range.start = start + written;
        send(editor, QsciScintilla::SCI_GOTOPOS, range.start);
    }
    send(editor, QsciScintilla::SCI_ENDUNDOACTION);
    return handled;
}

}  // namespace

int search_replace(QsciScintilla* editor, const QString& search, const QString& replacement,
                   const SearchOptions& o, const ReplacePrompt& prompt) {
    const QByteArray needle = editor_bytes(editor, search);
    if (needle.isEmpty()) return 0;
    send(editor, QsciScintilla::SCI_SETSEARCHFLAGS,
         (o.match_case ? QsciScintilla::SCFIND_MATCHCASE : 0) |
             (o.whole_word ? QsciScintilla::SCFIND_WHOLEWORD : 0));
    const Range range = search_range(editor, o);
    if (o.replace)
        return replace_matches(editor, needle, editor_bytes(editor, replacement), range,
                               o.replace_all, o.prompt && prompt, prompt);
    if (!find_next(editor, needle, range)) return 0;
    select_match(editor);
    return 1;
}
