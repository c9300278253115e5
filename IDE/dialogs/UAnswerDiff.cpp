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

// The look of a side of a row: its line's colour, the colour of the words changed in it, and
// the sign in the column before it, so that the change does not rest on colour alone.
struct TSideColours {
    QColor line, words;
    const char* sign;
};
const TSideColours removed{QColor(255, 226, 226), QColor(250, 170, 170), "\xe2\x88\x92"};  // minus sign
const TSideColours added{QColor(224, 248, 224), QColor(150, 226, 150), "+"};
const TSideColours absent{QColor(238, 238, 238), QColor(), ""};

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

void write_sign(QTextTableCell cell, const TSideColours* colours) {
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    if (colours) cell.firstCursorPosition().insertText(u(colours->sign), bold);
}

void write_header(QTextTable* table, int column, const QString& text) {
    QTextCursor cursor = table->cellAt(0, column).firstCursorPosition();
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.insertText(text, bold);
}

// One row of the table a line pair, each side a sign column and a text column: a missing line
// leaves its side blank and grey.
void write_rows(QTextEdit* view, const QStringList& a, const QStringList& b, const QString& left_title) {
    const QVector<TDiffRow> rows = DiffLines(a, b);
    QTextTableFormat format;
    const QTextLength sign(QTextLength::PercentageLength, 3), text(QTextLength::PercentageLength, 47);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    format.setColumnWidthConstraints({sign, text, sign, text});
    format.setCellPadding(3);
    format.setCellSpacing(0);
    format.setBorder(0);
    format.setHeaderRowCount(1);
    QTextCursor cursor(view->document());
    QTextTable* table = cursor.insertTable(int(rows.size()) + 1, 4, format);
    write_header(table, 1, left_title);
    write_header(table, 3, u("Respuesta nueva"));
    for (int r = 0; r < rows.size(); ++r) {
        const TDiffRow& row = rows[r];
        const TWordDiff words = row.kind == TDiffRow::Changed ? DiffWords(a[row.left], b[row.right]) : TWordDiff{};
        const bool same = row.kind == TDiffRow::Same;
        const TSideColours* left = same ? nullptr : row.left >= 0 ? &removed : &absent;
        const TSideColours* right = same ? nullptr : row.right >= 0 ? &added : &absent;
        write_sign(table->cellAt(r + 1, 0), left);
        write_cell(table->cellAt(r + 1, 1), row.left >= 0 ? a[row.left] : QString(), words.left, left);
        write_sign(table->cellAt(r + 1, 2), right);
        write_cell(table->cellAt(r + 1, 3), row.right >= 0 ? b[row.right] : QString(), words.right, right);
    }
}

QStringList lines_of(const QString& text) {
    return text.isEmpty() ? QStringList() : text.split('\n');
}

}  // namespace

TfAnswerDiff::TfAnswerDiff(const QString& command, const QString& before, const QString& now, bool beforeAccepted,
                           QWidget* parent)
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
    write_rows(txDiff, lines_of(before), lines_of(now),
               beforeAccepted ? u("Respuesta aceptada") : u("Antes (no hay respuesta aceptada)"));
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
