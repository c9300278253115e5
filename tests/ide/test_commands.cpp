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
#include <QToolButton>
#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

#include <deque>
#include <memory>

#include "UMain.h"
#include "test_files.h"

namespace {

// Three pages: "Definiciones", "Vocabulario" and "Tabla Respuestas", the lamp in two of them.
const QByteArray source = "; la lampara\r\n; y nada mas\r\n/VOC\r\nLAMPARA 50 NOUN\r\n/PRO 0\r\nCOGER LAMPARA\r\n"
                          " GET 0\r\n DONE\r\n";

}  // namespace

// Every test, and every data row, gets a fresh window with the three-page source loaded from its
// own temporary folder. The box and text handlers replace the dialogs, so nothing waits for a
// user: boxes records what was said and typed supplies what is answered.
class TestCommands : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir;
    // Declared after dir, so it is destroyed first and the folder with its settings and document
    // outlives the window.
    std::unique_ptr<TfMain> w;
    QStringList boxes;
    // std::nullopt in the queue means that the prompt was cancelled.
    std::deque<std::optional<QString>> typed;  // answers to the text prompts, in order

    QStringList results() const {
        QStringList list;
        for (int i = 0; i < w->Results->count(); ++i) list << w->Results->item(i)->text();
        return list;
    }
    // The point is (column, line), both counted from 0 as in QScintilla, while the result list and
    // the status bar count from 1.
    QPoint caret() const {
        int line = -1, column = -1;
        w->Pages->Active()->getCursorPosition(&line, &column);
        return {column, line};
    }
    // The caption keeps its '&' mnemonic, so tests expect "Tabla &Respuestas" here but "Tabla
    // Respuestas" in the results and the status bar.
    QString page() const { return w->Pages->Caption(w->PageControl->currentIndex()); }

private slots:
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        boxes.clear();
        typed.clear();
        // Installed before the window exists, so a box raised during start-up is recorded too.
        // Every question is answered yes.
        SetBoxHandler([this](TBoxKind, const QString&, const QString& text) {
            boxes << text;
            return true;
        });
        SetTextHandler([this](const QString&, const QString&) {
            // A prompt that no test prepared for counts as cancelled.
            if (typed.empty()) return std::optional<QString>();
            const std::optional<QString> answer = typed.front();
            typed.pop_front();
            return answer;
        });
        w = std::make_unique<TfMain>(dir->filePath("BrelandixED.ini"));
        w->FormShow({});
        w->DocumentPath = dir->filePath("juego.bxs");
        write_all(w->DocumentPath, source);
        QVERIFY(w->LoadFile(w->DocumentPath));
    }
    void cleanup() {
        // The window goes while the handlers are still in place, so a box or prompt raised during
        // its destruction would still be answered by them.
        w.reset();
        SetBoxHandler({});
        SetTextHandler({});
    }

    void search_in_every_page() {
        typed = {QString("lampara")};
        // Goes through the menu action, which also checks that it is connected; the later search
        // calls the slot directly.
        w->Item("MSearchAll")->trigger();
        QVERIFY(w->ResultsDock->isVisibleTo(w.get()));
        QCOMPARE(results(), QStringList({"Definiciones: 1: ; la lampara", "Vocabulario: 1: LAMPARA 50 NOUN",
                                         "Tabla Respuestas: 1: COGER LAMPARA"}));
        w->Results->setCurrentRow(2);
        w->ResultsClick();
        QCOMPARE(page(), QString("Tabla &Respuestas"));
        QCOMPARE(caret(), QPoint(0, 0));
        typed = {QString("farol")};
        w->MSearchAllClick();
        QCOMPARE(results(), QStringList({QString::fromUtf8("No se encontró \"farol\" en ninguna página.")}));
        w->Results->setCurrentRow(0);
        w->ResultsClick();  // a line that names no page goes nowhere
        QCOMPARE(page(), QString("Tabla &Respuestas"));
    }

    // One undo takes back the replacements of one page, and only of that page.
    void replace_in_every_page() {
        typed = {QString("LAMPARA"), QString("FAROL")};
        w->MReplaceAllClick();
        // The lower-case "lampara" is replaced as well, and the replacement goes in exactly as
        // typed. Page text ends its lines in "\n" although the file has "\r\n".
        QCOMPARE(w->Pages->Editor(0)->text(0), QString("; la FAROL\n"));
        QCOMPARE(w->Pages->Editor(2)->text(0), QString("COGER FAROL\n"));
        QVERIFY(w->Modified);
        QCOMPARE(results().size(), 3);
        w->Pages->Editor(2)->undo();
        QCOMPARE(w->Pages->Editor(2)->text(0), QString("COGER LAMPARA\n"));
        // Nothing is left to undo after one step, so the replacements form a single undo action
        // and loading the page left none behind.
        QVERIFY(!w->Pages->Editor(2)->isUndoAvailable());
        QCOMPARE(w->Pages->Editor(1)->text(0), QString("FAROL 50 NOUN\n"));
        typed = {QString("LAMPARA"), std::nullopt};  // cancelled at the second question
        w->MReplaceAllClick();
        // The undone page would read COGER FAROL again if the cancelled command had still replaced
        // anything.
        QCOMPARE(w->Pages->Editor(2)->text(0), QString("COGER LAMPARA\n"));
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
        QCOMPARE(w->ModifiedLabel->text(), QString());
        QCOMPARE(w->PositionLabel->text(), QString::fromUtf8("Definiciones, línea 1, columna 1"));
        w->show();
        w->PageControl->setCurrentIndex(2);
        w->Pages->Active()->setCursorPosition(1, 3);
        QCoreApplication::processEvents();
        QCOMPARE(w->PositionLabel->text(), QString::fromUtf8("Tabla Respuestas, línea 2, columna 4"));
        w->Pages->Active()->insert("x");
        QCOMPARE(w->ModifiedLabel->text(), QString("Modificado"));
        QCOMPARE(w->windowTitle(), QString("Brelandix 1.1 [juego.bxs]"));  // the title stays as it was
        w->MSaveClick();
        QCOMPARE(w->ModifiedLabel->text(), QString());
        // With the document closed there is no caret to describe, so the label must be emptied
        // instead of keeping the last position.
        w->CloseFileEdited();
        QCOMPARE(w->PositionLabel->text(), QString());
    }

    // The build list lies under the pages in a splitter the author drags; menus and tabs have the
    // desktop's font, the pages the editor's.
    void window_layout_and_fonts() {
        // The cast gives both sides the same type, which QCOMPARE requires.
        QCOMPARE(w->CompileBox->parentWidget(), static_cast<QWidget*>(w->Splitter));
        QCOMPARE(w->Splitter->indexOf(w->PageControl), 0);
        // A small maximum height on the list would stop the author from dragging it larger.
        QVERIFY(w->CompileBox->maximumHeight() > 1000);
        w->resize(800, 600);
        w->show();
        // QSplitter gives a hidden child no room, so the list must be visible before its size is
        // set and read.
        w->CompileBox->show();
        w->Splitter->setSizes({200, 300});
        QCOMPARE(w->Splitter->sizes().at(1), 300);
        QCOMPARE(w->menuBar()->font(), QApplication::font());
        QCOMPARE(w->PageControl->tabBar()->font(), QApplication::font());
        QCOMPARE(w->Menu("MEjecutar")->actions().last(), w->Item("MPublishWeb"));
        // The lexer's font is checked because QScintilla draws styled text with it, not with the
        // widget's font.
        QCOMPARE(w->Pages->Active()->lexer()->defaultFont(), w->EditorFont);
    }

    // The freedesktop pictures of the desktop's theme or Debian's; the style's only for a name
    // no theme has.
    void toolbar_icons_by_freedesktop_name() {
        if (!QFile::exists("/usr/share/icons/Adwaita/index.theme")) QSKIP("Debian's Adwaita icon theme is not installed");
        // Each entry is the button's object name and its icon name, in the order the buttons were
        // added to the panel; adding or moving a button means changing this list.
        const QStringList expected = {"BNew document-new", "BOpen document-open", "Bsave document-save",
                                      "BPrint document-print", "BCut edit-cut", "BCopy edit-copy",
                                      "BPaste edit-paste", "BUndo edit-undo", "BRedo edit-redo",
                                      "BSearch edit-find", "BReplace edit-find-replace", "BCompile system-run",
                                      "BRun media-playback-start", "BHelpContents help-contents"};
        QStringList icons;
        // QIcon::name gives the theme name, so an icon built from a plain picture would leave
        // nothing after the space and fail the comparison.
        for (QToolButton* b : w->Panel->findChildren<QToolButton*>()) icons << b->objectName() + ' ' + b->icon().name();
        QCOMPARE(icons, expected);
    }
};

QTEST_MAIN(TestCommands)
#include "test_commands.moc"
