// Search and replace: the engine's ranges and options, the dialogs and the commands' state.
#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QtTest>

#include "SearchEngine.h"
#include "USearch.h"
#include "dlgReplaceText.h"
#include "modal.h"

namespace {

const QString sample = "puerta Puerta\npuertas PUERTA\nfin puerta";

struct Dialog {  // what a user types into the search or replace dialog
    QString search = {};
    QString replace = {};
    bool from_cursor = false;
    bool selected_only = false;
    bool case_sensitive = false;
    bool ok = true;
};

void answer_dialog(const Dialog& d, std::function<void(TTextSearchDialog*)> seen = {}) {
    on_next_modal([=](QWidget* modal) {
        auto* dialog = qobject_cast<TTextSearchDialog*>(modal);
        QVERIFY(dialog);
        if (seen) seen(dialog);
        dialog->setSearchText(d.search);
        dialog->setSearchFromCursor(d.from_cursor);
        dialog->setSearchSelectedOnly(d.selected_only);
        dialog->setSearchCaseSensitive(d.case_sensitive);
        if (auto* r = qobject_cast<TTextReplaceDialog*>(dialog)) r->setReplaceText(d.replace);
        d.ok ? dialog->accept() : dialog->reject();
    });
}

void answer_confirms(QStringList answers) {  // button names of the confirm dialog, in turn
    if (answers.isEmpty()) return;
    on_next_modal([answers](QWidget* modal) mutable {
        const QString button = answers.takeFirst();
        QCOMPARE(modal->windowTitle(), QString("Confirmar reemplazar"));
        answer_confirms(answers);
        modal->findChild<QPushButton*>(button)->click();
    });
}

QPair<int, int> caret(QsciScintilla& e) {
    int line, index;
    e.getCursorPosition(&line, &index);
    return {line, index};
}

}  // namespace

class TestSearch : public QObject {
    Q_OBJECT
    std::unique_ptr<QsciScintilla> editor;
    std::unique_ptr<TSearchReplace> search;

private slots:
    void init() {
        editor = std::make_unique<QsciScintilla>();
        editor->setUtf8(true);
        editor->setText(sample);
        search = std::make_unique<TSearchReplace>(nullptr);
    }

    void replace_ranges_and_options_data() {
        QTest::addColumn<QString>("options");  // letters: c case, w whole word, e entire, s selection
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("result");
        QTest::newRow("caret to end") << "" << 2 << "puerta Puerta\npuertas X\nfin X";
        QTest::newRow("entire") << "e" << 5 << "X X\nXs X\nfin X";
        QTest::newRow("case") << "ce" << 3 << "X Puerta\nXs PUERTA\nfin X";
        QTest::newRow("whole word") << "we" << 4 << "X X\npuertas X\nfin X";
        QTest::newRow("selection") << "s" << 2 << "puerta X\nXs PUERTA\nfin puerta";
    }
    void replace_ranges_and_options() {
        QFETCH(QString, options);
        QFETCH(int, count);
        QFETCH(QString, result);
        editor->setCursorPosition(1, 3);
        if (options.contains('s')) editor->setSelection(0, 3, 1, 7);
        SearchOptions o;
        o.match_case = options.contains('c');
        o.whole_word = options.contains('w');
        o.entire_scope = options.contains('e');
        o.selected_only = options.contains('s');
        o.replace = o.replace_all = true;
        QCOMPARE(search_replace(editor.get(), "puerta", "X", o), count);
        QCOMPARE(editor->text(), result);
        editor->undo();
        QCOMPARE(editor->text(), sample);
    }

    void search_selects_first_match_without_wrapping() {
        editor->setCursorPosition(1, 8);
        SearchOptions o;
        QCOMPARE(search_replace(editor.get(), "puerta", "", o), 1);
        QCOMPARE(editor->selectedText(), QString("PUERTA"));
        QCOMPARE(caret(*editor), qMakePair(1, 14));
        QCOMPARE(search_replace(editor.get(), "puerta", "", o), 1);
        QCOMPARE(caret(*editor), qMakePair(2, 10));
        QCOMPARE(search_replace(editor.get(), "puerta", "", o), 0);
    }

    void accented_letters_fold_and_count_as_word_letters() {
        editor->setText("el cañón, el CAÑÓN y cañones");
        SearchOptions o;
        o.entire_scope = o.whole_word = o.replace = o.replace_all = true;
        QCOMPARE(search_replace(editor.get(), "Cañón", "puente", o), 2);
        QCOMPARE(editor->text(), QString("el puente, el puente y cañones"));
    }

    void replacement_longer_than_match_stays_in_range() {
        editor->setText("aa aa aa");
        editor->setSelection(0, 0, 0, 5);
        SearchOptions o;
        o.selected_only = o.replace = o.replace_all = true;
        QCOMPARE(search_replace(editor.get(), "aa", "aaaa", o), 2);
        QCOMPARE(editor->text(), QString("aaaa aaaa aa"));
    }

    void confirm_each_match() {
        SearchOptions o;
        o.entire_scope = o.replace = o.replace_all = o.prompt = true;
        TConfirmReplaceDialog confirm;
        QStringList labels;
        answer_confirms({"btnReplace", "btnSkip", "btnReplaceAll"});
        const auto ask = [&] {
            labels << editor->selectedText();
            return confirm.Ask("puerta", "X");
        };
        QCOMPARE(search_replace(editor.get(), "puerta", "X", o, ask), 5);
        QCOMPARE(labels, QStringList({"puerta", "Puerta", "puerta"}));
        QCOMPARE(editor->text(), QString("X Puerta\nXs X\nfin X"));
        QCOMPARE(confirm.findChild<QLabel*>("lblConfirmation")->text(),
                 QString("¿Reemplazar esta aparición de \"puerta\" por \"X\"?"));
        editor->setText(sample);
        answer_confirms({"btnReplace", "btnCancel"});
        QCOMPARE(search_replace(editor.get(), "puerta", "X", o, ask), 2);
        QCOMPARE(editor->text(), QString("X Puerta\npuertas PUERTA\nfin puerta"));
        answer_confirms({"btnCancel"});
        QCOMPARE(confirm.Ask("<b>a</b>", "b"), ReplaceAnswer::Cancel);
        QCOMPARE(confirm.findChild<QLabel*>("lblConfirmation")->textFormat(), Qt::PlainText);
    }

    void first_search_covers_whole_text_then_f3_continues() {
        editor->setCursorPosition(2, 0);
        bool from_cursor_shown = true;
        answer_dialog({"puerta"}, [&](TTextSearchDialog* d) { from_cursor_shown = d->SearchFromCursor(); });
        search->MSearchClick(editor.get());
        QVERIFY(!from_cursor_shown);
        QCOMPARE(caret(*editor), qMakePair(0, 6));
        QVERIFY(search->ContinueFromCaret());
        search->MSearchNextClick(editor.get());
        QCOMPARE(caret(*editor), qMakePair(0, 13));
        answer_dialog({"puerta"}, [&](TTextSearchDialog* d) { from_cursor_shown = d->SearchFromCursor(); });
        search->MSearchClick(editor.get());
        QVERIFY(from_cursor_shown);
    }

    void f3_before_any_search_opens_dialog() {
        bool opened = false;
        answer_dialog({"", "", false, false, false, false}, [&](TTextSearchDialog*) { opened = true; });
        search->MSearchNextClick(editor.get());
        QVERIFY(opened);
    }

    void ok_with_empty_text_stores_options_only() {
        answer_dialog({"", "", true, false, true});
        search->MSearchClick(editor.get());
        QVERIFY(search->State().from_cursor && search->State().case_sensitive);
        QVERIFY(!editor->hasSelectedText());
        answer_dialog({"x", "", false, false, false, false});
        search->MSearchClick(editor.get());
        QVERIFY(search->State().from_cursor);
    }

    void replace_from_cursor_then_f3_only_searches() {
        editor->setCursorPosition(1, 0);
        answer_dialog({"puerta", "X", true});
        answer_confirms({"btnReplaceAll"});
        search->MReplaceClick(editor.get());
        QCOMPARE(editor->text(), QString("puerta Puerta\nXs X\nfin X"));
        QCOMPARE(search->State().replace_text, QString("X"));
        editor->setCursorPosition(0, 0);
        search->MSearchNextClick(editor.get());
        QCOMPARE(editor->selectedText(), QString("puerta"));
        QCOMPARE(editor->text(), QString("puerta Puerta\nXs X\nfin X"));
    }

    void selected_only_with_match_selected_asks() {
        answer_dialog({"puerta", "", false, true});
        editor->setSelection(0, 0, 1, 7);
        search->MSearchClick(editor.get());
        QCOMPARE(editor->selectedText(), QString("puerta"));
        answer_message_box(QMessageBox::No);
        search->MSearchNextClick(editor.get());
        QCOMPARE(caret(*editor), qMakePair(0, 6));
        QVERIFY(search->State().selected_only);
        QString question;
        answer_message_box(QMessageBox::Yes, &question);
        search->MSearchNextClick(editor.get());
        QCOMPARE(question, QString("No hay texto seleccionado. ¿Buscar en el texto completo?"));
        QCOMPARE(caret(*editor), qMakePair(0, 13));
        QVERIFY(!search->State().selected_only);
    }

    void not_found_collapses_selection_and_sets_status() {
        editor->setSelection(0, 0, 0, 6);
        answer_dialog({"ventana"});
        search->MSearchClick(editor.get());
        QCOMPARE(search->StatusText(), QString("No se ha encontrado el texto"));
        QVERIFY(!editor->hasSelectedText());
        QCOMPARE(caret(*editor), qMakePair(0, 6));
        answer_dialog({"fin"});
        search->MSearchClick(editor.get());
        QCOMPARE(search->StatusText(), QString());
    }

    void history_rules() {
        for (const char* text : {"puerta", "Puerta"}) {
            answer_dialog({text});
            search->MSearchClick(editor.get());
        }
        QCOMPARE(search->State().search_history, QString("Puerta"));
        for (int i = 1; i <= 11; ++i) {
            answer_dialog({QString("w%1").arg(i)});
            search->MSearchClick(editor.get());
        }
        QStringList expected;
        for (int i = 11; i >= 2; --i) expected << QString("w%1").arg(i);
        QCOMPARE(search->State().search_history, expected.join("\r\n"));
    }

    void cancel_changes_nothing() {
        answer_dialog({"puerta", "", true, true, true, false});
        search->MSearchClick(editor.get());
        QVERIFY(!search->State().from_cursor && search->State().search_text.isEmpty());
        QVERIFY(!editor->hasSelectedText());
    }

    void dialogs_captions_and_controls() {
        TTextReplaceDialog replace;
        QCOMPARE(replace.windowTitle(), QString("Reemplazar texto"));
        for (const char* name : {"cbSearchText", "cbReplaceText", "gbSearchOptions", "cbSearchCaseSensitive",
                                 "cbSearchWholeWords", "cbSearchFromCursor", "cbSearchSelectedOnly", "btnOK",
                                 "btnCancel"})
            QVERIFY2(replace.findChild<QWidget*>(name), name);
        QCOMPARE(TTextSearchDialog().windowTitle(), QString("Buscar texto"));
        replace.setReplaceTextHistory("a\r\nb");
        replace.setReplaceText("B");
        replace.accept();
        QCOMPARE(replace.ReplaceTextHistory(), QString("B\r\na"));
    }
};

QTEST_MAIN(TestSearch)
#include "test_search.moc"
