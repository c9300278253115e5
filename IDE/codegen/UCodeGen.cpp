#include "UCodeGen.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "PuzzleCodeGen.h"
#include "PuzzleFile.h"

namespace {

const char* const puzzle_filter = "Archivos de puzzle (*.puz);;Todos los archivos (*)";

QString utf8(const char* text) { return QString::fromUtf8(text); }

QToolButton* tool_button(QWidget* parent, const char* name, QStyle::StandardPixmap icon,
                         const char* hint) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setIconSize({32, 32});
    button->setToolTip(utf8(hint));
    return button;
}

}  // namespace

bool import_codegen_visible(const QString& page_caption) {
    return page_caption.startsWith("P&") || page_caption == "Tabla &Respuestas";
}

TfCodeGen::TfCodeGen(QWidget* parent) : QDialog(parent) {
    setObjectName("fCodeGen");
    setWindowTitle(utf8("Generador de Código"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    QToolButton* open = tool_button(this, "ButtonOpenPuzzle", QStyle::SP_DialogOpenButton, "Abrir puzzle");
    QToolButton* save = tool_button(this, "ButtonSavePuzzle", QStyle::SP_DialogSaveButton, "Guardar puzzle");
    QToolButton* generate =
        tool_button(this, "ButtonGenerateCode", QStyle::SP_MediaPlay, "Generar código");
    connect(open, &QToolButton::clicked, this, &TfCodeGen::ButtonOpenPuzzleClick);
    connect(save, &QToolButton::clicked, this, &TfCodeGen::ButtonSavePuzzleClick);
    connect(generate, &QToolButton::clicked, this, &TfCodeGen::ButtonGenerateCodeClick);
    bar->addWidget(open);
    bar->addWidget(save);
    bar->addWidget(generate);
    bar->addStretch();
    layout->addLayout(bar);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName("PageControl");
    tabs_->setTabPosition(QTabWidget::West);
    for (int tab = 0; tab < 3; ++tab) tabs_->addTab(make_tab(tab), utf8(tab_captions()[tab]));
    tabs_->setCurrentIndex(2);
    layout->addWidget(tabs_);
    resize(960, 640);
}

QWidget* TfCodeGen::make_tab(int tab) {
    auto* page = new QWidget;
    auto* box = new QVBoxLayout(page);
    for (const GroupSpec& group : puzzle_groups())
        if (utf8(group.tab) == utf8(tab_captions()[tab])) box->addWidget(make_group(group));
    if (tab == 2) box->addWidget(make_generate_panel(), 1);
    else box->addStretch();
    return page;
}

QWidget* TfCodeGen::make_generate_panel() {
    auto* panel = new QWidget;
    auto* box = new QVBoxLayout(panel);
    box->setContentsMargins(0, 0, 0, 0);
    CodeMemo = new QsciScintilla(panel);
    CodeMemo->setObjectName("CodeMemo");
    CodeMemo->setUtf8(true);
    CodeMemo->setEolMode(QsciScintilla::EolWindows);
    CodeMemo->setFont(QFont("Courier New", 10));
    CodeMemo->setMarginLineNumbers(0, true);
    CodeMemo->setMarginWidth(0, 40);
    box->addWidget(CodeMemo, 1);
    auto* clean = new QPushButton("Limpiar", panel);
    clean->setObjectName("ButtonClean");
    connect(clean, &QPushButton::clicked, this, &TfCodeGen::ButtonCleanClick);
    box->addWidget(clean, 0, Qt::AlignRight);
    return panel;
}

QWidget* TfCodeGen::make_group(const GroupSpec& group) {
    auto* frame = new QGroupBox(utf8(group.title));
    frame->setToolTip(utf8(group.hint));
    auto* box = new QVBoxLayout(frame);
    std::vector<int> rows = group.rows;
    std::sort(rows.begin(), rows.end());
    if (rows.empty()) add_line(box, group, 0);
    for (int row : rows) add_line(box, group, row);
    return frame;
}

// A row group puts each row on one line, its panel fields in an inner panel; a group without
// rows puts every field on a line of its own, except that an uncaptioned text field follows the
// check box before it.
void TfCodeGen::add_line(QVBoxLayout* box, const GroupSpec& group, int row) {
    QHBoxLayout* line = nullptr;
    QWidget* panel = nullptr;
    std::vector<std::pair<int, QWidget*>> panel_controls;
    const QString row_key = row ? row_name(group.fields.front().name, row) : QString();
    for (const FieldSpec& field : group.fields) {
        const QString name = row ? row_name(field.name, row) : utf8(field.name);
        const bool joins = row || (field.kind == FieldKind::Text && !*field.caption && line);
        if (!joins || !line) {
            line = new QHBoxLayout;
            box->addLayout(line);
        }
        if (*field.caption && field.kind != FieldKind::Check && field.kind != FieldKind::Radio)
            line->addWidget(new QLabel(utf8(field.caption)));
        QWidget* control = make_control(field, name, row_key);
        connect_row_rules(field, control, row);
        if (field.panel_slot < 0) {
            line->addWidget(control, field.kind == FieldKind::Text ? 1 : 0);
            continue;
        }
        if (!panel) {
            panel = new QWidget;
            panel->setLayout(new QHBoxLayout);
            panel->layout()->setContentsMargins(0, 0, 0, 0);
            line->addWidget(panel, 1);
        }
        panel_controls.emplace_back(field.panel_slot, control);
    }
    std::sort(panel_controls.begin(), panel_controls.end());
    for (auto& [slot, control] : panel_controls) panel->layout()->addWidget(control);
}

QWidget* TfCodeGen::make_control(const FieldSpec& field, const QString& name, const QString& row_key) {
    QWidget* control = nullptr;
    switch (field.kind) {
    case FieldKind::Text: control = edits_[name] = new QLineEdit; break;
    case FieldKind::Check: control = checks_[name] = new QCheckBox(utf8(field.caption)); break;
    case FieldKind::Radio: control = radios_[name] = new QRadioButton(utf8(field.caption)); break;
    case FieldKind::Combo: {
        auto* combo = combos_[name] = new QComboBox;
        for (const char* entry : field.entries) combo->addItem(utf8(entry));
        combo->setCurrentIndex(-1);
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        control = combo;
        break;
    }
    }
    control->setObjectName(name);
    control->setToolTip(utf8(field.hint));
    control->setEnabled(field.enabled);
    control->setHidden(field.hidden);
    if (!row_key.isEmpty() && field.kind != FieldKind::Check) row_controls_[row_key] << control;
    return control;
}

void TfCodeGen::connect_row_rules(const FieldSpec& field, QWidget* control, int row) {
    if (!row) return;
    const QString prefix = utf8(field.name);
    if (field.kind == FieldKind::Check) {
        const QString key = control->objectName();
        connect(static_cast<QCheckBox*>(control), &QCheckBox::toggled, this,
                [this, key](bool on) { ConCheckClick(key, on); });
    } else if (prefix == "ObjConCondition") {
        connect(static_cast<QComboBox*>(control), &QComboBox::activated, this,
                [this, row] { ObjConCondition1Change(row); });
    } else if (prefix == "AcConAction") {
        connect(static_cast<QComboBox*>(control), &QComboBox::activated, this,
                [this, row] { AcConAction1Change(row); });
    } else if (field.kind == FieldKind::Radio) {
        QButtonGroup*& group = radio_rows_[QString::number(row)];
        if (!group) {
            group = new QButtonGroup(this);
            connect(group, &QButtonGroup::buttonClicked, this, [this, row] { AcObjAppearAT(row); });
        }
        group->addButton(static_cast<QRadioButton*>(control));
    }
}

void TfCodeGen::ConCheckClick(const QString& row_key, bool ticked) {
    for (QWidget* control : row_controls_.value(row_key)) {
        control->setEnabled(ticked);
        if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->currentIndex() < 0)
            combo->setCurrentIndex(0);
    }
}

void TfCodeGen::ObjConCondition1Change(int row) {
    edits_[row_name("ObjConLocation", row)]->setVisible(
        combos_[row_name("ObjConCondition", row)]->currentIndex() == 5);
}

void TfCodeGen::AcConAction1Change(int row) {
    edits_[row_name("AcConLoc", row)]->setVisible(combos_[row_name("AcConAction", row)]->currentIndex() == 1);
}

void TfCodeGen::AcObjAppearAT(int row) {
    edits_[row_name("AcObjAppearATLoc", row)]->setVisible(
        radios_[row_name("AcObjAppearAT", row)]->isChecked());
}

Puzzle TfCodeGen::puzzle() const {
    Puzzle p;
    for (auto it = edits_.begin(); it != edits_.end(); ++it)
        p.texts[it.key()] = {it.value()->text(), it.value()->isEnabled(), !it.value()->isHidden()};
    for (auto it = checks_.begin(); it != checks_.end(); ++it) p.checks[it.key()] = it.value()->isChecked();
    for (auto it = radios_.begin(); it != radios_.end(); ++it) p.radios[it.key()] = it.value()->isChecked();
    for (auto it = combos_.begin(); it != combos_.end(); ++it) p.combos[it.key()] = it.value()->currentIndex();
    return p;
}

void TfCodeGen::ButtonGenerateCodeClick() {
    const Puzzle p = puzzle();
    const QString failure = puzzle_check(p);
    if (!failure.isEmpty()) {
        QMessageBox::critical(this, "Brelandix", failure);
        return;
    }
    ButtonCleanClick();
    CodeMemo->setText(CodeGen(p).join("\r\n"));
    CodeMemo->SendScintilla(QsciScintilla::SCI_EMPTYUNDOBUFFER);
    tabs_->setCurrentIndex(2);
}

void TfCodeGen::ButtonCleanClick() {
    CodeMemo->clear();
    CodeMemo->markerDeleteAll();
    CodeMemo->SendScintilla(QsciScintilla::SCI_EMPTYUNDOBUFFER);
}

void TfCodeGen::ButtonSavePuzzleClick() {
    QFileDialog dialog(this, utf8("Guardar puzzle"), puzzle_path_, utf8(puzzle_filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix("puz");
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() == QDialog::Accepted) SavePuzzle(dialog.selectedFiles().value(0));
}

void TfCodeGen::ButtonOpenPuzzleClick() {
    QFileDialog dialog(this, utf8("Abrir puzzle"), puzzle_path_, utf8(puzzle_filter));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix("puz");
    if (dialog.exec() != QDialog::Accepted) return;
    puzzle_path_ = dialog.selectedFiles().value(0);
    LoadPuzzle(puzzle_path_);
}

bool TfCodeGen::SavePuzzle(const QString& path) {
    QString error;
    if (write_puzzle_file(path, puzzle(), &error)) return true;
    QMessageBox::critical(this, "Brelandix", error);
    return false;
}

void TfCodeGen::LoadPuzzle(const QString& path) {
    for (const PuzzleSection& section : read_puzzle_file(path)) {
        for (const auto& [name, value] : section.pairs) {
            if (load_pair(section.name, name, value)) continue;
            QMessageBox::critical(this, "Brelandix",
                                  utf8("\"%1\" no es un número entero válido (clave %2 de %3).")
                                      .arg(value, name, path));
            return;
        }
    }
}

bool TfCodeGen::load_pair(const QString& section, const QString& name, const QString& value) {
    if (section == "EditBoxes") SetEditBox(name, value);
    else if (section == "EditBoxesVisible") SetEditBoxVisible(name, value);
    else if (section == "CheckBoxes") SetCheckBox(name, value);
    else if (section == "RadioButtons") SetRadioButton(name, value);
    else return SetComboBox(name, value);
    return true;
}

void TfCodeGen::SetEditBox(const QString& name, const QString& value) {
    if (QLineEdit* edit = edits_.value(name)) edit->setText(value);
}

void TfCodeGen::SetEditBoxVisible(const QString& name, const QString& value) {
    if (QLineEdit* edit = edits_.value(name)) edit->setVisible(value == "1");
}

void TfCodeGen::SetCheckBox(const QString& name, const QString& value) {
    if (QCheckBox* check = checks_.value(name)) check->setChecked(value == "1");
}

void TfCodeGen::SetRadioButton(const QString& name, const QString& value) {
    QRadioButton* radio = radios_.value(name);
    if (!radio) return;
    if (value == "1") {
        radio->setChecked(true);
        AcObjAppearAT(name.right(1).toInt());
        return;
    }
    QButtonGroup* group = radio->group();
    group->setExclusive(false);
    radio->setChecked(false);
    group->setExclusive(true);
}

bool TfCodeGen::SetComboBox(const QString& name, const QString& value) {
    QComboBox* combo = combos_.value(name);
    if (!combo) return true;
    bool ok = false;
    const int index = value.toInt(&ok);
    if (!ok) return false;
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
    return true;
}

void TfCodeGen::MImportCodegenClick(QsciScintilla* editor) {
    if (!CodeMemo->text().isEmpty()) {
        CodeMemo->selectAll();
        QApplication::clipboard()->setText(CodeMemo->text());
    }
    if (editor) editor->paste();
}
