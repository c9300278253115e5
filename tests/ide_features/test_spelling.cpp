// Spelling of the game's texts: which words are checked, the Spanish dictionary with the game's
// vocabulary and the author's list, a dictionary in another encoding, and the editor's
// underlines and context menu.
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <Qsci/qsciscintilla.h>

#include "SpellRules.h"
#include "TSpellUnderliner.h"
#include "TSpeller.h"

class TestSpelling : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    QStringList words(const QString& kind, const QString& line) {
        QStringList out;
        for (const TWordSpan& span : WordsToCheck(kind, line)) out << line.mid(span.start, span.length);
        return out;
    }
    bool underlined(QsciScintilla& editor, int line, int column) {
        const int at = editor.positionFromLineIndex(line, column);
        return editor.SendScintilla(QsciScintilla::SCI_INDICATORVALUEAT, TSpellUnderliner::Indicator, at) != 0;
    }

private slots:
    void initTestCase() {
        if (!QFileInfo::exists(TSpeller::DefaultDictionary() + ".dic")) QSKIP("hunspell-es is not installed");
    }

    void words_to_check_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("text") << "LTX" << QString::fromUtf8("Estás en una playa.") << QStringList{QString::fromUtf8("Estás"), "en", "una", "playa"};
        QTest::newRow("entry line") << "MTX" << "/12 ; nota del autor" << QStringList{};
        QTest::newRow("escapes") << "STX" << "Hola\\nmundo\\t" << QStringList{"Hola", "mundo"};
        QTest::newRow("names and numbers") << "OTX" << "_voc_NORTE x2 3a casa" << QStringList{"casa"};
        QTest::newRow("process string") << "PRO" << " WRITELN \"Ya está abierta.\" ; nota" << QStringList{"Ya", QString::fromUtf8("está"), "abierta"};
        QTest::newRow("process code") << "PRO" << "ABRIR PUERTA" << QStringList{};
        QTest::newRow("two strings") << "PRO" << " WRITE \"uno\" \"dos" << QStringList{"uno"};
        QTest::newRow("vocabulary page") << "VOC" << "LINTERNA 50 NOUN" << QStringList{};
    }
    void words_to_check() {
        QFETCH(QString, kind);
        QFETCH(QString, line);
        QFETCH(QStringList, expected);
        QCOMPARE(words(kind, line), expected);
    }

    void vocabulary_words() {
        QCOMPARE(VocabularyWords("; verbos\nCOGER 20 VERB\n\tfarol\t50 NOUN\n\n"), (QSet<QString>{"COGER", "FAROL"}));
    }

    void spanish_dictionary() {
        TSpeller speller(TSpeller::DefaultDictionary(), dir.filePath("sin.palabras"));
        QVERIFY(speller.HasDictionary());
        QVERIFY(speller.IsCorrect(QString::fromUtf8("lámpara")));
        QVERIFY(speller.IsCorrect("casa"));
        QVERIFY(!speller.IsCorrect("kasa"));
        QVERIFY(speller.Suggestions("kasa").contains("casa"));
        // The accented word, with a silent h or an ñ where needed, comes first, in the typed case.
        for (const auto& [typed, meant] : {std::pair{"umedo", "húmedo"}, {"Arbol", "Árbol"}, {"MONTANA", "MONTAÑA"},
                                           {"espanol", "español"}, {"ielo", "hielo"}})
            QCOMPARE(speller.Suggestions(typed).value(0), QString::fromUtf8(meant));
        QVERIFY(!speller.IsCorrect("Brelandix"));
        speller.SetVocabulary({"BRELANDIX"});
        QVERIFY(speller.IsCorrect("Brelandix"));
    }

    void authors_word_list() {
        const QString list = WordListBeside(dir.filePath("BrelandixED.ini"));
        QCOMPARE(list, dir.filePath("BrelandixED.palabras"));
        {
            TSpeller speller(TSpeller::DefaultDictionary(), list);
            QVERIFY(!speller.IsCorrect("Zorblax"));
            QString error;
            QVERIFY2(speller.AddWord("Zorblax", &error), qPrintable(error));
            QVERIFY(speller.IsCorrect("zorblax"));
        }
        TSpeller again(TSpeller::DefaultDictionary(), list);
        QVERIFY(again.IsCorrect("Zorblax"));

        TSpeller nowhere(TSpeller::DefaultDictionary(), dir.filePath("no/hay/carpeta.palabras"));
        QString error;
        QVERIFY(!nowhere.AddWord("Zorblax", &error));
        QVERIFY2(error.startsWith("No se pudo guardar la lista de palabras " + dir.filePath("no/hay/carpeta.palabras") + ": "), qPrintable(error));
        QVERIFY(!nowhere.IsCorrect("Zorblax"));  // not taken when it could not be kept
    }

    void dictionary_in_latin1() {
        TSpeller speller(BRX_FIXTURES "/latin1", dir.filePath("sin.palabras"));
        QVERIFY(speller.IsCorrect(QString::fromUtf8("canción")));
        QVERIFY(!speller.IsCorrect("cancion"));
        QVERIFY(speller.Suggestions("cancion").contains(QString::fromUtf8("canción")));
        QVERIFY(!speller.IsCorrect(QString::fromUtf8("€uro")));  // not in the dictionary's encoding
    }

    void missing_dictionary_accepts_everything() {
        TSpeller speller(dir.filePath("nada"), dir.filePath("sin.palabras"));
        QVERIFY(!speller.HasDictionary());
        QVERIFY(speller.IsCorrect("kasa"));
        QVERIFY(speller.Suggestions("kasa").isEmpty());
    }

    void underlines_and_menu() {
        TSpeller speller(TSpeller::DefaultDictionary(), dir.filePath("menu.palabras"));
        QsciScintilla editor;
        editor.setUtf8(true);
        QString kind = "PRO";
        TSpellUnderliner underliner(&editor, speller, [&] { return kind; });
        editor.setText(QString::fromUtf8("KASA _\n WRITELN \"Una kasa vacía.\"\n"));
        editor.resize(400, 300);
        editor.show();
        QTRY_VERIFY(underlined(editor, 1, 14));
        QVERIFY(!underlined(editor, 0, 1));   // code is no text
        QVERIFY(!underlined(editor, 1, 11));  // "Una"
        QVERIFY(!underlined(editor, 1, 20));  // "vacía"

        QMenu menu;
        menu.addAction("Copiar");
        QVERIFY(underliner.AddMenuItems(&menu, editor.positionFromLineIndex(1, 11)).isEmpty());
        const QList<QAction*> added = underliner.AddMenuItems(&menu, editor.positionFromLineIndex(1, 15));
        QVERIFY(!added.isEmpty());
        QCOMPARE(menu.actions().last()->text(), QStringLiteral("Copiar"));
        QCOMPARE(added[added.size() - 2]->text(), QString::fromUtf8("Añadir al diccionario"));
        QAction* casa = nullptr;
        for (QAction* action : added)
            if (action->text() == "casa") casa = action;
        QVERIFY(casa);
        casa->trigger();
        QCOMPARE(editor.text(1), QString::fromUtf8(" WRITELN \"Una casa vacía.\"\n"));
        qDeleteAll(added);
        QCOMPARE(menu.actions().size(), 1);

        editor.setText("Un gnomo zorblaxiano.\n");
        kind = "MTX";
        QTRY_VERIFY(underlined(editor, 0, 10));
        QSignalSpy added_word(&underliner, &TSpellUnderliner::WordAdded);
        const QList<QAction*> items = underliner.AddMenuItems(&menu, editor.positionFromLineIndex(0, 10));
        items[items.size() - 2]->trigger();
        QCOMPARE(added_word.size(), 1);
        underliner.Underline();
        QVERIFY(!underlined(editor, 0, 10));
        qDeleteAll(items);
    }
};

QTEST_MAIN(TestSpelling)
#include "test_spelling.moc"
