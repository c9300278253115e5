// The puzzle code generator form: one puzzle for the whole run of the editor.
#pragma once

#include <QDialog>

class QsciScintilla;

class TfCodeGen : public QDialog {
    Q_OBJECT
public:
    explicit TfCodeGen(QWidget* parent = nullptr);

    // The import of the editor pages' context menu: copies the code panel to the clipboard and
    // pastes it into editor at its caret.
    void MImportCodegenClick(QsciScintilla* editor);
};
