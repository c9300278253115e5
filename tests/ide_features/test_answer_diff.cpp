// A changed answer beside the accepted one: the rows of two texts' lines, the words changed
// inside a line, answers long enough that a table of every pair of lines would not do, and the
// dialog that shows them.
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextTable>

#include "LineDiff.h"
#include "UAnswerDiff.h"

namespace {

QStringList lines(const char* text) {
    const QString t = QString::fromUtf8(text);
    return t.isEmpty() ? QStringList() : t.split('|');
}

// "=0/0" a line both have, "-1/." one only the first has, "+./1" one only the second, "~2/2"
// a changed line.
QString rows_text(const QVector<TDiffRow>& rows) {
    static const char kinds[] = {'=', '-', '+', '~'};
    QStringList out;
    const auto at = [](int line) { return line < 0 ? QString(".") : QString::number(line); };
    for (const TDiffRow& r : rows) out << kinds[r.kind] + at(r.left) + "/" + at(r.right);
    return out.join(' ');
}

QStringList marked(const QString& line, const QVector<TSpan>& spans) {
    QStringList words;
    for (const TSpan& s : spans) words << line.mid(s.start, s.length);
    return words;
}

// The length of a longest common subsequence, the plain way.
int lcs_length(const QStringList& a, const QStringList& b) {
    QVector<QVector<int>> t(a.size() + 1, QVector<int>(b.size() + 1, 0));
    for (int i = 1; i <= a.size(); ++i)
        for (int j = 1; j <= b.size(); ++j)
            t[i][j] = a[i - 1] == b[j - 1] ? t[i - 1][j - 1] + 1 : std::max(t[i - 1][j], t[i][j - 1]);
    return t[a.size()][b.size()];
}

QTextTable* table_of(const TfAnswerDiff& dialog) {
    return qobject_cast<QTextTable*>(dialog.txDiff->document()->rootFrame()->childFrames().value(0));
}

QString cell_text(QTextTable* table, int row, int column) {
    const QTextTableCell cell = table->cellAt(row, column);
    QTextCursor cursor = cell.firstCursorPosition();
    cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return cursor.selectedText();
}

QBrush cell_brush(QTextTable* table, int row, int column) {
    return table->cellAt(row, column).format().background();
}

// The background of the character at a place of a cell.
QBrush char_brush(QTextTable* table, int row, int column, int place) {
    QTextCursor cursor = table->cellAt(row, column).firstCursorPosition();
    cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::MoveAnchor, place + 1);
    return cursor.charFormat().background();
}

}  // namespace

class TestAnswerDiff : public QObject {
    Q_OBJECT
private slots:
    void rows_data() {
        QTest::addColumn<QStringList>("a");
        QTest::addColumn<QStringList>("b");
        QTest::addColumn<QString>("rows");
        QTest::newRow("both empty") << lines("") << lines("") << "";
        QTest::newRow("the same") << lines("x|y") << lines("x|y") << "=0/0 =1/1";
        QTest::newRow("blanks aside") << lines("a  b") << lines(" a b ") << "=0/0";
        QTest::newRow("a line removed") << lines("a|b|c") << lines("a|c") << "=0/0 -1/. =2/1";
        QTest::newRow("a line added at the end") << lines("a") << lines("a|b") << "=0/0 +./1";
        QTest::newRow("a line changed") << lines("a|b|c") << lines("a|B|c") << "=0/0 ~1/1 =2/2";
        QTest::newRow("two lines for one") << lines("a|b|c|d") << lines("a|X|d") << "=0/0 ~1/1 -2/. =3/2";
        QTest::newRow("one line for two") << lines("a|d") << lines("a|X|Y|d") << "=0/0 +./1 +./2 =1/3";
        QTest::newRow("nothing in common") << lines("a|b") << lines("c") << "~0/0 -1/.";
        QTest::newRow("from nothing") << lines("") << lines("a|b") << "+./0 +./1";
        QTest::newRow("to nothing") << lines("a|b") << lines("") << "-0/. -1/.";
        QTest::newRow("a line moved up") << lines("a|b|c") << lines("c|a|b") << "+./0 =0/1 =1/2 -2/.";
        QTest::newRow("blank lines count") << lines("a||b") << lines("a|b") << "=0/0 -1/. =2/1";
    }
    void rows() {
        QFETCH(QStringList, a);
        QFETCH(QStringList, b);
        QFETCH(QString, rows);
        QCOMPARE(rows_text(DiffLines(a, b)), rows);
    }

    // The halving never loses a common line: the matches are as many as the plain table finds,
    // in order and equal, on lists with many repeated lines.
    void longest_common_subsequence() {
        quint32 seed = 7;
        const auto next = [&seed](int below) { return int((seed = seed * 1103515245u + 12345u) >> 16) % below; };
        for (int round = 0; round < 300; ++round) {
            QStringList a, b;
            for (int n = next(14); n > 0; --n) a << QString(QChar('a' + next(4)));
            for (int n = next(14); n > 0; --n) b << QString(QChar('a' + next(4)));
            const QVector<QPair<int, int>> matches = CommonSubsequence(a, b);
            QCOMPARE(matches.size(), lcs_length(a, b));
            for (int m = 0; m < matches.size(); ++m) {
                QCOMPARE(a[matches[m].first], b[matches[m].second]);
                if (m > 0) QVERIFY(matches[m].first > matches[m - 1].first && matches[m].second > matches[m - 1].second);
            }
        }
    }

    // Forty thousand lines against as many, a few changed in the middle of each half.
    void long_answers() {
        QStringList a, b;
        for (int i = 0; i < 40000; ++i) a << QStringLiteral("línea %1").arg(i);
        b = a;
        b[10000] = "otra";
        b.removeAt(30000);
        b.insert(35000, "nueva");
        QCOMPARE(rows_text(DiffLines(a, b)).split(' ').filter(QRegularExpression("^[-+~]")),
                 QStringList({"~10000/10000", "-30000/.", "+./35000"}));
    }

    void words_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QStringList>("right");
        const auto u = [](const char* t) { return QString::fromUtf8(t); };
        QTest::newRow("a word added") << u("Coges la red.") << u("Coges la red roja.") << QStringList() << QStringList({"roja"});
        QTest::newRow("a word for another") << u("Hay un baúl cerrado.") << u("Hay un baúl abierto.")
                                            << QStringList({"cerrado"}) << QStringList({"abierto"});
        QTest::newRow("words side by side join") << u("El faro está lejos al norte") << u("El faro queda muy lejos")
                                                 << QStringList({u("está"), "al norte"}) << QStringList({"queda muy"});
        QTest::newRow("an accent") << u("Estás en una playa.") << u("Estas en una playa.") << QStringList({u("Estás")})
                                   << QStringList({"Estas"});
        QTest::newRow("a mark") << u("Ves una luz.") << u("Ves una luz!") << QStringList({"."}) << QStringList({"!"});
        QTest::newRow("blanks only") << u("a  b") << u("a b") << QStringList() << QStringList();
    }
    void words() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        const TWordDiff diff = DiffWords(a, b);
        QTEST(marked(a, diff.left), "left");
        QTEST(marked(b, diff.right), "right");
    }

    // Each row of the dialog a line of each answer, side by side: a line the other lacks is
    // coloured against a grey blank, a changed line has its changed words marked, the lines
    // both have are left plain, and a sign before each side says what colour says.
    void dialog_rows_and_colours() {
        TfAnswerDiff dialog(QString::fromUtf8("abrir baúl"),
                            QString::fromUtf8("Una caseta.\nHay un baúl cerrado.\nHay un remo.\nHuele a brea."),
                            QString::fromUtf8("Una caseta.\nHay un baúl abierto.\nHuele a brea.\nHace frío."));
        QVERIFY(dialog.txDiff->isReadOnly());
        QVERIFY(dialog.lblStep->text().contains(QString::fromUtf8("«abrir baúl»")));
        QTextTable* table = table_of(dialog);
        QVERIFY(table);
        QCOMPARE(table->columns(), 4);
        const QString minus = QString::fromUtf8("\u2212");
        const QStringList expected[] = {
            {"", "Respuesta aceptada", "", "Respuesta nueva"}, {"", "Una caseta.", "", "Una caseta."},
            {minus, QString::fromUtf8("Hay un baúl cerrado."), "+", QString::fromUtf8("Hay un baúl abierto.")},
            {minus, "Hay un remo.", "", ""}, {"", "Huele a brea.", "", "Huele a brea."},
            {"", "", "+", QString::fromUtf8("Hace frío.")}};
        QCOMPARE(table->rows(), 6);
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 4; ++c) QCOMPARE(cell_text(table, r, c), expected[r][c]);
        const QBrush removed = cell_brush(table, 3, 1), added = cell_brush(table, 5, 3), absent = cell_brush(table, 3, 3);
        for (const QBrush& marked : {removed, added, absent}) QVERIFY(marked.style() != Qt::NoBrush);
        QVERIFY(removed != added && removed != absent && added != absent);
        QCOMPARE(cell_brush(table, 5, 1), absent);
        QCOMPARE(cell_brush(table, 2, 1), removed);  // a changed line: the old one as removed
        QCOMPARE(cell_brush(table, 2, 3), added);
        for (int c : {1, 3}) {
            QCOMPARE(cell_brush(table, 1, c).style(), Qt::NoBrush);
            QCOMPARE(char_brush(table, 2, c, 0).style(), Qt::NoBrush);  // "Hay": the same in both
            QVERIFY(char_brush(table, 2, c, 13).style() != Qt::NoBrush);  // "cerrado", "abierto"
        }
        QVERIFY(char_brush(table, 2, 1, 13) != char_brush(table, 2, 3, 13));
    }

    // A step with no accepted answer is compared with the answer the game gave before.
    void dialog_without_an_accepted_answer() {
        TfAnswerDiff dialog("norte", "Un sendero.", "Un camino.", false);
        QTextTable* table = table_of(dialog);
        QCOMPARE(cell_text(table, 0, 1), QString("Antes (no hay respuesta aceptada)"));
        QCOMPARE(cell_text(table, 1, 1), QString("Un sendero."));
        QCOMPARE(cell_text(table, 1, 3), QString("Un camino."));
    }

    void dialog_buttons() {
        TfAnswerDiff dialog(QString(), "Una playa.", "Una playa gris.");
        QVERIFY(dialog.lblStep->text().contains("comenzar"));
        QCOMPARE(dialog.btnAccept->text(), QString("&Aceptar la nueva respuesta"));
        QCOMPARE(dialog.btnClose->text(), QString("&Cerrar"));
        QVERIFY(dialog.btnClose->isDefault());
        dialog.open();
        dialog.btnAccept->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        dialog.open();
        dialog.btnClose->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
};

QTEST_MAIN(TestAnswerDiff)
#include "test_answer_diff.moc"
