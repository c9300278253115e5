#include "UAnswerDiff.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextTable>
#include <QVBoxLayout>

#include "LineDiff.h"

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

// The colours of a side of a row: its line, and the words changed in it.
struct TSideColours {
    QColor line, words;
};
const TSideColours removed{QColor(255, 226, 226), QColor(250, 170, 170)};
const TSideColours added{QColor(224, 248, 224), QColor(150, 226, 150)};
const TSideColours absent{QColor(238, 238, 238), QColor()};

void write_cell(QTextTableCell cell, const QString& text, const QVector<TSpan>& words, const TSideColours* colours) {
    if (colours) {
        QTextTableCellFormat format = cell.format().toTableCellFormat();
        format.setBackground(colours->line);
        cell.setFormat(format);
    }
    QTextCursor cursor = cell.firstCursorPosition();
    QTextCharFormat plain, marked;  // plain, not the cell's format the cursor would give
    if (colours) marked.setBackground(colours->words);
    int at = 0;
    for (const TSpan& word : words) {
        cursor.insertText(text.mid(at, word.start - at), plain);
        cursor.insertText(text.mid(word.start, word.length), marked);
        at = word.start + word.length;
    }
    cursor.insertText(text.mid(at), plain);
}

void write_header(QTextTable* table, int column, const QString& text) {
    QTextCursor cursor = table->cellAt(0, column).firstCursorPosition();
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.insertText(text, bold);
}

// One row of the table a line pair: a missing line leaves its side blank and grey.
void write_rows(QTextEdit* view, const QStringList& a, const QStringList& b) {
    const QVector<TDiffRow> rows = DiffLines(a, b);
    QTextTableFormat format;
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    format.setColumnWidthConstraints({QTextLength(QTextLength::PercentageLength, 50), QTextLength(QTextLength::PercentageLength, 50)});
    format.setCellPadding(3);
    format.setCellSpacing(0);
    format.setBorder(0);
    format.setHeaderRowCount(1);
    QTextCursor cursor(view->document());
    QTextTable* table = cursor.insertTable(int(rows.size()) + 1, 2, format);
    write_header(table, 0, u("Respuesta aceptada"));
    write_header(table, 1, u("Respuesta nueva"));
    for (int r = 0; r < rows.size(); ++r) {
        const TDiffRow& row = rows[r];
        const TWordDiff words = row.kind == TDiffRow::Changed ? DiffWords(a[row.left], b[row.right]) : TWordDiff{};
        const bool same = row.kind == TDiffRow::Same;
        write_cell(table->cellAt(r + 1, 0), row.left >= 0 ? a[row.left] : QString(), words.left,
                   same ? nullptr : row.left >= 0 ? &removed : &absent);
        write_cell(table->cellAt(r + 1, 1), row.right >= 0 ? b[row.right] : QString(), words.right,
                   same ? nullptr : row.right >= 0 ? &added : &absent);
    }
}

QStringList lines_of(const QString& text) {
    return text.isEmpty() ? QStringList() : text.split('\n');
}

}  // namespace

TfAnswerDiff::TfAnswerDiff(const QString& command, const QString& accepted, const QString& now, QWidget* parent)
    : QDialog(parent) {
    setObjectName("fAnswerDiff");
    setWindowTitle(u("Cambios de la respuesta"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    lblStep = new QLabel(command.isEmpty() ? u("Lo que el juego muestra al comenzar la partida:")
                                           : u("Lo que el juego responde a «%1»:").arg(command));
    lblStep->setObjectName("lblStep");
    txDiff = new QTextEdit;
    txDiff->setObjectName("txDiff");
    txDiff->setReadOnly(true);
    write_rows(txDiff, lines_of(accepted), lines_of(now));
    auto* buttons = new QDialogButtonBox;
    btnAccept = buttons->addButton(u("&Aceptar la nueva respuesta"), QDialogButtonBox::AcceptRole);
    btnAccept->setObjectName("btnAccept");
    btnClose = buttons->addButton(u("&Cerrar"), QDialogButtonBox::RejectRole);
    btnClose->setObjectName("btnClose");
    btnClose->setDefault(true);  // Enter reads on; accepting is the author's deliberate choice
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblStep);
    layout->addWidget(txDiff, 1);
    layout->addWidget(buttons);
    resize(820, 460);
}
