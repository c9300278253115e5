#include "TPageEdits.h"

#include <Qsci/qsciscintilla.h>

namespace {

QByteArray bytes(const QsciScintilla* editor, QStringView text) {
    return editor->isUtf8() ? text.toUtf8() : text.toLatin1();
}

// The page's edits, last first, so that the positions before them stay as they were.
void apply_page(QsciScintilla* editor, const QVector<TTextEdit>& edits) {
    const QString text = editor->text();
    editor->beginUndoAction();
    for (auto e = edits.rbegin(); e != edits.rend(); ++e) {
        const long start = bytes(editor, QStringView(text).left(e->at)).size();
        const long end = start + bytes(editor, QStringView(text).mid(e->at, e->length)).size();
        const QByteArray with = bytes(editor, e->text);
        editor->SendScintilla(QsciScintilla::SCI_SETTARGETRANGE, start, end);
        editor->SendScintilla(QsciScintilla::SCI_REPLACETARGET, with.size(), with.constData());
    }
    editor->endUndoAction();
}

}  // namespace

int TPageEdits::Apply(const QVector<QsciScintilla*>& editors, const QVector<TTextEdit>& edits) {
    forget();
    for (int page = 0; page < editors.size(); ++page) {
        QVector<TTextEdit> own;
        for (const TTextEdit& e : edits)
            if (e.page == page) own << e;
        if (own.isEmpty()) continue;
        apply_page(editors[page], own);
        group_ << editors[page];
    }
    if (group_.size() > 1)
        for (QsciScintilla* editor : group_)
            watches_ << connect(editor, &QsciScintillaBase::SCN_MODIFIED, this,
                                [this, editor](int, int type) { modified(editor, type); });
    const int changed = int(group_.size());
    if (changed < 2) group_.clear();  // one page's own undo is already one step
    return changed;
}

// An undo or redo of the group's step in one page is made in the others; anything typed ends
// the group.
void TPageEdits::modified(QsciScintilla* editor, int type) {
    if (replaying_ || !(type & (QsciScintilla::SC_MOD_INSERTTEXT | QsciScintilla::SC_MOD_DELETETEXT))) return;
    if (type & QsciScintilla::SC_PERFORMED_USER) return forget();
    if (!(type & QsciScintilla::SC_LASTSTEPINUNDOREDO)) return;
    const bool undo = type & QsciScintilla::SC_PERFORMED_UNDO;
    replaying_ = true;
    for (QsciScintilla* other : group_)
        if (other != editor) undo ? other->undo() : other->redo();
    replaying_ = false;
}

void TPageEdits::forget() {
    for (const QMetaObject::Connection& watch : watches_) disconnect(watch);
    watches_.clear();
    group_.clear();
}
