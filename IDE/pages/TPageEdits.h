// Changes made in several pages at once that the author takes back, and makes again, as one
// step: an undo in any of the pages undoes it in all of them, until one of them is typed in.
#pragma once

#include <QObject>
#include <QVector>

#include "TextEdits.h"

class QsciScintilla;

class TPageEdits : public QObject {
    Q_OBJECT
public:
    explicit TPageEdits(QObject* parent = nullptr) : QObject(parent) {}

    // Makes the edits (in page and text order) in the editors, each page's as one undo step,
    // and ties those steps together; returns the pages changed.
    int Apply(const QVector<QsciScintilla*>& editors, const QVector<TTextEdit>& edits);

private:
    void modified(QsciScintilla* editor, int type);
    void forget();

    QVector<QsciScintilla*> group_;
    QVector<QMetaObject::Connection> watches_;
    bool replaying_ = false;
};
