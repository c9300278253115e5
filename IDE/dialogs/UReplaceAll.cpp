#include "UReplaceAll.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

int pages_touched(const QVector<TTextEdit>& edits) {
    QList<int> pages;
    for (const TTextEdit& e : edits)
        if (!pages.contains(e.page)) pages << e.page;
    return int(pages.size());
}

}  // namespace

TfReplaceAll::TfReplaceAll(QWidget* parent) : QDialog(parent) {
    setObjectName("fReplaceAll");
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    edSearch = new QLineEdit;
    edSearch->setObjectName("edSearch");
    edReplace = new QLineEdit;
    edReplace->setObjectName("edReplace");
    cbWholeWord = new QCheckBox(u("&Palabra completa"));
    cbWholeWord->setObjectName("cbWholeWord");
    cbMatchCase = new QCheckBox(u("&Distinguir mayúsculas y minúsculas"));
    cbMatchCase->setObjectName("cbMatchCase");
    lvPreview = new QTreeWidget;
    lvPreview->setObjectName("lvPreview");
    lvPreview->setHeaderLabels({u("Página"), u("Línea"), u("Ahora"), u("Quedará")});
    lvPreview->setRootIsDecorated(false);
    lvPreview->header()->setStretchLastSection(true);
    lblCount = new QLabel;
    lblCount->setObjectName("lblCount");
    auto* form = new QFormLayout;
    form->addRow(u("&Buscar:"), edSearch);
    form->addRow(u("&Reemplazar por:"), edReplace);
    auto* buttons = new QDialogButtonBox;
    btnReplace = buttons->addButton(u("Reempla&zar"), QDialogButtonBox::AcceptRole);
    btnReplace->setObjectName("btnReplace");
    buttons->addButton(u("Cancelar"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(cbWholeWord);
    layout->addWidget(cbMatchCase);
    layout->addWidget(lvPreview, 1);
    layout->addWidget(lblCount);
    layout->addWidget(buttons);
    resize(720, 420);
    for (QLineEdit* edit : {edSearch, edReplace}) connect(edit, &QLineEdit::textChanged, this, &TfReplaceAll::refresh);
    for (QCheckBox* box : {cbWholeWord, cbMatchCase}) connect(box, &QCheckBox::toggled, this, &TfReplaceAll::refresh);
}

void TfReplaceAll::Prepare(const QString& title, const QStringList& captions, const QStringList& texts,
                           const TReplaceQuery& query, const TEditFinder& finder, const TEditRefusal& refusal) {
    setWindowTitle(title);
    captions_ = captions;
    texts_ = texts;
    finder_ = finder;
    refusal_ = refusal;
    const QSignalBlocker blocks[] = {QSignalBlocker(edSearch), QSignalBlocker(edReplace), QSignalBlocker(cbWholeWord),
                                     QSignalBlocker(cbMatchCase)};
    edSearch->setText(query.search);
    edSearch->setReadOnly(bool(finder));
    edReplace->setText(query.replacement);
    cbWholeWord->setChecked(query.wholeWord);
    cbMatchCase->setChecked(query.matchCase);
    cbWholeWord->setVisible(!finder);
    cbMatchCase->setVisible(!finder);
    refresh();
    // A rename asks only for the new name; a replace starts at what to look for.
    (finder || !query.search.isEmpty() ? edReplace : edSearch)->setFocus();
}

TReplaceQuery TfReplaceAll::Query() const {
    return {edSearch->text(), edReplace->text(), cbWholeWord->isChecked(), cbMatchCase->isChecked()};
}

void TfReplaceAll::refresh() {
    const TReplaceQuery query = Query();
    edits_ = finder_ ? finder_(query) : FindReplacements(texts_, query);
    lvPreview->clear();
    QList<QTreeWidgetItem*> rows;
    for (const TTextEdit& edit : edits_) {
        const TEditLine line = PreviewOf(texts_[edit.page], edit);
        auto* row = new QTreeWidgetItem({QString(captions_[edit.page]).remove('&'), QString::number(line.line + 1),
                                         line.before.trimmed(), line.after.trimmed()});
        row->setCheckState(0, Qt::Checked);
        rows << row;
    }
    lvPreview->addTopLevelItems(rows);
    const QString refused = refusal_ ? refusal_(query) : QString();
    if (!refused.isEmpty())
        lblCount->setText(refused);
    else if (!edits_.isEmpty())
        lblCount->setText(u("%1 cambios en %2 páginas.").arg(edits_.size()).arg(pages_touched(edits_)));
    else
        lblCount->setText(query.search.isEmpty() ? QString() : u("No se encontró \"%1\".").arg(query.search));
    btnReplace->setEnabled(!edits_.isEmpty());
}

QVector<TTextEdit> TfReplaceAll::Chosen() const {
    QVector<TTextEdit> chosen;
    for (int i = 0; i < edits_.size(); ++i)
        if (lvPreview->topLevelItem(i)->checkState(0) == Qt::Checked) chosen << edits_[i];
    return chosen;
}
