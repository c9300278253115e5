#include "dlgConfirmReplace.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Dialog results beyond Accepted and Rejected.
constexpr int skip_result = 2;
constexpr int all_result = 3;

}  // namespace

TConfirmReplaceDialog::TConfirmReplaceDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("ConfirmReplaceDialog");
    setWindowTitle("Confirmar reemplazar");
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* top = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    lblConfirmation = new QLabel(this);
    lblConfirmation->setObjectName("lblConfirmation");
    lblConfirmation->setWordWrap(true);
    lblConfirmation->setTextFormat(Qt::PlainText);  // the texts are the user's, markup and all
    lblConfirmation->setMinimumWidth(300);
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addWidget(lblConfirmation, 1);
    layout->addLayout(top);
    auto* buttons = new QHBoxLayout;
    const struct {
        const char* name;
        const char* caption;
        int result;
    } answers[] = {{"btnReplace", "&Sí", QDialog::Accepted},
                   {"btnSkip", "&No", skip_result},
                   {"btnCancel", "Cancelar", QDialog::Rejected},
                   {"btnReplaceAll", "Sí a &Todo", all_result}};
    for (const auto& answer : answers) {
        auto* button = new QPushButton(QString::fromUtf8(answer.caption), this);
        button->setObjectName(answer.name);
        button->setDefault(answer.result == QDialog::Accepted);
        button->setAutoDefault(answer.result == QDialog::Accepted);
        connect(button, &QPushButton::clicked, this, [this, r = answer.result] { done(r); });
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
}

ReplaceAnswer TConfirmReplaceDialog::Ask(const QString& search, const QString& replacement) {
    lblConfirmation->setText(QString::fromUtf8("¿Reemplazar esta aparición de \"%1\" por \"%2\"?")
                                 .arg(search, replacement));
    switch (exec()) {
    case QDialog::Accepted: return ReplaceAnswer::Yes;
    case skip_result: return ReplaceAnswer::No;
    case all_result: return ReplaceAnswer::YesToAll;
    default: return ReplaceAnswer::Cancel;
    }
}
