// The puzzle code generator form: one puzzle for the whole run of the editor.
#pragma once

#include <QDialog>
#include <QMap>

#include "PuzzleModel.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QTabWidget;
class QVBoxLayout;
class QsciScintilla;

// The editor pages' import item is shown on the response table and on process pages only.
bool import_codegen_visible(const QString& page_caption);

class TfCodeGen : public QDialog {
    Q_OBJECT
public:
    explicit TfCodeGen(QWidget* parent = nullptr);

    // The import of the editor pages' context menu: copies the code panel to the clipboard and
    // pastes it into editor at its caret.
    void MImportCodegenClick(QsciScintilla* editor);

    Puzzle puzzle() const;
    QsciScintilla* codeMemo() const { return CodeMemo; }

    void ButtonGenerateCodeClick();
    void ButtonCleanClick();
    void ButtonSavePuzzleClick();
    void ButtonOpenPuzzleClick();
    // The work of the two buttons after their file dialogs.
    bool SavePuzzle(const QString& path);
    void LoadPuzzle(const QString& path);

    // Loader setters: a name that is no control of the kind is ignored.
    void SetEditBox(const QString& name, const QString& value);
    void SetEditBoxVisible(const QString& name, const QString& value);
    void SetCheckBox(const QString& name, const QString& value);
    void SetRadioButton(const QString& name, const QString& value);
    bool SetComboBox(const QString& name, const QString& value);  // false: not a whole number

private:
    bool load_pair(const QString& section, const QString& name, const QString& value);
    void ConCheckClick(const QString& row_key, bool ticked);
    void ObjConCondition1Change(int row);
    void AcConAction1Change(int row);
    void AcObjAppearAT(int row);

    QWidget* make_tab(int tab);
    QWidget* make_group(const GroupSpec& group);
    QWidget* make_control(const FieldSpec& field, const QString& name, const QString& row_key);
    void add_line(QVBoxLayout* box, const GroupSpec& group, int row);
    void connect_row_rules(const FieldSpec& field, QWidget* control, int row);
    QWidget* make_generate_panel();

    QMap<QString, QLineEdit*> edits_;
    QMap<QString, QCheckBox*> checks_;
    QMap<QString, QRadioButton*> radios_;
    QMap<QString, QComboBox*> combos_;
    QMap<QString, QList<QWidget*>> row_controls_;  // by row key: the controls a row check enables
    QMap<QString, QButtonGroup*> radio_rows_;
    QTabWidget* tabs_ = nullptr;
    QsciScintilla* CodeMemo = nullptr;
    QString puzzle_path_;
};
