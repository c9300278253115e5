// The puzzle form: its controls, enabling and visibility rules, the Generate command, puzzle
// files and the import into an editor.
#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "PuzzleCodeGen.h"
#include "UCodeGen.h"
#include "modal.h"
#include "worked_example.h"

namespace {

QByteArray read_bytes(const QString& path) {
    // Opened without text mode, so line ends arrive as stored and the tests can tell CRLF from LF.
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// QVERIFY needs a function returning void, and on failure it leaves only this helper. The file is
// closed on return, so the form reads complete contents.
void write_bytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}  // namespace

// Each test gets its own form, but all share one temporary folder. File names must therefore
// differ between tests, and no.puz must never be created, since a save keeps keys of a file that
// is already there.
class TestPuzzleForm : public QObject {
    Q_OBJECT
    std::unique_ptr<TfCodeGen> form;
    QTemporaryDir dir;

    // Searches by type and object name through all levels. A control that is missing or of another
    // type ends the whole program, so callers can use the pointer without testing it.
    template <typename T>
    T* get(const QString& name) {
        T* w = form->findChild<T*>(name);
        if (!w) qFatal("no control %s", qPrintable(name));
        return w;
    }
    QLineEdit* edit(const QString& name) { return get<QLineEdit>(name); }
    QCheckBox* check(const QString& name) { return get<QCheckBox>(name); }
    QComboBox* combo(const QString& name) { return get<QComboBox>(name); }
    QRadioButton* radio(const QString& name) { return get<QRadioButton>(name); }

    // The combo must be enabled and the index must exist in its list. A disabled combo ignores the
    // keys and an index past the end is never reached, so the loop would not finish.
    void choose(const QString& name, int index) {  // as the user does, with the keyboard
        QComboBox* c = combo(name);
        while (c->currentIndex() < index) QTest::keyClick(c, Qt::Key_Down);
        while (c->currentIndex() > index) QTest::keyClick(c, Qt::Key_Up);
    }
    void fill_worked_example() {
        // Ticks come first because they enable the controls of their row, and choose() can only
        // operate an enabled combo.
        for (const QString& c : worked_ticks) check(c)->setChecked(true);
        for (const auto& [field, text] : worked_texts) edit(field)->setText(text);
        for (const auto& [field, index] : worked_choices) choose(field, index);
    }

private slots:
    void init() { form = std::make_unique<TfCodeGen>(); }
    void cleanup() { form.reset(); }

    void start_up_state() {
        QCOMPARE(form->windowTitle(), QString("Generador de Código"));
        QCOMPARE(form->findChild<QTabWidget*>()->currentIndex(), 2);
        QCOMPARE(form->findChild<QTabWidget*>()->tabText(0), QString("Condiciones"));
        // The 49 fields are 9 single ones, 3 object conditions and 3 flag conditions with 3 each,
        // 3 object actions with 2, and 4 flag and 4 connection actions with 2 each: 9 + 18 + 6 +
        // 16.
        QCOMPARE(form->findChildren<QLineEdit*>(QString(), Qt::FindChildrenRecursively).size(), 49);
        // Four optional parts, two advanced options and the 3 + 3 + 3 + 4 + 4 numbered rows make
        // 23.
        QCOMPARE(form->findChildren<QCheckBox*>().size(), 23);
        QCOMPARE(form->findChildren<QRadioButton*>().size(), 9);
        // One combo for each object condition, flag condition, flag action and connection action:
        // 3 + 3 + 4 + 4. Object actions use three radio buttons each instead, hence the 9.
        QCOMPARE(form->findChildren<QComboBox*>().size(), 14);
        const Puzzle p = form->puzzle();
        QCOMPARE(p, start_puzzle());
        // This field can be typed in before its box is ticked, unlike the fields of a numbered
        // row.
        QVERIFY(edit("Preposition")->isEnabled());
        QVERIFY(!edit("ObjConObj2")->isEnabled());
        // The form is never shown, so isVisible would be false for every control. isHidden reports
        // whether the field itself was hidden.
        QVERIFY(edit("AcConLoc4")->isHidden());
        QCOMPARE(combo("ObjConCondition3")->itemText(5), QString("en la localidad ->"));
        QCOMPARE(combo("AcConAction4")->count(), 2);
        QCOMPARE(radio("AcObjAppearAT1")->text(), QString("Aparece en locallidad"));
        QVERIFY(check("Noun2Check")->toolTip().startsWith("NOTA: restringir"));
        for (const char* b : {"ButtonOpenPuzzle", "ButtonSavePuzzle", "ButtonGenerateCode", "ButtonClean"})
            QVERIFY(form->findChild<QWidget*>(b));
    }

    void enabling_rule() {
        check("ObjConCheck1")->click();
        for (const char* f : {"ObjConObj1", "ObjConCondition1", "ObjConLocation1", "ObjConFaliure1"})
            QVERIFY2(get<QWidget>(f)->isEnabled(), f);
        // Ticking a row with nothing selected picks the first entry, whose condition needs no
        // location, so that field stays hidden.
        QCOMPARE(combo("ObjConCondition1")->currentIndex(), 0);
        QVERIFY(edit("ObjConLocation1")->isHidden());
        QVERIFY(!edit("ObjConObj2")->isEnabled());
        choose("ObjConCondition1", 3);
        edit("ObjConObj1")->setText("7");
        check("ObjConCheck1")->click();
        QVERIFY(!combo("ObjConCondition1")->isEnabled());
        check("ObjConCheck1")->click();
        // Ticking again keeps the earlier choice of 3; index 0 is filled in only when nothing is
        // selected. Unticking merely disables the row and loses neither choice nor text.
        QCOMPARE(combo("ObjConCondition1")->currentIndex(), 3);
        QCOMPARE(edit("ObjConObj1")->text(), QString("7"));
        check("AcObjCheck2")->click();
        for (const char* f : {"AcObj2", "AcObjAppear2", "AcObjDisappear2", "AcObjAppearAT2", "AcObjAppearATLoc2"})
            QVERIFY2(get<QWidget>(f)->isEnabled(), f);
        // Unlike the combos, the kind of object action is not preselected, and puzzle_check asks
        // for it when it is missing.
        QVERIFY(!radio("AcObjAppear2")->isChecked());
    }

    void visibility_rules() {
        check("ObjConCheck2")->click();
        choose("ObjConCondition2", 5);
        QVERIFY(!edit("ObjConLocation2")->isHidden());
        edit("ObjConLocation2")->setText("8");
        // Index 4 hides the location that index 5 showed, but the typed 8 stays in the field and
        // would return with index 5.
        choose("ObjConCondition2", 4);
        QVERIFY(edit("ObjConLocation2")->isHidden());
        QCOMPARE(edit("ObjConLocation2")->text(), QString("8"));
        check("AcConCheck3")->click();
        choose("AcConAction3", 1);
        QVERIFY(!edit("AcConLoc3")->isHidden());
        // Unticking disables the row without changing what is shown; visibility follows the chosen
        // action alone.
        check("AcConCheck3")->click();
        QVERIFY(!edit("AcConLoc3")->isHidden());
        check("AcObjCheck1")->click();
        QTest::mouseClick(radio("AcObjAppearAT1"), Qt::LeftButton);
        QVERIFY(!edit("AcObjAppearATLoc1")->isHidden());
        // The radio buttons of a row exclude each other, so choosing another kind also has to hide
        // the place field.
        QTest::mouseClick(radio("AcObjDisappear1"), Qt::LeftButton);
        QVERIFY(!radio("AcObjAppearAT1")->isChecked());
        QVERIFY(edit("AcObjAppearATLoc1")->isHidden());
    }

    void generate_refuses_incomplete_puzzle() {
        // A known text in the panel proves that a refused puzzle leaves the earlier code in place.
        form->codeMemo()->setText("antes");
        QString shown;
        answer_message_box(QMessageBox::Ok, &shown);
        form->ButtonGenerateCodeClick();
        QCOMPARE(shown, QString("Es necesario un título de puzzle."));
        QCOMPARE(form->codeMemo()->text(), QString("antes"));
    }

    void generate_fills_code_panel() {
        fill_worked_example();
        // Starting from another tab makes the later check meaningful: generating must switch to
        // the code tab, index 2.
        form->findChild<QTabWidget*>()->setCurrentIndex(0);
        form->codeMemo()->setText("antes");
        form->ButtonGenerateCodeClick();
        const QStringList lines = form->codeMemo()->text().split("\r\n");
        // Lines are joined with CRLF and none follows the last one; a closing line break would
        // make 33 parts.
        QCOMPARE(lines.size(), 32);
        QCOMPARE(lines[27], QString(" SETEXIT _voc_NORTE 6"));
        QCOMPARE(lines.last(), QString(";****************************************************"));
        QCOMPARE(form->findChild<QTabWidget*>()->currentIndex(), 2);
        // The old panel text must not come back through undo, so the history is empty after
        // generating.
        QVERIFY(!form->codeMemo()->isUndoAvailable());
        // A second run replaces the code; appending would double the lines.
        form->ButtonGenerateCodeClick();
        QCOMPARE(form->codeMemo()->text().split("\r\n"), lines);
        form->ButtonCleanClick();
        QCOMPARE(form->codeMemo()->text(), QString());
    }

    void fresh_file_is_written_in_control_order() {
        fill_worked_example();
        // Sets one radio button on top of the worked example because the fixture file records it
        // too.
        radio("AcObjAppearAT2")->setChecked(true);
        const QString path = dir.filePath("fresh.puz");
        QVERIFY(form->SavePuzzle(path));
        // A byte comparison covers the order of sections and keys, the line ends and the encoding
        // at once. It needs a path with no earlier file, as existing keys would keep their own
        // order.
        QCOMPARE(read_bytes(path), read_bytes(BRX_FIXTURES "/worked_example.puz"));
    }

    void save_change_load_restores() {
        fill_worked_example();
        choose("ObjConCondition1", 5);
        edit("ObjConLocation1")->setText("ñoño");
        check("AcObjCheck3")->click();
        QTest::mouseClick(radio("AcObjAppearAT3"), Qt::LeftButton);
        // texts the profile reading would trim or unquote
        edit("Adverb")->setText("   ");
        edit("TextOnSuccess")->setText("\"Ábrete\", dice la puerta.\"");
        edit("ObjConFaliure1")->setText(" No tienes la llave. ");
        edit("AcObj2")->setText("'5'");
        const Puzzle saved = form->puzzle();
        const QString path = dir.filePath("round.puz");
        QVERIFY(form->SavePuzzle(path));
        // Each ñ is stored as the single byte F1, so the file is not UTF-8, and a new file gets
        // CRLF line ends.
        QVERIFY(read_bytes(path).contains("ObjConLocation1=\xf1o\xf1o\r\n"));
        // Three blanks would be trimmed on reading, so they are saved inside an extra pair of
        // quotes that loading takes off again.
        QVERIFY(read_bytes(path).contains("Adverb=\"   \"\r\n"));
        form = std::make_unique<TfCodeGen>();
        // Gives the new form a state of its own before loading, which the values from the file
        // have to replace.
        check("FlagConCheck2")->click();
        form->LoadPuzzle(path);
        QCOMPARE(form->puzzle(), saved);
    }

    void saving_over_older_file_keeps_its_other_keys() {
        const QString path = dir.filePath("old.puz");
        write_bytes(path, "; notas\n[EditBoxes]\nVerb=VIEJO\nExtra=se queda\n\n[Otra]\nk=v\n");
        edit("Verb")->setText("COGER");
        QVERIFY(form->SavePuzzle(path));
        const QList<QByteArray> lines = read_bytes(path).split('\n');
        // Verb is replaced in place, and the missing Noun goes behind the last key of its section,
        // before the blank line. The file's plain LF line ends are kept as well.
        QCOMPARE(lines.mid(0, 5), QList<QByteArray>({"; notas", "[EditBoxes]", "Verb=COGER", "Extra=se queda", "Noun="}));
        // A section the file does not have yet is added at the end, after foreign sections, which
        // stay untouched.
        QVERIFY(read_bytes(path).contains("\n[Otra]\nk=v\n[EditBoxesVisible]\nVerb=1\n"));
    }

    void file_the_form_did_not_write() {
        form->LoadPuzzle(BRX_FIXTURES "/foreign.puz");
        QCOMPARE(edit("Verb")->text(), QString("EMPUJAR"));
        QCOMPARE(edit("Noun")->text(), QString("ROCA con ñ"));
        QCOMPARE(edit("PuzzleTitle")->text(), QString("entre comillas"));
        QCOMPARE(edit("TextOnSuccess")->text().size(), 2047);
        QCOMPARE(edit("Adverb")->text(), QString());
        QVERIFY(check("ObjConCheck1")->isChecked());
        // Loading must apply the same rules as a click: a box ticked by the file also enables its
        // row.
        QVERIFY(edit("ObjConObj1")->isEnabled());
        QVERIFY(!check("FlagConCheck1")->isChecked());  // "true" is not "1"
        QVERIFY(!edit("ObjConLocation1")->isHidden());
        QCOMPARE(combo("ObjConCondition1")->currentIndex(), 5);
        QCOMPARE(combo("FlagConRelation1")->currentIndex(), -1);  // index beyond the list
        QVERIFY(radio("AcObjAppearAT2")->isChecked());
        QVERIFY(!radio("AcObjAppear2")->isChecked());
        QVERIFY(!edit("AcObjAppearATLoc2")->isHidden());
    }

    // The form keeps what it had and is not cleared. No answer is set up here, so a message box
    // would block the test.
    void missing_file_loads_nothing() {
        edit("Verb")->setText("X");
        form->LoadPuzzle(dir.filePath("no.puz"));
        QCOMPARE(edit("Verb")->text(), QString("X"));
    }

    void combo_value_not_a_number_stops_load() {
        const QString path = dir.filePath("bad.puz");
        // Values are applied as they are read, and the load ends at dos. Verb and the first combo
        // are already set by then, the third combo stays at -1, and nothing is rolled back.
        write_bytes(path, "[EditBoxes]\nVerb=LEER\n[ComboBoxes]\nObjConCondition1=2\nObjConCondition2=dos\n"
                          "ObjConCondition3=3\n");
        QString shown;
        answer_message_box(QMessageBox::Ok, &shown);
        form->LoadPuzzle(path);
        QVERIFY2(shown.contains("\"dos\""), qPrintable(shown));
        QCOMPARE(edit("Verb")->text(), QString("LEER"));
        QCOMPARE(combo("ObjConCondition1")->currentIndex(), 2);
        QCOMPARE(combo("ObjConCondition3")->currentIndex(), -1);
    }

    void unwritable_text_stops_save_and_names_file() {
        const QString path = dir.filePath("keep.puz");
        write_bytes(path, "[EditBoxes]\r\nVerb=ANTES\r\n");
        // The Greek letter does not exist in the one-byte encoding of puzzle files. The save must
        // notice this before it touches the file, since the old bytes are compared afterwards.
        edit("Noun")->setText("Ωmega");
        QString shown;
        answer_message_box(QMessageBox::Ok, &shown);
        QVERIFY(!form->SavePuzzle(path));
        QVERIFY(shown.contains(path) && shown.contains("Noun"));
        QCOMPARE(read_bytes(path), QByteArray("[EditBoxes]\r\nVerb=ANTES\r\n"));
    }

    void import_pastes_code_at_caret() {
        QsciScintilla page;
        page.setText("uno\ndos");
        page.setCursorPosition(1, 0);
        QApplication::clipboard()->setText("previo");
        form->MImportCodegenClick(&page);
        // With an empty code panel nothing is copied, so the paste inserts what the clipboard
        // already held.
        QCOMPARE(page.text(), QString("uno\npreviodos"));
        form->codeMemo()->setText("A\r\nB");
        // Selects uno, which the paste must replace rather than push along.
        page.setSelection(0, 0, 0, 3);
        form->MImportCodegenClick(&page);
        QCOMPARE(QApplication::clipboard()->text(), QString("A\r\nB"));
        // Pasting adapts the line ends to the page: CRLF on the clipboard becomes the plain LF the
        // page uses. The code panel is left with all its text selected.
        QCOMPARE(page.text(), QString("A\nB\npreviodos"));
        QCOMPARE(form->codeMemo()->selectedText(), QString("A\r\nB"));
    }

    // Captions are passed with their & shortcut marks, as in P&3, and the rule has to see past
    // them. Process pages and the response table offer the import; the match is case-sensitive, so
    // pro 3 does not.
    void import_item_visibility_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("shown");
        QTest::newRow("definitions") << "Definiciones" << false;
        QTest::newRow("response table") << "Tabla &Respuestas" << true;
        QTest::newRow("process") << "P&3" << true;
        QTest::newRow("interrupt") << "P&7 [INT]" << true;
        QTest::newRow("objects") << "O&bjetos [2]" << false;
        QTest::newRow("lower pro") << "pro 3" << false;
    }
    void import_item_visibility() {
        QFETCH(QString, caption);
        QFETCH(bool, shown);
        QCOMPARE(import_codegen_visible(caption), shown);
    }
};

// Widgets and the clipboard need an application object, which this macro creates before the tests
// run.
QTEST_MAIN(TestPuzzleForm)
#include "test_puzzle_form.moc"
