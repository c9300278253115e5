// Completion of condact names from the one condact table, with call tips from the help source:
// the catalog, the rules of when to complete, and the editor glue.
#include <QTest>
#include <Qsci/qsciscintilla.h>

#include "CompletionRules.h"
#include "CondactCatalog.h"
#include "TCompleter.h"
#include "brx/condacts.h"

class TestCompletion : public QObject {
    Q_OBJECT
    const TCondactCatalog& catalog = TCondactCatalog::BuiltIn();

    bool list_shown(QsciScintilla& editor) {
        return editor.SendScintilla(QsciScintilla::SCI_AUTOCACTIVE) != 0;
    }
    bool tip_shown(QsciScintilla& editor) {
        return editor.SendScintilla(QsciScintilla::SCI_CALLTIPACTIVE) != 0;
    }

private slots:
    void catalog_from_table_and_help() {
        QCOMPARE(catalog.Rows().size(), qsizetype(condact_table().size()));
        QVERIFY(catalog.Find("SETEXIT"));  // the library's plug-ins too
        const TCondactInfo* message = catalog.Find("message");
        QVERIFY(message);
        QVERIFY(!message->condition);
        QCOMPARE(message->args, QVector<arg_kind>{ARG_MESSAGE});
        QVERIFY(catalog.Find("ZERO")->condition);
        QVERIFY(!catalog.Find("sinCondacto"));
        // Every condact of the table has its line in the help: a new one without help shows here.
        QStringList without;
        for (const TCondactInfo& row : catalog.Rows())
            if (row.meaning.isEmpty()) without << row.name;
        QVERIFY2(without.isEmpty(), qPrintable(without.join(' ')));
        QCOMPARE(catalog.NamesStartingWith("mes"), (QStringList{"MES", "MESSAGE"}));
        QCOMPARE(catalog.NamesStartingWith("XYZ"), QStringList{});
        QCOMPARE(catalog.NamesStartingWith("").size(), catalog.Rows().size());
    }

    void call_tips() {
        QCOMPARE(CallTip(*catalog.Find("PLACE")).section(QString::fromUtf8(" — "), 0, 0), QStringLiteral("PLACE objeto localidad+"));
        QCOMPARE(CallTip(*catalog.Find("DONE")).section(QString::fromUtf8(" — "), 0, 0), QStringLiteral("DONE"));
        QCOMPARE(CallTip(TCondactInfo{"NUEVO", false, {ARG_FLAG, ARG_VALUE}, {}, {}}), QStringLiteral("NUEVO flag valor"));
    }

    void meanings_from_help_source() {
        const auto meanings = ReadMeanings("== AT\nCierta cuando el jugador está. Más texto.\n"
                                           "== DONE\nTermina la entrada\n== ROTO\n");
        QCOMPARE(meanings.value("at"), QString::fromUtf8("Cierta cuando el jugador está."));
        QCOMPARE(meanings.value("done"), QStringLiteral("Termina la entrada"));
        QVERIFY(!meanings.contains("roto"));  // a last heading without its line
    }

    void rules_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("word");   // CondactWordBefore finds a word
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<bool>("opens");  // OpensCompletion
        QTest::newRow("three letters") << " MES" << 4 << true << "MES" << true;
        QTest::newRow("tab") << "\tpre" << 4 << true << "pre" << true;
        QTest::newRow("two letters") << " ME" << 3 << true << "ME" << false;
        QTest::newRow("four letters") << " MESS" << 5 << true << "MESS" << false;
        QTest::newRow("blanks only") << "   " << 3 << true << "" << false;
        QTest::newRow("entry line") << "MES" << 3 << false << "" << false;
        QTest::newRow("second word") << " AT 5 MES" << 9 << false << "" << false;
        QTest::newRow("digits") << " A12" << 4 << true << "A12" << false;
        QTest::newRow("inside a word") << " MESSAGE" << 4 << true << "MES" << false;
        QTest::newRow("empty line") << "" << 0 << false << "" << false;
    }
    void rules() {
        QFETCH(QString, line);
        QFETCH(int, column);
        QFETCH(bool, word);
        QFETCH(QString, prefix);
        QFETCH(bool, opens);
        const auto found = CondactWordBefore(line, column);
        QCOMPARE(bool(found), word);
        if (found) QCOMPARE(found->prefix, prefix);
        QCOMPARE(OpensCompletion(line, column), opens);
    }

    void condact_of_line() {
        QCOMPARE(CondactOfLine(" MESSAGE 5", 9), QStringLiteral("MESSAGE"));
        QCOMPARE(CondactOfLine(" MESSAGE", 8), QString());  // still typing the name
        QCOMPARE(CondactOfLine("N _", 3), QString());
    }

    void typing_opens_the_list_and_the_tip() {
        QsciScintilla editor;
        editor.setUtf8(true);
        TCompleter completer(&editor, catalog);
        editor.show();
        editor.setFocus();
        QTest::keyClicks(&editor, " ME");
        QVERIFY(!list_shown(editor));
        QTest::keyClicks(&editor, "s");
        QVERIFY(list_shown(editor));
        editor.SendScintilla(QsciScintilla::SCI_AUTOCCOMPLETE);
        QCOMPARE(editor.text(), QStringLiteral(" MES "));
        QVERIFY(tip_shown(editor));
        editor.SendScintilla(QsciScintilla::SCI_CALLTIPCANCEL);
        QTest::keyClicks(&editor, "4");
        QVERIFY(!list_shown(editor) && !tip_shown(editor));
    }

    void ctrl_space() {
        QsciScintilla editor;
        editor.setUtf8(true);
        TCompleter completer(&editor, catalog);
        editor.show();
        editor.setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        editor.setText("COGER _\n ");
        editor.setCursorPosition(0, 7);
        QTest::keyClick(&editor, Qt::Key_Space, Qt::ControlModifier);
        QVERIFY(!list_shown(editor));  // an entry line takes no condact
        editor.setCursorPosition(1, 1);
        QTest::keyClick(&editor, Qt::Key_Space, Qt::ControlModifier);
        QVERIFY(list_shown(editor));
        QVERIFY(!completer.ShowCallTip());
        editor.setText(" PLACE 2 ");
        editor.setCursorPosition(0, 9);
        QVERIFY(completer.ShowCallTip());
        QVERIFY(tip_shown(editor));
    }
};

QTEST_MAIN(TestCompletion)
#include "test_completion.moc"
