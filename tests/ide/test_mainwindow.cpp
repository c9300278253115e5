// The main window on the offscreen platform: document states, titles, prompts, pages, the
// popup rules, recent files, font size, printing, error navigation and the options dialog.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <Qsci/qsciprinter.h>
#include <Qsci/qsciscintilla.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <unistd.h>
#include <memory>

#include "UColouring.h"
#include "UHelpBrowser.h"
#include "UCodeGen.h"
#include "TAuthorTools.h"
#include "UMain.h"
#include "UOptions.h"
#include "UPages.h"
#include "main_window_fixture.h"
#include "test_files.h"

namespace {

struct TBox {
    TBoxKind kind;
    QString title;
    QString text;
};

QByteArray fixture(const char* name) {
    return read_all(QStringLiteral(BRX_IDE_FIXTURES "/") + name);
}

// A reviewed list of texts, one a line. BRX_UPDATE_GOLDEN=1 writes what the test saw instead,
// for the author of a change to review in the diff.
QStringList golden(const char* name, const QStringList& shown) {
    if (qEnvironmentVariableIsSet("BRX_UPDATE_GOLDEN"))
        write_all(QStringLiteral(BRX_IDE_FIXTURES "/") + name, (shown.join('\n') + '\n').toUtf8());
    return QString::fromUtf8(fixture(name)).split('\n', Qt::SkipEmptyParts);
}

// Pages of 10, 5 and 3 lines.
QByteArray ten_five_three() {
    QByteArray source;
    for (int i = 1; i <= 10; ++i) source += "def " + QByteArray::number(i) + "\r\n";
    source += "/CTL\r\n";
    for (int i = 1; i <= 5; ++i) source += "ctl " + QByteArray::number(i) + "\r\n";
    source += "/PRO 1\r\n";
    for (int i = 1; i <= 3; ++i) source += "pro " + QByteArray::number(i) + "\r\n";
    return source;
}

}  // namespace

class TestMainWindow : public QObject, TMainWindowFixture {
    Q_OBJECT
    std::vector<TBox> shown;  // every message box, with its kind and title
    std::deque<bool> answers;  // for the questions, in order; none left: yes
    QString chosen_file;

    QString path(const QString& name) const { return dir->filePath(name); }
    bool build() { return wait_for_build(w->Build(), [this] { w->MCompileClick(); }); }
    QString put(const QString& name, const QByteArray& bytes) {
        write_all(path(name), bytes);
        return path(name);
    }
    bool open(const QString& name, const QByteArray& bytes) {
        return w->OpenDocument(put(name, bytes));
    }
    bool enabled(const char* item) const { return w->Item(item)->isEnabled(); }
    TfOptions* options() const { return w->findChild<TfOptions*>("fOptions"); }
    template <class T>
    T* option(const char* name) const {
        return options()->findChild<T*>(name);
    }
    // The help is a window of its own, not a child of the main window.
    TfHelp* help() const {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<TfHelp*>(window)) return found;
        return nullptr;
    }
    QStringList captions() const {
        QStringList list;
        for (int i = 0; i < w->Pages()->Count(); ++i) list << w->Pages()->Caption(i);
        return list;
    }
    int page_of(const QString& caption) const { return int(captions().indexOf(caption)); }
    QString last_box() const { return shown.empty() ? QString() : shown.back().text; }

private slots:
    void init() {
        NewFolder();
        shown.clear();
        answers.clear();
        chosen_file.clear();
        SetBoxHandler([this](TBoxKind kind, const QString& title, const QString& text) {
            shown.push_back({kind, title, text});
            if (kind != TBoxKind::Question || answers.empty()) return true;
            const bool answer = answers.front();
            answers.pop_front();
            return answer;
        });
        SetFileHandler([this](const TFileDialogRequest&) { return chosen_file; });
        OpenWindow();
    }
    void cleanup() {
        CloseWindow();
        SetFileHandler({});
    }

    void availability_follows_the_document() {
        const QStringList open_only = {"Bsave", "BPrint", "BCut", "BCopy", "BPaste", "BUndo",
                                       "BRedo", "BSearch", "BReplace", "BCompile", "BRun"};
        const auto check = [&](bool open) {
            for (const char* b : {"BNew", "BOpen"}) QCOMPARE(w->Button(b)->isEnabled(), !open);
            QVERIFY(w->Button("BHelpContents")->isEnabled());
            for (const QString& b : open_only) QCOMPARE(w->Button(b)->isEnabled(), open);
            for (const char* m : {"MNew", "MOpen"}) QCOMPARE(enabled(m), !open);
            for (const char* m : {"MSave", "MSaveAs", "MClose", "MReload", "MNewProc", "Mprint", "MCopy", "MCompile",
                                  "MCompileAndRun", "MCodeGen"})
                QCOMPARE(enabled(m), open);
            for (const char* m : {"MEdicionItem", "MEjecutarItem", "MHerramientasItem"}) QCOMPARE(enabled(m), open);
            for (const char* m : {"MPrinterSetup", "MQuit", "MOpcionesItem", "MAyudaItem", "MPreferences"}) QVERIFY(enabled(m));
            QCOMPARE(page_control()->isVisibleTo(w.get()), open);
        };
        QCOMPARE(w->windowTitle(), QString("Brelandix 1.1"));
        check(false);
        QVERIFY(w->LoadFile(put("juego.sce", fixture("canonical.sce"))));
        QCOMPARE(w->windowTitle(), QString("Brelandix 1.1 [juego.sce]"));
        check(true);
        w->CloseFileEdited();
        QCOMPARE(w->windowTitle(), QString("Brelandix Editor"));
        QCOMPARE(w->Pages()->Count(), 0);
        check(false);
    }

    // Every menu, popup item and toolbar button in its order, with its caption, shortcut and hint,
    // as the reviewed list in fixtures/menus.golden. "Jugar aquí" needs Qt WebEngine, which the
    // sanitizer build leaves out.
    // Alt and a letter reaches one item of the menu bar, and one item of each menu; Alt and a
    // letter no item has types nothing into the page.
    void mnemonics_are_unique() {
        const auto letters = [](const QList<QAction*>& actions) {
            QStringList taken;
            for (const QAction* a : actions) {
                const QString text = QString(a->text()).replace("&&", "");
                const qsizetype amp = text.indexOf('&');
                if (amp >= 0 && amp + 1 < text.size()) taken << text.mid(amp + 1, 1).toLower() + " " + a->text();
            }
            taken.sort();
            for (qsizetype i = 1; i < taken.size(); ++i)
                if (taken[i][0] == taken[i - 1][0]) return taken[i - 1] + " / " + taken[i];
            return QString();
        };
        QCOMPARE(letters(w->menuBar()->actions()), QString());
        for (QAction* menu : w->menuBar()->actions()) QCOMPARE(letters(menu->menu()->actions()), QString());
        QCOMPARE(letters(w->findChild<QMenu*>("PopupMenu")->actions()), QString());
        QVERIFY(open("juego.sce", "uno\r\n"));
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        w->Pages()->Editor(0)->setFocus();
        QTest::keyClick(w->Pages()->Editor(0), Qt::Key_Q, Qt::AltModifier);
        QTest::keyClick(w->Pages()->Editor(0), Qt::Key_Z, Qt::AltModifier | Qt::ShiftModifier);
        QCOMPARE(w->Pages()->Editor(0)->text(), QString("uno\n"));
        QVERIFY(!w->IsModified());
        QTest::keyClick(w->Pages()->Editor(0), Qt::Key_Q);
        QCOMPARE(w->Pages()->Editor(0)->text(), QString("quno\n"));
    }

    void menus_toolbar_and_shortcuts() {
        QStringList shown;
        const auto rows = [&](const QString& title, const QList<QAction*>& actions) {
            shown << title;
            for (QAction* a : actions)
                shown << (a->isSeparator() ? QString("    -")
                                          : "    " + a->objectName() + " | " + a->text() +
                                                (a->shortcut().isEmpty() ? QString() : " | " + a->shortcut().toString()));
        };
        for (QAction* menu : w->menuBar()->actions()) rows("menu " + menu->text(), menu->menu()->actions());
        rows("popup", w->findChild<QMenu*>("PopupMenu")->actions());
        rows("build list popup", w->findChild<QMenu*>("CompileBoxPop")->actions());
        shown << "toolbar";
        for (QToolButton* b : w->findChild<QWidget*>("Panel")->findChildren<QToolButton*>()) shown << "    " + b->objectName() + " | " + b->toolTip();
        QStringList expected = golden("menus.golden", shown);
        if (!w->Tools()->PlayDock()) expected.remove(expected.indexOf(QString::fromUtf8("    MPlayHere | &Jugar aquí | Shift+F5")) - 1, 2);
        QCOMPARE(shown, expected);
        QCOMPARE(w->findChild<QWidget*>("Panel")->height(), 33);
        // A toolbar button triggers its menu item.
        int triggered = 0;
        connect(w->Item("MHelpContents"), &QAction::triggered, [&] { ++triggered; });
        w->Button("BHelpContents")->click();
        QCOMPARE(triggered, 1);
    }

    void page_text_is_shown_as_unicode_and_saved_as_bytes() {
        QVERIFY(w->LoadFile(put("juego.sce", fixture("canonical.sce"))));
        QVERIFY(w->Pages()->Editor(0)->text().contains(QString::fromUtf8("prueba éñ€")));
        QVERIFY(w->SaveFile(path("copia.sce")));
        QCOMPARE(read_all(path("copia.sce")), fixture("canonical.sce"));
        QVERIFY(!w->IsModified());
        QVERIFY(shown.empty());
        w->Pages()->Editor(0)->insert(QString::fromUtf8("✓"));  // not in Windows-1252: saved, but said
        QVERIFY(w->SaveFile(path("copia.sce")));
        QCOMPARE(shown.back().kind, TBoxKind::Warning);
        QVERIFY(read_all(path("copia.sce")).startsWith("?; Aventura"));
    }

    // The lexer styles by bytes of UTF-8 while the page holds Windows-1252 letters.
    void pages_are_coloured_by_their_kind() {
        QVERIFY(open("juego.sce", "/VOC\r\nGET 1 VERB\r\n/PRO 1\r\nZERO \"l\xe1mpara \x80\" GET 1\r\n"));
        const auto style_at = [&](int page, const QString& word) {
            QsciScintilla* editor = w->Pages()->Editor(page);
            editor->SendScintilla(QsciScintilla::SCI_COLOURISE, 0, -1);
            const QString line = editor->text(0);
            if (!line.contains(word)) qFatal("no %s in the page", qPrintable(word));
            const long at = long(line.left(line.indexOf(word)).toUtf8().size());
            return int(editor->SendScintilla(QsciScintilla::SCI_GETSTYLEAT, at));
        };
        QCOMPARE(style_at(2, "GET"), int(StyleKeyword));
        QCOMPARE(style_at(2, "ZERO"), int(StyleCondition));
        QCOMPARE(style_at(2, "p"), int(StyleString));
        QCOMPARE(style_at(2, "1"), int(StyleNumber));
        QCOMPARE(style_at(1, "GET"), int(StyleDefault));  // the vocabulary has no keywords
    }

    // A colouring file in the folder the editor starts from replaces the built-in colouring.
    void colouring_file_of_the_working_directory() {
        put("CodeHighLight.ini", "[Colouring]\nKeywords=ZERO\n");
        const QString before = QDir::currentPath();
        QDir::setCurrent(dir->path());
        TfMain started(path("BrelandixED.ini"));
        started.FormShow({put("juego.sce", "/PRO 1\r\nZERO GET\r\n")});
        QDir::setCurrent(before);
        QsciScintilla* editor = started.Pages()->Editor(1);
        editor->SendScintilla(QsciScintilla::SCI_COLOURISE, 0, -1);
        QCOMPARE(int(editor->SendScintilla(QsciScintilla::SCI_GETSTYLEAT, 0)), int(StyleKeyword));
        QCOMPARE(int(editor->SendScintilla(QsciScintilla::SCI_GETSTYLEAT, 5)), int(StyleDefault));
        QsciScintilla* code = started.findChild<TfCodeGen*>()->codeMemo();  // the puzzle code panel colours alike
        code->setText("ZERO GET");
        code->SendScintilla(QsciScintilla::SCI_COLOURISE, 0, -1);
        QCOMPARE(int(code->SendScintilla(QsciScintilla::SCI_GETSTYLEAT, 0)), int(StyleKeyword));
    }

    void unreadable_and_unwritable_files() {
        QVERIFY(!w->LoadFile(path("no-existe.sce")));
        QVERIFY(last_box().contains("no-existe.sce"));
        QCOMPARE(w->Pages()->Count(), 0);
        QVERIFY(!w->LoadFile(put("binario.sce", QByteArray("ab\0cd", 5))));
        QVERIFY(last_box().contains("bytes nulos"));
        QCOMPARE(w->Pages()->Count(), 0);
        QVERIFY(w->LoadFile(put("juego.sce", "x\r\n")));
        w->Pages()->Editor(0)->insert("y");
        QVERIFY(!w->SaveFile(path("no/such/dir/juego.sce")));
        QCOMPARE(shown.back().kind, TBoxKind::Error);
        QVERIFY(w->IsModified());
    }

    void popup_rules_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("interrupt");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("import");
        QTest::newRow("definitions") << "Definiciones" << false << false << false;
        QTest::newRow("process 0") << "Tabla &Respuestas" << false << false << true;
        QTest::newRow("process") << "P&1" << true << false << true;
        QTest::newRow("interrupt") << "P&7 [INT]" << true << true << true;
        QTest::newRow("vocabulary") << "&Vocabulario" << false << false << false;
    }
    void popup_rules() {
        QFETCH(QString, caption);
        QFETCH(bool, interrupt);
        QFETCH(bool, checked);
        QFETCH(bool, import);
        QVERIFY(w->LoadFile(put("juego.sce", fixture("canonical.sce"))));
        page_control()->setCurrentIndex(page_of(caption));
        w->PopupMenuPopup();
        QCOMPARE(w->Item("MInterrupt")->isVisible(), interrupt);
        QCOMPARE(w->Item("MInterrupt")->isChecked(), checked);
        QCOMPARE(w->Item("MImportCodegen")->isVisible(), import);
    }

    void new_process_page() {
        QVERIFY(w->LoadFile(put("juego.sce", fixture("canonical.sce"))));
        answers = {false};
        w->MNewProcClick();
        QCOMPARE(shown.back().title, QString("Nuevo Proceso"));
        QCOMPARE(shown.back().text, QString::fromUtf8("¿Desea crear un nuevo proceso?"));
        QCOMPARE(w->Pages()->Count(), 13);
        w->MNewProcClick();
        QCOMPARE(captions().last(), QString("P&13"));
        QCOMPARE(page_control()->currentIndex(), 13);
        QCOMPARE(w->Pages()->Active()->text(), QString(";*** Brelandix Editor Proceso 13 ***\n"));
        QVERIFY(w->IsModified());  // closing now asks before the new page is lost
        page_control()->setCurrentIndex(13);
        w->PopupMenuPopup();
        w->MInterruptClick();  // asks, then moves the mark from P&7
        w->MNewProcClick();
        QCOMPARE(captions().last(), QString("P&14"));
        QVERIFY(captions().contains("P&13 [INT]"));
    }

    void new_process_after_a_page_without_number() {
        QVERIFY(w->LoadFile(put("juego.sce", "/CTL\r\n/PRO 0\r\n")));
        w->MNewProcClick();
        QCOMPARE(shown.back().kind, TBoxKind::Error);
        QCOMPARE(shown.back().text, QString::fromUtf8("No se puede numerar el nuevo proceso: la última página, "
                                                      "\"Tabla Respuestas\", no es un proceso con número."));
        QCOMPARE(w->Pages()->Count(), 3);
    }

    void interrupt_mark_moves() {
        QVERIFY(w->LoadFile(put("juego.sce", "/PRO 4\r\n/PRO INTERRUPT 5\r\n/PRO 6\r\n")));
        // Through the item, as a click in the popup menu reaches it.
        const auto toggle_on = [&](const QString& caption) {
            page_control()->setCurrentIndex(page_of(caption));
            w->PopupMenuPopup();
            w->Item("MInterrupt")->trigger();
        };
        answers = {false};
        toggle_on("P&6");
        QVERIFY(shown.back().text.startsWith(QString::fromUtf8("Ya existe otro proceso interrupción,\r\n")));
        QCOMPARE(captions(), QStringList({"Definiciones", "P&4", "P&5 [INT]", "P&6"}));
        QVERIFY(!w->IsModified());  // refused: nothing changed
        toggle_on("P&6");
        QCOMPARE(captions(), QStringList({"Definiciones", "P&4", "P&5", "P&6 [INT]"}));
        toggle_on("P&6 [INT]");  // checked: the mark goes
        QCOMPARE(captions(), QStringList({"Definiciones", "P&4", "P&5", "P&6"}));
        const size_t asked = shown.size();
        toggle_on("P&4");  // no other mark: no question
        QCOMPARE(shown.size(), asked);
        QCOMPARE(captions(), QStringList({"Definiciones", "P&4 [INT]", "P&5", "P&6"}));
        QVERIFY(w->IsModified());
        QVERIFY(w->SaveFile(path("out.sce")));
        QCOMPARE(read_all(path("out.sce")), QByteArray("/PRO INTERRUPT 4 \r\n/PRO 5\r\n/PRO 6\r\n"));
    }

    // Closing a changed document asks Guardar / Descartar / Cancelar, Guardar the default; each
    // answer does what it says, and a document already closed has nothing left to save.
    void unsaved_changes_prompt_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("pagesAfter");
        QTest::addColumn<QByteArray>("fileAfter");
        QTest::newRow("Guardar") << int(TSaveAnswer::Save) << 0 << QByteArray("auno\r\n");
        QTest::newRow("Descartar") << int(TSaveAnswer::Discard) << 0 << QByteArray("uno\r\n");
        QTest::newRow("Cancelar") << int(TSaveAnswer::Cancel) << 1 << QByteArray("uno\r\n");
    }
    void unsaved_changes_prompt() {
        QFETCH(int, answer);
        QFETCH(int, pagesAfter);
        QFETCH(QByteArray, fileAfter);
        QStringList asked;
        SetSaveHandler([&](const QString& text) {
            asked << text;
            return TSaveAnswer(answer);
        });
        QVERIFY(open("juego.sce", "uno\r\n"));
        QVERIFY(!w->IsModified());
        w->MCloseClick();  // unchanged: no question
        QVERIFY(asked.isEmpty());
        QVERIFY(open("juego.sce", "uno\r\n"));
        w->Pages()->Editor(0)->setFocus();
        QTest::keyClicks(w->Pages()->Editor(0), "a");
        QVERIFY(w->IsModified());
        w->MCloseClick();
        QCOMPARE(asked, QStringList({QString::fromUtf8("Hay cambios sin guardar en juego.sce.\r\n¿Desea guardarlos?")}));
        QCOMPARE(w->Pages()->Count(), pagesAfter);
        QCOMPARE(read_all(path("juego.sce")), fileAfter);
        QCOMPARE(w->close(), pagesAfter == 0);  // the window asks the same, and a closed document nothing
        QCOMPARE(read_all(path("juego.sce")), fileAfter);
        SetSaveHandler({});
    }

    // A section header pasted into a page would make a second page of that section on the next
    // opening: saving says so, with the page and line, and keeps the text as it is.
    void pasted_section_header_is_told_on_save() {
        QVERIFY(open("juego.sce", "; juego\r\n/LTX\r\n/0\r\nSala.\r\n"));
        w->MSaveClick();
        QVERIFY(shown.empty());
        w->Pages()->Editor(0)->append("/LTX\n/1\nPatio.\n");
        w->MSaveClick();
        QCOMPARE(shown.size(), size_t(1));
        QCOMPARE(shown.back().kind, TBoxKind::Warning);
        QVERIFY(shown.back().text.endsWith(QString::fromUtf8("al abrir juego.sce de nuevo cada una empezará una página "
                                                             "propia, aunque ya exista otra de esa sección:\r\n"
                                                             "Definiciones, línea 2: /LTX")));
        QCOMPARE(read_all(path("juego.sce")), QByteArray("; juego\r\n/LTX\r\n/1\r\nPatio.\r\n/LTX\r\n/0\r\nSala.\r\n"));
        QVERIFY(!w->IsModified());
    }

    void save_box_buttons() {
        const std::unique_ptr<QMessageBox> box = MakeSaveBox(w.get(), "?");
        QStringList captions;
        for (QAbstractButton* b : box->buttons()) captions << b->text();
        captions.sort();
        QCOMPARE(captions, QStringList({"&Descartar", "&Guardar", "Cancelar"}));
        QCOMPARE(box->defaultButton(), box->button(QMessageBox::Save));
        QCOMPARE(box->escapeButton(), box->button(QMessageBox::Cancel));
    }

    // A disk that fills up during the write, and a document nobody may write (even root): the
    // save fails with the file's name and the system's reason, the old file stays whole, and the
    // document stays modified.
    void failed_saves_keep_the_document_data() {
        QTest::addColumn<bool>("disk_full");
        QTest::addColumn<QString>("reason");
        QTest::newRow("short write") << true << QString::fromLocal8Bit(strerror(ENOSPC));
        QTest::newRow("read-only document") << false << QString::fromLocal8Bit(strerror(EACCES));
    }
    void failed_saves_keep_the_document() {
        QFETCH(bool, disk_full);
        QFETCH(QString, reason);
        static const file_system_calls half_writes{
            [](int fd, const void* bytes, size_t size) -> ssize_t { return size > 1 ? ::write(fd, bytes, size / 2) : 0; },
            real_file_system_calls().fsync, real_file_system_calls().rename};
        const QByteArray old = QByteArray("vieja\r\n").repeated(1000);
        QVERIFY(open("juego.sce", old));
        if (disk_full) w->SetFileCalls(&half_writes);
        else QVERIFY(QFile::setPermissions(w->DocumentPath(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        w->Pages()->Editor(0)->insert("nueva ");
        w->MSaveClick();
        QCOMPARE(last_box(), QString::fromUtf8("No se puede guardar el fichero %1: %2").arg(w->DocumentPath(), reason));
        QVERIFY(w->IsModified());
        QCOMPARE(read_all(w->DocumentPath()), old);
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList({"BrelandixED.ini", "juego.sce"}));
        if (!disk_full) QCOMPARE(QFileInfo(w->DocumentPath()).permissions() & 0x7077, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    }

    // A source saved as UTF-8 is offered for conversion, naming what Windows-1252 cannot hold.
    void opening_a_utf8_source_data() {
        QTest::addColumn<bool>("convert");
        QTest::addColumn<QString>("first_line");
        QTest::newRow("converted") << true << QString::fromUtf8("; la lámpara");
        QTest::newRow("kept as bytes") << false << QString::fromUtf8("; la lÃ¡mpara");
    }
    void opening_a_utf8_source() {
        QFETCH(bool, convert);
        QFETCH(QString, first_line);
        answers = {convert};
        QVERIFY(open("juego.sce", QString::fromUtf8("; la lámpara\r\n; hecho ✓\r\n/CTL\r\n").toUtf8()));
        QCOMPARE(shown.size(), size_t(1));
        QCOMPARE(shown[0].kind, TBoxKind::Question);
        QVERIFY(shown[0].text.contains(w->DocumentPath() + QString::fromUtf8(" está en UTF-8")));
        QVERIFY(shown[0].text.endsWith(QString::fromUtf8("\r\nlínea 2: ✓")));
        QCOMPARE(w->Pages()->Editor(0)->text(0).trimmed(), first_line);
        QCOMPARE(w->IsModified(), convert);
        if (!convert) return;
        QCOMPARE(w->Pages()->Editor(0)->text(1).trimmed(), QString("; hecho ?"));
        w->MSaveClick();
        QCOMPARE(read_all(w->DocumentPath()), QByteArray("; la l\xe1mpara\r\n; hecho ?\r\n/CTL\r\n"));
        QVERIFY(!w->IsModified());
        answers = {};
        QVERIFY(open("ascii.sce", "; nada\r\n"));  // nothing to convert: nothing asked
        QCOMPARE(shown.size(), size_t(1));
    }

    // Any change of the text counts, not only typed characters: a paste is never lost unasked.
    void paste_sets_modified() {
        QVERIFY(w->LoadFile(put("juego.sce", "uno\r\n")));
        w->Pages()->Editor(0)->SendScintilla(QsciScintilla::SCI_COPYTEXT, 3, "dos");
        w->MPasteClick();
        QVERIFY(w->IsModified());
        QVERIFY(w->Pages()->Editor(0)->text().startsWith("dos"));
    }

    // The compiler writes NAME.txt: a document of that name is not built over.
    void a_document_named_like_a_build_file_is_not_built() {
        QVERIFY(open("juego.txt", "/PRO 1\r\n"));
        QVERIFY(!build());
        QCOMPARE(shown.back().kind, TBoxKind::Error);
        QVERIFY(shown.back().text.contains("juego.txt"));
        QCOMPARE(read_all(path("juego.txt")), QByteArray("/PRO 1\r\n"));
        QVERIFY(!QFile::exists(path("juego.TMP")));
    }

    void save_and_save_as() {
        QVERIFY(open("viejo.sce", "x\r\n"));
        const QString old_path = w->DocumentPath();
        w->Pages()->Editor(0)->insert("y");
        w->MSaveClick();
        QCOMPARE(read_all(old_path), QByteArray("yx\r\n"));
        QVERIFY(!w->IsModified());
        chosen_file = path("nuevo.sce");
        w->MSaveAsClick();
        QCOMPARE(w->DocumentPath(), chosen_file);
        QCOMPARE(w->windowTitle(), QString("Brelandix 1.1 [nuevo.sce]"));
        QCOMPARE(read_all(chosen_file), QByteArray("yx\r\n"));
        // The list had the old name: it is renamed, and nothing new is added.
        QCOMPARE(w->Settings().RecentFiles, TRecentFiles({chosen_file, "", "", ""}));
        // A name the list did not have is added, and kept in the settings file.
        configure(*w, [](TSettings& s) { s.RecentFiles = {}; });
        chosen_file = path("copia.sce");
        w->MSaveAsClick();
        QCOMPARE(w->Settings().RecentFiles, TRecentFiles({chosen_file, "", "", ""}));
        QCOMPARE(ReadSettingsFile(path("BrelandixED.ini"), QString()).RecentFiles, w->Settings().RecentFiles);
    }

    void recent_files_menu() {
        QVERIFY(!w->Menu("MRecentFilesMenu")->menuAction()->isVisible());
        QVERIFY(!w->Item("N5")->isVisible());
        const QString amp = put("a&b.sce", "x\r\n");
        QVERIFY(w->LoadFile(amp));
        w->CloseFileEdited();
        QVERIFY(w->LoadFile(put("dos.sce", "y\r\n")));
        w->CloseFileEdited();
        QCOMPARE(w->Settings().RecentFiles, TRecentFiles({path("dos.sce"), amp, "", ""}));
        QVERIFY(w->Menu("MRecentFilesMenu")->menuAction()->isVisible());
        QVERIFY(enabled("MRecentFiles"));
        const QList<QAction*> entries = w->Menu("MRecentFilesMenu")->actions();
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries[1]->text(), QString(amp).replace("&", "&&"));
        entries[1]->trigger();  // the "&" stays part of the path
        QCOMPARE(w->DocumentPath(), amp);
        QCOMPARE(w->Pages()->Count(), 1);
        QVERIFY(!enabled("MRecentFiles"));
        w->CloseFileEdited();
        QFile::remove(path("dos.sce"));
        // Gone: the author is told, and may keep the entry or remove it.
        for (const bool remove : {false, true}) {
            answers = {remove};
            w->Menu("MRecentFilesMenu")->actions()[0]->trigger();
            QCOMPARE(last_box(), QString::fromUtf8("El fichero %1 ya no existe.\r\n¿Desea quitarlo de Archivos recientes?")
                                     .arg(path("dos.sce")));
            QCOMPARE(w->Pages()->Count(), 0);
            QCOMPARE(w->Settings().RecentFiles[0], remove ? amp : path("dos.sce"));
        }
        QCOMPARE(w->Menu("MRecentFilesMenu")->actions().size(), 1);
        // The list is in the settings file, read at start-up.
        TfMain again(path("BrelandixED.ini"));
        again.FormShow({});
        QCOMPARE(again.Settings().RecentFiles, w->Settings().RecentFiles);
    }

    // What new, save as and open ask of the file dialog; "*" stands for "*.*", which on Linux
    // would miss the files without an extension.
    void file_dialogs() {
        std::vector<TFileDialogRequest> asked;
        SetFileHandler([&](const TFileDialogRequest& request) {
            asked.push_back(request);
            return QString();
        });
        configure(*w, [&](TSettings& s) { s.Library = put("init.lib", "x\r\n"); });
        w->MNewClick();
        QVERIFY(open("juego.sce", "x\r\n"));
        w->MSaveAsClick();
        w->CloseFileEdited();
        w->MOpenClick();
        QCOMPARE(asked.size(), size_t(3));
        const QString save_filter = "Aventuras Brelandix (*.BXS, *.SCE)|*.BXS;*.SCE|Archivos Brelandix|*.BXS|Archivos SCE "
                                    "(*.SCE)|*.SCE|Todos los archivos (*.*)|*";
        const QString open_filter = "Aventuras Brelandix (*.BXS, *.SCE)|*.bxs;*.sce|Archivos Brelandix (*.BXS)|*.bxs|Archivos "
                                    "SCE (*.SCE)|*.sce|Todos los archivos (*.*)|*";
        const QString new_title = QString::fromUtf8("Indique el nombre con el que guardar la nueva aventura:");
        const struct {
            bool save;
            QString title, filter, directory, fileName;
        } expected[] = {
            {true, new_title, save_filter, QDir::currentPath(), ""},
            {true, "Guardar como", save_filter, dir->path(), ""},
            {false, "Abrir", open_filter, QCoreApplication::applicationDirPath(), path("juego.sce")},
        };
        for (size_t i = 0; i < asked.size(); ++i) {
            QCOMPARE(asked[i].save, expected[i].save);
            QCOMPARE(asked[i].title, expected[i].title);
            QCOMPARE(asked[i].filter, expected[i].filter);
            QCOMPARE(asked[i].directory, expected[i].directory);
            QCOMPARE(asked[i].fileName, expected[i].fileName);
            QCOMPARE(asked[i].defaultSuffix, QString("bxs"));
        }
    }

    // The real dialog shows each description as written, and finds both cases of an extension.
    void file_dialog_shows_the_descriptions() {
        SetFileHandler({});
        QStringList shown, filters;
        QTimer poll;
        connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
                filters = files->nameFilters();
                if (auto* combo = files->findChild<QComboBox*>("fileTypeCombo"))
                    for (int i = 0; i < combo->count(); ++i) shown << combo->itemText(i);
            }
            dialog->reject();
        });
        poll.start(10);
        w->MOpenClick();
        QCOMPARE(shown, QStringList({"Aventuras Brelandix (*.BXS, *.SCE)", "Archivos Brelandix (*.BXS)",
                                     "Archivos SCE (*.SCE)", "Todos los archivos (*.*)"}));
        QCOMPARE(filters.first(), QString("Aventuras Brelandix (*.BXS, *.SCE) (*.bxs *.BXS *.sce *.SCE)"));
    }

    void start_up_opens_the_first_existing_argument() {
        const QString one = put("uno.sce", "1\r\n"), two = put("dos.sce", "2\r\n");
        TfMain started(path("BrelandixED.ini"));
        started.FormShow({path("falta.sce"), one, two});
        QCOMPARE(started.DocumentPath(), one);
        QCOMPARE(started.windowTitle(), QString("Brelandix 1.1 [uno.sce]"));
    }

    void new_adventure_from_the_starter_library() {
        configure(*w, [&](TSettings& s) { s.Library = path("falta.lib"); });
        w->MNewClick();
        QCOMPARE(last_box(), QString::fromUtf8("No se encontró la librería de inicio."));
        QCOMPARE(w->Pages()->Count(), 0);
        configure(*w, [&](TSettings& s) { s.Library = put("init.lib", fixture("canonical.sce")); });
        chosen_file = path("mia.bxs");
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        w->MNewClick();
        QCOMPARE(w->DocumentPath(), chosen_file);
        QCOMPARE(w->windowTitle(), QString("Brelandix 1.1 [mia.bxs]"));
        QCOMPARE(read_all(chosen_file), fixture("canonical.sce"));
        QVERIFY(!w->IsModified());
        QCOMPARE(w->Settings().RecentFiles[0], chosen_file);  // found again next time
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->Pages()->Active()));  // typing goes to the page
    }

    void font_size_keys() {
        QVERIFY(w->LoadFile(put("juego.sce", "/PRO 1\r\nx\r\n")));
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        page_control()->setCurrentIndex(1);
        w->Pages()->Active()->setFocus();
        for (int i = 0; i < 3; ++i) QTest::keyClick(w->Pages()->Active(), Qt::Key_F7);
        QCOMPARE(w->Pages()->FontSize(0), 15);
        QCOMPARE(w->Pages()->FontSize(1), 15);
        w->MNewProcClick();
        QCOMPARE(w->Pages()->FontSize(2), 12);
        QTest::keyClick(w->Pages()->Active(), Qt::Key_F8);
        QCOMPARE(w->Pages()->FontSize(0), 14);
        QCOMPARE(w->Pages()->FontSize(2), 11);
        QCOMPARE(w->EditorFont().pointSize(), 12);
    }

    // All of the page, also after a range was chosen in the printer set-up.
    void printing_the_active_page() {
        QVERIFY(w->LoadFile(put("juego.sce", "/PRO 1\r\n" + QByteArray("MES 1\r\n").repeated(300))));
        page_control()->setCurrentIndex(1);
        w->Printer()->setOutputFileName(path("page.pdf"));
        w->Printer()->setPrintRange(QPrinter::PageRange);
        w->Printer()->setFromTo(2, 2);
        w->MprintClick();
        QCOMPARE(w->Printer()->docName(), QString("Brelandix"));
        const QByteArray pdf = read_all(path("page.pdf"));
        QVERIFY(pdf.startsWith("%PDF"));
        QVERIFY(pdf.count("/Type /Page") - pdf.count("/Type /Pages") > 1);
    }

    void a_diagnostic_line_takes_the_editor_to_its_page() {
        QVERIFY(w->LoadFile(put("juego.sce", ten_five_three())));
        page_control()->setCurrentIndex(2);
        QVERIFY(w->CheckError("/x/juego.sce:12:L110: Error sintactico: se esperaba una palabra.", false));
        QCOMPARE(page_control()->currentIndex(), 1);
        int line = -1, column = -1;
        w->Pages()->Active()->getCursorPosition(&line, &column);
        QCOMPARE(std::pair(line, column), std::pair(0, 0));
        QCOMPARE(caret_line(w->Pages()->Active()), QColor(Qt::red));
        // A key pressed in that editor paints the line white again.
        QTest::keyClick(w->Pages()->Active(), Qt::Key_Right);
        QCOMPARE(caret_line(w->Pages()->Active()), QColor(Qt::white));
        // Line 0: the top of the definitions page, the active page stays.
        w->Pages()->Editor(0)->setCursorPosition(5, 2);
        QVERIFY(w->CheckError("/x/juego.sce:0:G030: Error general", false));
        w->Pages()->Editor(0)->getCursorPosition(&line, &column);
        QCOMPARE(std::pair(line, column), std::pair(0, 0));
        QCOMPARE(page_control()->currentIndex(), 1);
        // Beyond the document, and lines without the word, do nothing.
        QVERIFY(w->CheckError("/x/juego.sce:22:L140: Error", false));
        QVERIFY(!w->CheckError("-- Iniciando compilacion de /x/juego1.sce", false));
        QCOMPARE(page_control()->currentIndex(), 1);
        QVERIFY(w->CheckError("20, ERROR: simbolo no definido", true));
        QCOMPARE(page_control()->currentIndex(), 2);
        w->Pages()->Active()->getCursorPosition(&line, &column);
        QCOMPARE(line, 2);
    }

    void a_number_too_long_is_reported() {
        QVERIFY(w->LoadFile(put("juego.sce", ten_five_three())));
        bool readable = true;
        QVERIFY(w->CheckError("abc, ERROR", true, &readable));
        QVERIFY(!readable);
        QCOMPARE(shown.back().kind, TBoxKind::Error);
        QVERIFY(w->CheckError("/x/j.sce:99999999999999999999:Error", false, &readable));
        QVERIFY(!readable);
    }

    void clicking_a_build_list_line() {
        QVERIFY(w->LoadFile(put("juego.sce", ten_five_three())));
        compile_box()->addItems({"-- Iniciando compilacion de /x/juego.sce", "/x/juego.sce:18:S020: Error semantico"});
        compile_box()->setCurrentRow(0);
        w->CompileBoxClick();
        QCOMPARE(page_control()->currentIndex(), 0);
        compile_box()->setCurrentRow(1);
        w->CompileBoxClick();
        QCOMPARE(page_control()->currentIndex(), 2);
        // The list stays after closing; its lines then lead nowhere.
        w->CloseFileEdited();
        compile_box()->addItem("/x/juego.sce:0:G030: Error general");
        compile_box()->setCurrentRow(2);
        w->CompileBoxClick();
        QCOMPARE(w->Pages()->Count(), 0);
        w->Item("PMHide")->trigger();
        QVERIFY(!compile_box()->isVisibleTo(w.get()));
    }

    void pages_made_by_new_process_keep_the_red_mark() {
        QVERIFY(w->LoadFile(put("juego.sce", "/PRO 1\r\n")));
        w->MNewProcClick();
        QVERIFY(w->CheckError("/x/juego.sce:3:L110: Error", false));
        QCOMPARE(page_control()->currentIndex(), 2);
        QTest::keyClick(w->Pages()->Active(), Qt::Key_Right);
        QCOMPARE(caret_line(w->Pages()->Active()), QColor(Qt::red));
    }

    // F1 on a loaded page clears the red mark and shows context help; pages made by the
    // new-process command do not answer F1.
    void f1_context_help() {
        help()->setContextIndex(put("CONTEXT.HLP", "message\nmes\n"));
        QVERIFY(open("juego.sce", "/PRO 1\r\nMES 12\r\n"));
        w->MNewProcClick();
        QsciScintilla* loaded = w->Pages()->Editor(1);
        page_control()->setCurrentIndex(1);
        loaded->setCaretLineBackgroundColor(Qt::red);
        QTest::keyClick(loaded, Qt::Key_F1);
        QCOMPARE(caret_line(loaded), QColor(Qt::white));
        QVERIFY(help()->isVisible());
        help()->hide();
        page_control()->setCurrentIndex(2);
        QTest::keyClick(w->Pages()->Editor(2), Qt::Key_F1);
        QVERIFY(!help()->isVisible());
    }

    void options_dialog_texts() {
        QStringList labels, checks, buttons;
        for (const QLabel* label : options()->findChildren<QLabel*>())
            labels << label->text() + (label->buddy() ? ' ' + label->buddy()->objectName() : QString());
        for (const QCheckBox* check : options()->findChildren<QCheckBox*>()) checks << check->text() + '|' + check->toolTip();
        for (const QPushButton* button : options()->findChildren<QPushButton*>()) buttons << button->objectName() + ' ' + button->text();
        labels.sort(), checks.sort(), buttons.sort();  // the order of children is the layout's business
        const auto* tabs = options()->findChild<QTabWidget*>();
        const QStringList shown = QStringList({"title: " + options()->windowTitle(), "tabs: " + tabs->tabText(0) + " | " +
                                               tabs->tabText(1), "help tip: " + option<QLineEdit>("EdithelpBasePath")->toolTip(),
                                               "labels:"}) + labels + QStringList("checks:") + checks +
                                  QStringList("buttons:") + buttons;
        QCOMPARE(shown, golden("options.golden", shown));
        QVERIFY(option<QLineEdit>("ECoreLibraryPath")->isReadOnly());
    }

    void options_dialog() {
        QTemporaryDir lib;
        QVERIFY(QDir(lib.path()).mkpath("bxl"));
        write_all(lib.filePath("bxl/sonido.plu"), "");
        write_all(lib.filePath("bxl/inicio.bxl"), "");
        qputenv("BRXCLIBPATH", lib.path().toUtf8());
        options()->FormShow();
        qunsetenv("BRXCLIBPATH");
        QCOMPARE(option<QLineEdit>("ECoreLibraryPath")->text(), lib.path());
        QCOMPARE(option<QListWidget>("ListPlugins")->count(), 1);
        QCOMPARE(option<QListWidget>("ListPlugins")->item(0)->text(), QString("sonido.plu"));
        options()->FormShow();  // default compiler name: the program's own directory
        QCOMPARE(option<QLineEdit>("ECoreLibraryPath")->text(), QCoreApplication::applicationDirPath());
        option<QLineEdit>("EditCompiler")->setText(lib.path() + "/brxc");
        options()->FormShow();
        QCOMPARE(option<QLineEdit>("ECoreLibraryPath")->text(), lib.path());

        // Cancel keeps what was typed but writes nothing; OK writes it.
        option<QCheckBox>("CheckPreprocessor")->setChecked(false);
        QTimer::singleShot(0, options(), &QDialog::reject);
        w->MPreferencesClick();
        QVERIFY(!QFile::exists(path("BrelandixED.ini")));
        QCOMPARE(option<QLineEdit>("EditCompiler")->text(), lib.path() + "/brxc");
        QTimer::singleShot(0, options(), &QDialog::accept);
        w->MPreferencesClick();
        QVERIFY(!w->Settings().UsePreprocessor);
        QVERIFY(read_all(path("BrelandixED.ini")).contains("UsePreprocessor=0"));
        QCOMPARE(ReadSettingsFile(path("BrelandixED.ini"), "/p").Compiler, lib.path() + "/brxc");

        chosen_file = path("herramientas/../blc");  // a browse button puts the full path in its field
        options()->findChild<QPushButton*>("Browse6")->click();
        QCOMPARE(option<QLineEdit>("EditPacker")->text(), path("blc"));
    }

    // New settings reach the options dialog, the settings file and the recent files at once;
    // what was typed in the dialog and cancelled stays out of the file when a load writes it.
    void applied_settings_reach_the_dialog_the_file_and_the_menu() {
        configure(*w, [&](TSettings& s) {
            s.Compiler = path("brxc");
            s.RecentFiles = {path("uno.sce"), "", "", ""};
        });
        QCOMPARE(option<QLineEdit>("EditCompiler")->text(), path("brxc"));
        QCOMPARE(ReadSettingsFile(path("BrelandixED.ini"), "/p").Compiler, path("brxc"));
        QVERIFY(w->Menu("MRecentFilesMenu")->menuAction()->isVisible());
        QCOMPARE(w->Menu("MRecentFilesMenu")->actions().size(), 1);
        option<QLineEdit>("EditCompiler")->setText(path("otro"));
        QTimer::singleShot(0, options(), &QDialog::reject);
        w->MPreferencesClick();
        QVERIFY(open("dos.sce", "x\r\n"));  // a new recent file: the settings file is written again
        QCOMPARE(ReadSettingsFile(path("BrelandixED.ini"), "/p").Compiler, path("brxc"));
        QCOMPARE(w->Settings().Compiler, path("brxc"));
    }

    void window_close_asks_when_modified() {
        QVERIFY(w->LoadFile(put("juego.sce", "uno\r\n")));
        w->show();
        w->Pages()->Editor(0)->insert("x");
        answers = {false};
        QVERIFY(!w->close());
        QCOMPARE(shown.back().title, QString("Brelandix"));
        QVERIFY(w->close());
    }
};

QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
