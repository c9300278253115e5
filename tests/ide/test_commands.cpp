// The commands over every page (search everywhere, replace everywhere, go to a line) and what the
// window shows around the pages: the status bar, the build list's splitter, fonts and icons.
#include <QApplication>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QRegularExpression>
#include <QLabel>
#include <QTimer>
#include <QTreeWidget>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

#include <deque>
#include <memory>

#include "UMain.h"
#include "UPalette.h"
#include "main_window_fixture.h"
#include "UReplaceAll.h"
#include "test_files.h"

namespace {

// Three pages: "Definiciones", "Vocabulario" and "Tabla Respuestas", the lamp in two of them.
const QByteArray source = "; la lampara\r\n; y nada mas\r\n/VOC\r\nLAMPARA 50 NOUN\r\n/PRO 0\r\nCOGER LAMPARA\r\n"
                          " GET 0\r\n DONE\r\n";

// The same words in three pages, and "tea" inside two verbs.
const QByteArray torch = "; la antorcha\r\n; La Antorcha\r\n/VOC\r\nANTORCHA 30 NOUN\r\nOLFATEAR 31 VERB\r\n"
                         "PATEAR 32 VERB\r\n/PRO 0\r\nCOGER ANTORCHA\r\n DONE\r\n";

// "Page line: before => after" for every row of the preview.
QStringList preview_rows(const TfReplaceAll* d) {
    QStringList rows;
    const QTreeWidget* preview = d->findChild<QTreeWidget*>("lvPreview");
    for (int i = 0; i < preview->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* r = preview->topLevelItem(i);
        rows << r->text(0) + ' ' + r->text(1) + ": " + r->text(2) + " => " + r->text(3);
    }
    return rows;
}

}  // namespace

class TestCommands : public QObject, TMainWindowFixture {
    Q_OBJECT
    std::deque<std::optional<QString>> typed;  // answers to the text prompts, in order

    TfPalette* palette_dialog() const { return w->findChild<TfPalette*>("fPalette"); }
    QStringList results() const {
        QStringList list;
        for (int i = 0; i < results_list()->count(); ++i) list << results_list()->item(i)->text();
        return list;
    }
    QPoint caret() const {
        int line = -1, column = -1;
        w->Pages()->Active()->getCursorPosition(&line, &column);
        return {column, line};
    }
    QString page() const { return w->Pages()->Caption(page_control()->currentIndex()); }
    bool reopen(const QByteArray& bytes) {
        w->CloseFileEdited();
        write_all(w->DocumentPath(), bytes);
        return w->LoadFile(w->DocumentPath());
    }
    // Acts on the replace dialog once it is shown.
    void on_dialog(const std::function<void(TfReplaceAll*)>& act) {
        QTimer::singleShot(0, w.get(), [this, act] { act(w->findChild<TfReplaceAll*>("fReplaceAll")); });
    }

private slots:
    void init() {
        NewFolder();
        CollectBoxes();
        typed.clear();
        SetTextHandler([this](const QString&, const QString&) {
            if (typed.empty()) return std::optional<QString>();
            const std::optional<QString> answer = typed.front();
            typed.pop_front();
            return answer;
        });
        OpenWindow();
        write_all(dir->filePath("juego.bxs"), source);
        QVERIFY(w->OpenDocument(dir->filePath("juego.bxs")));
    }
    void cleanup() {
        CloseWindow();
        SetTextHandler({});
    }

    void search_in_every_page() {
        typed = {QString("lampara")};
        w->Item("MSearchAll")->trigger();
        QVERIFY(w->findChild<QDockWidget*>("ResultsDock")->isVisibleTo(w.get()));
        QCOMPARE(results(), QStringList({"Definiciones: 1: ; la lampara", "Vocabulario: 1: LAMPARA 50 NOUN",
                                         "Tabla Respuestas: 1: COGER LAMPARA"}));
        results_list()->setCurrentRow(2);
        w->ResultsClick();
        QCOMPARE(page(), QString("Tabla &Respuestas"));
        QCOMPARE(caret(), QPoint(0, 0));
        typed = {QString("farol")};
        w->MSearchAllClick();
        QCOMPARE(results(), QStringList({QString::fromUtf8("No se encontró \"farol\" en ninguna página.")}));
        results_list()->setCurrentRow(0);
        w->ResultsClick();  // a line that names no page goes nowhere
        QCOMPARE(page(), QString("Tabla &Respuestas"));
    }

    // The results and the build list belong to the document: closing it or opening another
    // leaves them empty.
    void panels_follow_the_document() {
        for (const bool close : {true, false}) {
            typed = {QString("lampara")};
            w->MSearchAllClick();
            compile_box()->addItem("juego.sce:3: error");
            compile_box()->show();
            if (close)
                w->MCloseClick();
            else
                QVERIFY(reopen(source));
            QCOMPARE(results_list()->count(), 0);
            QVERIFY(!w->findChild<QDockWidget*>("ResultsDock")->isVisibleTo(w.get()));
            QCOMPARE(compile_box()->count(), 0);
            QVERIFY(!compile_box()->isVisibleTo(w.get()));
            if (close) QVERIFY(w->LoadFile(w->DocumentPath()));
        }
    }

    // The changes are shown before they are made, as the author wrote each word; whole word and
    // match case narrow them.
    void replace_in_every_page_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<QStringList>("preview");
        const QString arrow = " => ";
        QTest::newRow("case of each match kept") << "antorcha" << "tea" << false << false
            << QStringList({"Definiciones 1: ; la antorcha => ; la tea", "Definiciones 2: ; La Antorcha => ; La Tea",
                            "Vocabulario 1: ANTORCHA 30 NOUN => TEA 30 NOUN", "Tabla Respuestas 1: COGER ANTORCHA => COGER TEA"});
        QTest::newRow("inside words") << "tea" << "mira" << false << false
            << QStringList({"Vocabulario 2: OLFATEAR 31 VERB => OLFAMIRAR 31 VERB", "Vocabulario 3: PATEAR 32 VERB => PAMIRAR 32 VERB"});
        QTest::newRow("whole words only") << "tea" << "mira" << true << false << QStringList();
        QTest::newRow("match case: as typed") << "ANTORCHA" << "tea" << false << true
            << QStringList({"Vocabulario 1: ANTORCHA 30 NOUN => tea 30 NOUN", "Tabla Respuestas 1: COGER ANTORCHA => COGER tea"});
    }
    void replace_in_every_page() {
        QFETCH(QString, search);
        QFETCH(QString, replacement);
        QFETCH(bool, wholeWord);
        QFETCH(bool, matchCase);
        QFETCH(QStringList, preview);
        QVERIFY(reopen(torch));
        const QString before = w->Pages()->Joined();
        QStringList shown;
        bool could_replace = false;
        on_dialog([&](TfReplaceAll* d) {
            d->findChild<QLineEdit*>("edSearch")->setText(search);
            d->findChild<QLineEdit*>("edReplace")->setText(replacement);
            d->findChild<QCheckBox*>("cbWholeWord")->setChecked(wholeWord);
            d->findChild<QCheckBox*>("cbMatchCase")->setChecked(matchCase);
            shown = preview_rows(d);
            QCOMPARE(w->Pages()->Joined(), before);  // nothing changes while the author looks
            could_replace = d->findChild<QPushButton*>("btnReplace")->isEnabled();
            d->accept();
        });
        w->MReplaceAllClick();
        QCOMPARE(shown, preview);
        QCOMPARE(could_replace, !preview.isEmpty());
        QString expected = before;
        for (const QString& row : preview) {
            const QStringList sides = row.mid(row.indexOf(':') + 2).split(" => ");
            expected.replace(sides[0] + "\r\n", sides[1] + "\r\n");
        }
        QCOMPARE(w->Pages()->Joined(), expected);
        QCOMPARE(w->IsModified(), !preview.isEmpty());
    }

    // One undo in any page takes back the changes of every page, one redo makes them again;
    // once a page is typed in, each page undoes on its own. An unticked row stays as it was, and
    // a cancelled dialog changes nothing.
    void replace_in_every_page_is_one_step() {
        QVERIFY(reopen(torch));
        const QString before = w->Pages()->Joined();
        on_dialog([&](TfReplaceAll* d) {
            d->findChild<QLineEdit*>("edSearch")->setText("antorcha");
            d->findChild<QLineEdit*>("edReplace")->setText("tea");
            d->findChild<QTreeWidget*>("lvPreview")->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
            d->accept();
        });
        w->MReplaceAllClick();
        const QString after = w->Pages()->Joined();
        QVERIFY(after.contains("; La Antorcha\r\n") && after.contains("COGER TEA\r\n"));
        w->Pages()->Editor(2)->undo();
        QCOMPARE(w->Pages()->Joined(), before);
        w->Pages()->Editor(1)->redo();
        QCOMPARE(w->Pages()->Joined(), after);
        w->Pages()->Editor(1)->setCursorPosition(0, 0);
        w->Pages()->Editor(1)->insert("X");
        w->Pages()->Editor(0)->undo();
        QVERIFY(w->Pages()->Joined().contains("XTEA 30 NOUN") && w->Pages()->Joined().contains("; la antorcha\r\n"));
        on_dialog([&](TfReplaceAll* d) {
            d->findChild<QLineEdit*>("edSearch")->setText("COGER");
            d->reject();
        });
        const QString now = w->Pages()->Joined();
        w->MReplaceAllClick();
        QCOMPARE(w->Pages()->Joined(), now);
    }

    // Each jump (a search result, a line, an error) can be gone back on with Alt+Left and again
    // with Alt+Right; a new jump forgets the way forward.
    void back_and_forward_after_jumps() {
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        w->Pages()->Editor(0)->setCursorPosition(1, 4);
        typed = {QString("lampara")};
        w->MSearchAllClick();
        results_list()->setCurrentRow(2);
        w->ResultsClick();
        QCOMPARE(page(), QString("Tabla &Respuestas"));
        typed = {QString("juego.sce:4")};
        w->MGotoLineClick();
        QCOMPARE(page(), QString("&Vocabulario"));
        QTest::keyClick(w->Pages()->Active(), Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(page(), QString("Tabla &Respuestas"));
        w->Item("MBack")->trigger();
        QCOMPARE(page(), QString("Definiciones"));
        QCOMPARE(caret(), QPoint(4, 1));
        w->Item("MBack")->trigger();  // nowhere further back
        QCOMPARE(page(), QString("Definiciones"));
        QTest::keyClick(w->Pages()->Active(), Qt::Key_Right, Qt::AltModifier);
        QCOMPARE(page(), QString("Tabla &Respuestas"));
        typed = {QString("1")};
        w->MGotoLineClick();  // a new jump: nothing forward any more
        w->Item("MForward")->trigger();
        QCOMPARE(page(), QString("Tabla &Respuestas"));
        QCOMPARE(w->Item("MBack")->shortcut(), QKeySequence("Alt+Left"));
    }

    // Ctrl+Shift+P finds any menu command by part of its name, without minding accents or case,
    // and runs it; commands not available now are listed after the others and do not run.
    void command_palette() {
        QStringList shown;
        const auto pick = [&](const QString& text, bool accept) {
            QTimer::singleShot(0, w.get(), [this, &shown, text, accept] {
                auto* filter = palette_dialog()->findChild<QLineEdit*>("edFilter");
                const auto* commands = palette_dialog()->findChild<QListWidget*>("lvCommands");
                filter->setText(text);
                shown.clear();
                for (int i = 0; i < commands->count(); ++i) shown << commands->item(i)->text();
                if (accept) QTest::keyClick(filter, Qt::Key_Return);
                if (palette_dialog()->isVisible()) palette_dialog()->reject();  // Return did not run it
            });
            w->MPaletteClick();
        };
        typed = {QString("2")};
        pick("ir LINEA", true);
        QCOMPARE(shown, QStringList({QString::fromUtf8("Edición › Ir a la línea    Ctrl+G")}));
        QCOMPARE(caret().y(), 1);  // the command ran and asked for its line
        const int pages = w->Pages()->Count();
        pick("abrir", true);  // listed, but not while a document is open
        QCOMPARE(shown, QStringList({QString::fromUtf8("Archivo › Abrir")}));
        QVERIFY(palette_dialog()->Chosen() == nullptr);
        QCOMPARE(w->Pages()->Count(), pages);
        pick("", false);
        QVERIFY(shown.contains(QString::fromUtf8("Herramientas › Índice    Ctrl+Shift+I")));
        QVERIFY(shown.contains(QString::fromUtf8("Edición › Reemplazar en todas las páginas    Ctrl+Shift+R")));
        QCOMPARE(w->Item("MPalette")->shortcut(), QKeySequence("Ctrl+Shift+P"));
    }

    // F2 on a vocabulary word, a flag or a message number renames it wherever the game uses it
    // as such (never in texts, comments or another argument), after showing each change, and one
    // undo takes the whole rename back.
    void rename_across_pages_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QPoint>("at");  // column, line
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("newName");
        QTest::addColumn<QStringList>("changed");  // "before => after", in page order
        QTest::newRow("word") << 3 << QPoint(8, 0) << "Renombrar la palabra LAMPARA" << "tea"
            << QStringList({"LAMPARA 50 NOUN => TEA 50 NOUN", "COGER LAMPARA => COGER TEA", "NOUN2 LAMPARA => NOUN2 TEA"});
        QTest::newRow("flag") << 3 << QPoint(6, 2) << "Renombrar el flag 12" << "40"
            << QStringList({"SET 12 => SET 40", "PLUS 12 3 => PLUS 40 3", "EQ 12 3 => EQ 40 3"});
        QTest::newRow("message") << 2 << QPoint(1, 0) << "Renombrar el mensaje 3" << "7"
            << QStringList({"/3 => /7", "MES 3 ; LAMPARA 12 3 => MES 7 ; LAMPARA 12 3"});
    }
    void rename_across_pages() {
        QFETCH(int, page);
        QFETCH(QPoint, at);
        QFETCH(QString, title);
        QFETCH(QString, newName);
        QFETCH(QStringList, changed);
        QVERIFY(reopen(read_all(BRX_IDE_FIXTURES "/rename.sce")));
        const QString before = w->Pages()->Joined();
        page_control()->setCurrentIndex(page);
        w->Pages()->Active()->setCursorPosition(at.y(), at.x());
        QStringList shown;
        QString refused;
        on_dialog([&](TfReplaceAll* d) {
            QCOMPARE(d->windowTitle(), title);
            d->findChild<QLineEdit*>("edReplace")->setText("dos palabras");
            refused = d->findChild<QLabel*>("lblCount")->text();
            QVERIFY(!d->findChild<QPushButton*>("btnReplace")->isEnabled());
            d->findChild<QLineEdit*>("edReplace")->setText(newName);
            for (const QString& row : preview_rows(d)) shown << row.mid(row.indexOf(':') + 2);
            d->accept();
        });
        w->Item("MRename")->trigger();
        QCOMPARE(shown, changed);
        QVERIFY(!refused.isEmpty());
        QString expected = before;
        for (const QString& row : changed) {
            const QStringList sides = row.split(" => ");
            expected.replace(QRegularExpression("(?m)^( ?)" + QRegularExpression::escape(sides[0]) + "\r$"), "\\1" + sides[1] + "\r");
        }
        QCOMPARE(w->Pages()->Joined(), expected);
        w->Pages()->Editor(page)->undo();
        QCOMPARE(w->Pages()->Joined(), before);
    }

    void rename_needs_a_name_under_the_caret() {
        w->Pages()->Active()->setCursorPosition(0, 3);  // a comment
        w->Item("MRename")->trigger();
        QCOMPARE(boxes, QStringList({QString::fromUtf8("Ponga el cursor sobre una palabra del vocabulario, un número de flag o un "
                                                       "número de mensaje para renombrarlo.")}));
    }

    void go_to_a_line_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("box");
        QTest::newRow("line of the page in front") << "2" << "Definiciones" << 1 << "";
        QTest::newRow("line of the compiled file") << "juego.sce:6" << "Tabla &Respuestas" << 0 << "";
        QTest::newRow("as the compiler names it") << "/x/juego.sce:7:" << "Tabla &Respuestas" << 1 << "";
        QTest::newRow("beyond the page") << "9" << "Definiciones" << 0 << QString::fromUtf8("La página tiene 3 líneas.");
        QTest::newRow("beyond the file") << "juego.sce:99" << "Definiciones" << 0
                                         << QString::fromUtf8("El fichero compilado no tiene línea 99.");
        QTest::newRow("not a number") << "doce" << "Definiciones" << 0
                                      << QString::fromUtf8("'doce' no es un número de línea válido.");
    }
    void go_to_a_line() {
        QFETCH(QString, typed);
        QFETCH(QString, page);
        QFETCH(int, line);
        QFETCH(QString, box);
        // The fetched local hides the member of the same name, hence this->; the same goes for
        // page below.
        this->typed = {typed};
        w->Item("MGotoLine")->trigger();
        QCOMPARE(this->page(), page);
        QCOMPARE(caret().y(), line);
        // Joining checks both cases at once: empty when no box appeared, and exactly the message
        // when one did.
        QCOMPARE(boxes.join(""), box);
    }

    void status_bar_shows_changes_and_the_caret() {
        QCOMPARE(w->findChild<QLabel*>("ModifiedLabel")->text(), QString());
        QCOMPARE(w->findChild<QLabel*>("PositionLabel")->text(), QString::fromUtf8("Definiciones, línea 1, columna 1"));
        w->show();
        page_control()->setCurrentIndex(2);
        w->Pages()->Active()->setCursorPosition(1, 3);
        QCoreApplication::processEvents();
        QCOMPARE(w->findChild<QLabel*>("PositionLabel")->text(), QString::fromUtf8("Tabla Respuestas, línea 2, columna 4"));
        w->Pages()->Active()->insert("x");
        QCOMPARE(w->findChild<QLabel*>("ModifiedLabel")->text(), QString("Modificado"));
        QCOMPARE(w->windowTitle(), QString("Brelandix 1.1 [juego.bxs]"));  // the title stays as it was
        w->MSaveClick();
        QCOMPARE(w->findChild<QLabel*>("ModifiedLabel")->text(), QString());
        w->CloseFileEdited();
        QCOMPARE(w->findChild<QLabel*>("PositionLabel")->text(), QString());
    }

    // The build list lies under the pages in a splitter the author drags; menus and tabs have the
    // desktop's font, the pages the editor's.
    void window_layout_and_fonts() {
        QCOMPARE(compile_box()->parentWidget(), static_cast<QWidget*>(w->findChild<QSplitter*>("Splitter")));
        QCOMPARE(w->findChild<QSplitter*>("Splitter")->indexOf(page_control()), 0);
        QVERIFY(compile_box()->maximumHeight() > 1000);
        w->resize(800, 600);
        w->show();
        compile_box()->show();
        w->findChild<QSplitter*>("Splitter")->setSizes({200, 300});
        QCOMPARE(w->findChild<QSplitter*>("Splitter")->sizes().at(1), 300);
        QCOMPARE(w->menuBar()->font(), QApplication::font());
        QCOMPARE(page_control()->tabBar()->font(), QApplication::font());
        QVERIFY(w->Menu("MEjecutar")->actions().contains(w->Item("MPublishWeb")));
        QCOMPARE(w->Pages()->Active()->lexer()->defaultFont(), w->EditorFont());
    }

    // The freedesktop pictures of the desktop's theme or Debian's; the style's only for a name
    // no theme has.
    void toolbar_icons_by_freedesktop_name() {
        if (!QFile::exists("/usr/share/icons/Adwaita/index.theme")) QSKIP("Debian's Adwaita icon theme is not installed");
        const QStringList expected = {"BNew document-new", "BOpen document-open", "Bsave document-save",
                                      "BPrint document-print", "BCut edit-cut", "BCopy edit-copy",
                                      "BPaste edit-paste", "BUndo edit-undo", "BRedo edit-redo",
                                      "BSearch edit-find", "BReplace edit-find-replace", "BCompile system-run",
                                      "BRun media-playback-start", "BHelpContents help-contents"};
        QStringList icons;
        for (QToolButton* b : w->findChild<QWidget*>("Panel")->findChildren<QToolButton*>()) icons << b->objectName() + ' ' + b->icon().name();
        QCOMPARE(icons, expected);
    }
};

QTEST_MAIN(TestCommands)
#include "test_commands.moc"
