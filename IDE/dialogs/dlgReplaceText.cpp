#include "dlgReplaceText.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

TTextReplaceDialog::TTextReplaceDialog(QWidget* parent) : TTextSearchDialog(parent) {
    setObjectName("TextReplaceDialog");
    setWindowTitle("Reemplazar texto");
    cbReplaceText = new QComboBox(this);
    cbReplaceText->setObjectName("cbReplaceText");
    cbReplaceText->setEditable(true);
    cbReplaceText->setInsertPolicy(QComboBox::NoInsert);
    grid_->addWidget(new QLabel("Reemplazar", this), 1, 0);
    grid_->addWidget(cbReplaceText, 1, 1);
}

void TTextReplaceDialog::FormCloseQuery() {
    TTextSearchDialog::FormCloseQuery();
    push_combo_text(cbReplaceText);
}

QString TTextReplaceDialog::ReplaceText() const { return cbReplaceText->currentText(); }
void TTextReplaceDialog::setReplaceText(const QString& text) { cbReplaceText->setCurrentText(text); }
QString TTextReplaceDialog::ReplaceTextHistory() const { return combo_history(cbReplaceText); }
void TTextReplaceDialog::setReplaceTextHistory(const QString& history) {
    set_combo_history(cbReplaceText, history);
}
