// "Reemplazar en todas las páginas" and the renames: what to change, and every change it makes,
// line by line, before anything is changed. Rows can be unticked to leave a line as it is.
#pragma once

#include <QDialog>

#include "TextEdits.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

class TfReplaceAll : public QDialog {
    Q_OBJECT
public:
    explicit TfReplaceAll(QWidget* parent = nullptr);

    // The pages to search, and how: by default the query's text; a rename passes its own finder
    // and a fixed search text.
    void Prepare(const QString& title, const QStringList& captions, const QStringList& texts,
                 const TReplaceQuery& query, const TEditFinder& finder = {}, const TEditRefusal& refusal = {});
    TReplaceQuery Query() const;
    QVector<TTextEdit> Chosen() const;  // the ticked rows' edits

private:
    QLineEdit* edSearch;
    QLineEdit* edReplace;
    QCheckBox* cbWholeWord;
    QCheckBox* cbMatchCase;
    QTreeWidget* lvPreview;
    QLabel* lblCount;
    QPushButton* btnReplace;

    void refresh();

    QStringList captions_;
    QStringList texts_;
    TEditFinder finder_;
    TEditRefusal refusal_;
    QVector<TTextEdit> edits_;
};
