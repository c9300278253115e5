#include "dlgSearchText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int history_size = 10;

QCheckBox* option(QWidget* group, const char* name, const char* caption) {
    auto* box = new QCheckBox(QString::fromUtf8(caption), group);
    box->setObjectName(name);
    group->layout()->addWidget(box);
    return box;
}

QComboBox* text_box(QWidget* parent, const char* name) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMinimumWidth(260);
    return box;
}

}  // namespace

QString combo_history(const QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count() && i < history_size; ++i) items << box->itemText(i);
    return items.join("\r\n");
}

void set_combo_history(QComboBox* box, const QString& history) {
    const QString text = box->currentText();
    box->clear();
    if (!history.isEmpty()) box->addItems(QString(history).replace("\r\n", "\n").split('\n'));
    box->setCurrentText(text);
}

void push_combo_text(QComboBox* box) {
    const QString text = box->currentText();
    if (text.isEmpty()) return;
    for (int i = box->count() - 1; i >= 0; --i)
        if (box->itemText(i).compare(text, Qt::CaseInsensitive) == 0) box->removeItem(i);
    box->insertItem(0, text);
    box->setCurrentIndex(0);
    box->setCurrentText(text);
}

TTextSearchDialog::TTextSearchDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("TextSearchDialog");
    setWindowTitle("Buscar texto");
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    grid_ = new QGridLayout(this);
    grid_->setSizeConstraint(QLayout::SetFixedSize);
    cbSearchText = text_box(this, "cbSearchText");
    grid_->addWidget(new QLabel("Buscar:", this), 0, 0);
    grid_->addWidget(cbSearchText, 0, 1);
    auto* group = new QGroupBox("Opciones", this);
    group->setObjectName("gbSearchOptions");
    group->setLayout(new QVBoxLayout);
    cbSearchCaseSensitive = option(group, "cbSearchCaseSensitive", "Sensible a mayúsculas");
    cbSearchWholeWords = option(group, "cbSearchWholeWords", "Sólo palabras completas");
    cbSearchFromCursor = option(group, "cbSearchFromCursor", "Buscar desde el cursor");
    cbSearchSelectedOnly = option(group, "cbSearchSelectedOnly", "Sólo texto seleccionado");
    grid_->addWidget(group, 2, 0, 1, 2);
    auto* ok = new QPushButton("Aceptar", this);
    ok->setObjectName("btnOK");
    ok->setDefault(true);
    auto* cancel = new QPushButton("Cancelar", this);
    cancel->setObjectName("btnCancel");
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid_->addLayout(buttons, 3, 0, 1, 2);
}

void TTextSearchDialog::done(int result) {
    if (result == QDialog::Accepted) FormCloseQuery();
    QDialog::done(result);
}

void TTextSearchDialog::FormCloseQuery() { push_combo_text(cbSearchText); }

QString TTextSearchDialog::SearchText() const { return cbSearchText->currentText(); }
void TTextSearchDialog::setSearchText(const QString& text) { cbSearchText->setCurrentText(text); }
QString TTextSearchDialog::SearchTextHistory() const { return combo_history(cbSearchText); }
void TTextSearchDialog::setSearchTextHistory(const QString& history) { set_combo_history(cbSearchText, history); }
bool TTextSearchDialog::SearchCaseSensitive() const { return cbSearchCaseSensitive->isChecked(); }
void TTextSearchDialog::setSearchCaseSensitive(bool on) { cbSearchCaseSensitive->setChecked(on); }
bool TTextSearchDialog::SearchWholeWords() const { return cbSearchWholeWords->isChecked(); }
void TTextSearchDialog::setSearchWholeWords(bool on) { cbSearchWholeWords->setChecked(on); }
bool TTextSearchDialog::SearchFromCursor() const { return cbSearchFromCursor->isChecked(); }
void TTextSearchDialog::setSearchFromCursor(bool on) { cbSearchFromCursor->setChecked(on); }
bool TTextSearchDialog::SearchSelectedOnly() const { return cbSearchSelectedOnly->isChecked(); }
void TTextSearchDialog::setSearchSelectedOnly(bool on) { cbSearchSelectedOnly->setChecked(on); }
