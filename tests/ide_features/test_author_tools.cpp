// The author's aids inside the main window, on the example game: completion only on process
// pages, F12 and Ctrl+click to a definition, the index dock and the map going to their lines,
// spelling in the popup menu with the word list beside the settings, and "Jugar aquí" after a
// build.
#include <QDockWidget>
#include <QGraphicsView>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <Qsci/qsciscintilla.h>

#include <memory>

#include "TAuthorTools.h"
#include "TCompleter.h"
#include "TIndexDock.h"
#include "TMapWindow.h"
#include "TPlayTreeDock.h"
#include "TSpellUnderliner.h"
#include "UBuildPipeline.h"
#include "UDocumentPages.h"
#include "UMain.h"
#include "UPrompts.h"
#include "main_window_fixture.h"
#ifdef BRX_TEST_PLAY
#include "TPlayDock.h"
#endif
#include "source_pages.h"

namespace {

QByteArray read_file(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The command lines of the running processes that mention a text.
QStringList processes_with(const QString& text) {
    QStringList found;
    for (const QString& pid : QDir("/proc").entryList(QDir::Dirs)) {
        if (pid.toInt() <= 0) continue;
        const QString line = QString::fromUtf8(read_file("/proc/" + pid + "/cmdline")).replace(QChar(0), ' ');
        if (line.contains(text)) found << line;
    }
    return found;
}

}  // namespace

class TestAuthorTools : public QObject, TMainWindowFixture {
    Q_OBJECT

    int page(const QString& caption) {
        for (int i = 0; i < w->Pages()->Count(); ++i)
            if (w->Pages()->Caption(i) == caption) return i;
        return -1;
    }
    QsciScintilla* editor(const QString& caption) { return w->Pages()->Editor(page(caption)); }
    int caret_line() {
        int line = 0, column = 0;
        w->Pages()->Active()->getCursorPosition(&line, &column);
        return line;
    }
    int line_of(const QString& caption, const QString& text) {
        return int(editor(caption)->text().split('\n').indexOf(text));
    }

private slots:
    void init() {
        NewFolder();
        CollectBoxes();
        QDir pictures(QStringLiteral(BRX_BINARY_DIR "/examples"));
        for (const QString& name : pictures.entryList({"*.png"})) QFile::copy(pictures.filePath(name), dir->filePath(name));
        QFile::copy(ExampleSource(), dir->filePath("faro.bxs"));
        OpenWindow({dir->filePath("faro.bxs")});
        w->resize(1000, 700);
        w->show();
    }
    void cleanup() { CloseWindow(); }

    void completion_on_process_pages_only() {
        QVERIFY(editor("Tabla &Respuestas")->findChild<TCompleter*>());
        QVERIFY(editor("P&1")->findChild<TCompleter*>());
        QVERIFY(!editor("&Localidades")->findChild<TCompleter*>());
        w->MNewProcClick();  // a new process page completes too
        QVERIFY(w->Pages()->Active()->findChild<TCompleter*>());
    }

    void definition_by_f12_and_ctrl_click() {
        QsciScintilla* table = editor("Tabla &Respuestas");
        page_control()->setCurrentIndex(page("Tabla &Respuestas"));
        const int line = line_of("Tabla &Respuestas", " MESSAGE 2");
        table->setCursorPosition(line, 10);
        table->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QTest::keyClick(table, Qt::Key_F12);
        QCOMPARE(page_control()->currentIndex(), page("&Msj. Usuario"));
        QCOMPARE(caret_line(), line_of("&Msj. Usuario", "/2"));

        page_control()->setCurrentIndex(page("Tabla &Respuestas"));
        const int at = line_of("Tabla &Respuestas", " AT 7");
        table->ensureLineVisible(at);
        const int position = table->positionFromLineIndex(at, 4);
        const QPoint point(int(table->SendScintilla(QsciScintilla::SCI_POINTXFROMPOSITION, 0, position)) + 2,
                           int(table->SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0, position)) + 5);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::ControlModifier, point);
        QCOMPARE(page_control()->currentIndex(), page("&Localidades"));
        QCOMPARE(caret_line(), line_of("&Localidades", "/7"));

        // Neither a page of texts nor a word without definition goes anywhere.
        QVERIFY(!w->Tools()->GoToDefinition(editor("&Localidades"), 0));
        QVERIFY(!w->Tools()->GoToDefinition(table, table->positionFromLineIndex(line_of("Tabla &Respuestas", " DONE"), 2)));
    }

    void index_dock_follows_and_goes() {
        QAction* index = w->findChild<QAction*>("MIndex");
        // The shortcuts reach the window from a page editor: the editor binds none of them.
        QsciScintilla* texts = editor("&Localidades");
        page_control()->setCurrentIndex(page("&Localidades"));
        texts->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QTest::keyClick(texts, Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(w->Tools()->IndexDock()->isVisible());
        QTest::keyClick(texts, Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(w->Tools()->MapWindow()->isVisible());
        QCOMPARE(w->dockWidgetArea(w->Tools()->MapDock()), Qt::RightDockWidgetArea);  // docked, not a window of its own
        w->Tools()->MapDock()->hide();
        w->activateWindow();
        texts->setFocus();
        QTest::keyClick(texts, Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(!w->findChild<QAction*>("MSpelling")->isChecked());
        QTreeWidget* tree = w->Tools()->IndexDock()->Tree();
        QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("Localidades (11)"));
        editor("&Localidades")->append("/11\nUna gruta.\n");
        QTRY_COMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("Localidades (12)"));
        emit tree->itemDoubleClicked(tree->topLevelItem(0)->child(11), 0);
        QCOMPARE(page_control()->currentIndex(), page("&Localidades"));
        QCOMPARE(caret_line(), line_of("&Localidades", "/11"));
        index->trigger();
        QVERIFY(!w->Tools()->IndexDock()->isVisible());
    }

    void map_window() {
        w->findChild<QAction*>("MMap")->trigger();
        TMapWindow* map = w->Tools()->MapWindow();
        QVERIFY(map->isVisible());
        QCOMPARE(map->Graph()->Layout().nodes.size(), 11);
        editor("&Conexiones")->append("/9 SALIR 4\n");  // the map follows the edit
        QTRY_COMPARE(map->Graph()->Layout().edges.size(), qsizetype(18));
        emit map->Go(TPlace{page("&Localidades"), 3});
        QCOMPARE(page_control()->currentIndex(), page("&Localidades"));
        QCOMPARE(caret_line(), 3);
        w->CloseFileEdited();
        QVERIFY(!map->isVisible());
    }

    // The tree's undo and the pages' are apart: Ctrl+Z in the tree takes back the tree's edit
    // and leaves the page's typing, Ctrl+Z in the page the other way round.
    void tree_undo_apart_from_the_pages() {
        TPlayTreeDock* dock = w->Tools()->TreeDock();
        w->findChild<QAction*>("MPlayTree")->trigger();
        dock->Record(QString::fromUtf8("EL FARO\n> norte\nUn sendero.\n>"));
        QsciScintilla* texts = editor("&Msj. Usuario");
        page_control()->setCurrentIndex(page("&Msj. Usuario"));
        texts->setFocus();
        const QString before = texts->text();
        QTest::keyClicks(texts, "xyz");
        const QString typed = texts->text();
        QVERIFY(typed != before);
        dock->Accept(1);
        dock->View()->setFocus();
        QTest::keyClick(dock->View(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(dock->Tree().Node(1).expected, QString());
        QCOMPARE(texts->text(), typed);
        QTest::keyClick(dock->View(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(dock->Tree().Node(1).expected, QString("Un sendero."));
        QCOMPARE(texts->text(), typed);
        texts->setFocus();
        QTest::keyClick(texts, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(texts->text(), before);
        QCOMPARE(dock->Tree().Node(1).expected, QString("Un sendero."));
        QCOMPARE(read_file(dir->filePath("faro.arbol")).count("= Un sendero."), 1);
    }

    void spelling_popup_and_word_list() {
        page_control()->setCurrentIndex(page("&Msj. Usuario"));
        QsciScintilla* texts = editor("&Msj. Usuario");
        texts->setCursorPosition(0, 0);
        texts->insert("Farolillo zorblaxiano.\n");
        const int position = texts->positionFromLineIndex(0, 14);
        QTRY_VERIFY(texts->SendScintilla(QsciScintilla::SCI_INDICATORVALUEAT, 12, long(position)) != 0);
        const QPoint point(int(texts->SendScintilla(QsciScintilla::SCI_POINTXFROMPOSITION, 0, position)),
                           int(texts->SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0, position)) + 5);
        const QList<QAction*> items = w->Tools()->PopupItems(texts, point, w->findChild<QMenu*>("PopupMenu"));
        QVERIFY(!items.isEmpty());
        QCOMPARE(w->findChild<QMenu*>("PopupMenu")->actions().first(), items.first());
        items[items.size() - 2]->trigger();
        qDeleteAll(items);
        QFile list(dir->filePath("BrelandixED.palabras"));
        QVERIFY(list.open(QIODevice::ReadOnly));
        QCOMPARE(list.readAll(), QByteArray("zorblaxiano\n"));
        QTRY_VERIFY(texts->SendScintilla(QsciScintilla::SCI_INDICATORVALUEAT, 12, long(position)) == 0);
        // The game's own words are words, as soon as the vocabulary has them.
        texts->setCursorPosition(0, 0);
        texts->insert("Brelandix.\n");
        QTRY_VERIFY(texts->SendScintilla(QsciScintilla::SCI_INDICATORVALUEAT, 12, 2L) != 0);
        editor("&Vocabulario")->append("BRELANDIX 70 NOUN\n");
        QTRY_VERIFY(texts->SendScintilla(QsciScintilla::SCI_INDICATORVALUEAT, 12, 2L) == 0);

        w->findChild<QAction*>("MSpelling")->trigger();  // off: no underline anywhere
        texts->insert("Otra kasa.\n");
        QTest::qWait(2 * TSpellUnderliner::DelayMs);
        QCOMPARE(texts->SendScintilla(QsciScintilla::SCI_INDICATORVALUEAT, 12, long(texts->positionFromLineIndex(0, 6))), 0L);
    }

    // After a build every path is played again by brxtest. An accepted answer the game still
    // shows holds, one it no longer shows is marked with what it says now; a node with none
    // accepted is marked when the game says something else than the last time, and a command
    // the game no longer knows is marked, not lost.
    void tree_is_replayed_after_a_build() {
        TPlayTreeDock* dock = w->Tools()->TreeDock();
        dock->Record(QString::fromUtf8("EL FARO\n> norte\nEl sendero serpentea entre dunas\n> mirar\nTexto que el juego no dice.\n>"));
        const QString east_answer = QString::fromUtf8(
            "Una caseta de tablas que huele a brea y a pescado. De unos clavos cuelgan ropas de faena y en un\n"
            "rincón hay un viejo baúl. La salida está al oeste.\nPuedes ver una linterna de petaca, un impermeable\n"
            "amarillo, una red de pesca y un baúl de marinero.");
        dock->Record(QString::fromUtf8("EL FARO\n> norte\nEl sendero serpentea entre dunas\n> este\n") + east_answer +
                     QString::fromUtf8("\n> xyzzy\nDices la palabra mágica.\n>"));
        dock->Record(QString::fromUtf8("EL FARO\n> sur\nUna respuesta de antes.\n>"));
        const int north = 1, look = 2, east = 3, magic = 4, south = 5;
        QCOMPARE(dock->Tree().Node(look).command, QString("mirar"));
        QCOMPARE(dock->Tree().Node(magic).command, QString("xyzzy"));
        dock->Accept(north);
        dock->Accept(look);
        QSignalSpy built(w->Build(), &TBuildPipeline::finished);
        w->MCompileClick();
        QVERIFY(built.wait(60000));
        QTRY_VERIFY_WITH_TIMEOUT(!dock->Replaying(), 60000);
        const TPlayTree& tree = dock->Tree();
        QCOMPARE(tree.Count(), 6);  // nothing dropped
        QVERIFY(!tree.Changed(north));
        QVERIFY(tree.Changed(look));
        QVERIFY2(tree.Node(look).answer.contains("serpentea"), qPrintable(tree.Node(look).answer));
        QVERIFY(!tree.Node(look).answer.endsWith('>'));  // the prompt is no part of the answer
        QVERIFY(!tree.Changed(east));  // the same answer, whatever the lines break
        QVERIFY(tree.Changed(magic));
        QCOMPARE(tree.Node(magic).answer, QString::fromUtf8("No conozco la palabra «xyzzy»."));
        QCOMPARE(tree.Node(magic).before, QString::fromUtf8("Dices la palabra mágica."));
        QVERIFY(tree.Changed(south));
        QVERIFY(tree.Changed(TPlayTree::Root));  // the opening is replayed too
        QVERIFY(tree.Node(TPlayTree::Root).answer.contains("PUNTA NEGRA"));
        QTreeWidgetItem* item = dock->View()->topLevelItem(0)->child(1);
        QCOMPARE(TPlayTreeDock::NodeOf(item), south);
        QVERIFY(item->text(0).startsWith(QString::fromUtf8("≠ ")));
        QVERIFY2(item->toolTip(0).contains(QString::fromUtf8("Antes (no hay respuesta aceptada):\nUna respuesta de antes.")),
                 qPrintable(item->toolTip(0)));
        QCOMPARE(dock->ReplayText(), QString::fromUtf8("Árbol reproducido: 3 caminos, 4 respuestas cambiadas."));
        const QString saved = QString::fromUtf8(read_file(dir->filePath("faro.arbol")));
        QVERIFY(saved.contains("= Texto que el juego no dice."));
        QVERIFY(saved.contains(QString::fromUtf8("~ Dices la palabra mágica.")));
        // Replayed again, the game saying the same: the changes stay marked until accepted.
        dock->Accept(south);
        dock->Replay(w->Build()->gameFile(), QStringLiteral(BRX_BIN_DIR "/brxtest"));
        QTRY_VERIFY_WITH_TIMEOUT(!dock->Replaying(), 60000);
        QVERIFY(tree.Changed(magic) && tree.Changed(look) && !tree.Changed(south) && !tree.Changed(north));
    }

    // While the tree is replayed the dock says how far it is; a new build starts it again, and
    // stopping it leaves no game running.
    void tree_replay_shows_progress_and_stops() {
        TPlayTreeDock* dock = w->Tools()->TreeDock();
        const QStringList commands{"norte", "sur", "este", "oeste", "mirar", "inventario", "coger red", "entrar"};
        for (const QString& a : commands)
            for (const QString& b : commands)
                for (const QString& c : commands) dock->Record("EL FARO\n> " + a + "\n.\n> " + b + "\n.\n> " + c + "\n.\n>");
        const QString paths = QString::number(commands.size() * commands.size() * commands.size());
        QSignalSpy built(w->Build(), &TBuildPipeline::finished);
        w->MCompileClick();
        QVERIFY(built.wait(60000));
        QVERIFY(dock->Replaying());
        QVERIFY2(dock->ReplayText().startsWith(QString::fromUtf8("Reproduciendo el árbol: ")) &&
                     dock->ReplayText().endsWith(" de " + paths + " caminos"),
                 qPrintable(dock->ReplayText()));
        auto* stop = dock->findChild<QPushButton*>("PlayTreeStop");
        QVERIFY(stop->isVisibleTo(dock) && dock->findChild<QProgressBar*>("PlayTreeReplayBar")->isVisibleTo(dock));
        const QString game = w->Build()->gameFile();
        QTRY_VERIFY_WITH_TIMEOUT(!processes_with(game).isEmpty(), 30000);
        const QString first_run = processes_with(game).filter("camino").value(0);
        const QString first_dir = first_run.section(' ', -2, -2).section('/', 0, -2);
        QVERIFY2(first_dir.size() > 1, qPrintable(first_run));
        QVERIFY(dock->Replaying());
        w->MCompileClick();
        QVERIFY(built.wait(60000));
        QVERIFY(dock->Replaying());
        QVERIFY2(processes_with(first_dir).isEmpty(), qPrintable(processes_with(first_dir).join('\n')));
        QTRY_VERIFY_WITH_TIMEOUT(!processes_with(game).isEmpty(), 30000);
        stop->click();
        QVERIFY(!dock->Replaying());
        QVERIFY(!stop->isVisibleTo(dock));
        QVERIFY2(dock->ReplayText().startsWith(QString::fromUtf8("Reproducción del árbol detenida: ")), qPrintable(dock->ReplayText()));
        QTRY_VERIFY_WITH_TIMEOUT(processes_with(game).isEmpty(), 5000);
        QCOMPARE(dock->Tree().Count(), int(1 + 8 + 64 + 512));
        // Pruning numbers the nodes anew: the replay under way starts again on the tree as it is
        // now rather than mark wrong nodes, and stopped, it leaves the tree alone.
        dock->Replay(game, QStringLiteral(BRX_BIN_DIR "/brxtest"));
        dock->Prune(1);
        QVERIFY(dock->Replaying());
        QCOMPARE(dock->Tree().Count(), int(1 + 7 + 56 + 448));
        QVERIFY2(dock->ReplayText().endsWith(" de 448 caminos"), qPrintable(dock->ReplayText()));
        stop->click();
        const QString pruned = dock->Tree().ToText();
        QTest::qWait(500);
        QCOMPARE(dock->Tree().ToText(), pruned);
    }

    // A branch pruned, or brought back, while the tree is replayed: each answer the replay
    // brings lands on its own node.
    void tree_edited_while_replayed() {
        TPlayTreeDock* dock = w->Tools()->TreeDock();
        dock->Record(QString::fromUtf8("EL FARO\n> mirar\nTexto que el juego no dice.\n>"));
        dock->Record(QString::fromUtf8("EL FARO\n> norte\nEl sendero serpentea entre dunas\n>"));
        dock->Accept(1);
        dock->Accept(2);
        QSignalSpy built(w->Build(), &TBuildPipeline::finished);
        for (bool undo : {false, true}) {
            w->MCompileClick();
            QVERIFY(built.wait(60000));
            QVERIFY(dock->Replaying());
            undo ? dock->Undo() : dock->Prune(dock->Tree().Find({"mirar"}));
            QTRY_VERIFY_WITH_TIMEOUT(!dock->Replaying(), 60000);
            QVERIFY(!dock->Tree().Changed(dock->Tree().Find({"norte"})));
        }
        QVERIFY(dock->Tree().Changed(dock->Tree().Find({"mirar"})));
        QCOMPARE(dock->ReplayText(), QString::fromUtf8("Árbol reproducido: 2 caminos, 2 respuestas cambiadas."));
        // One path, one answer changed (the opening recorded above is not the game's): singular.
        dock->Prune(dock->Tree().Find({"mirar"}));
        dock->Replay(w->Build()->gameFile(), QStringLiteral(BRX_BIN_DIR "/brxtest"));
        QCOMPARE(dock->ReplayText(), QString::fromUtf8("Reproduciendo el árbol: 0 de 1 camino"));
        QTRY_VERIFY_WITH_TIMEOUT(!dock->Replaying(), 60000);
        QCOMPARE(dock->ReplayText(), QString::fromUtf8("Árbol reproducido: 1 camino, 1 respuesta cambiada."));
    }

#ifdef BRX_TEST_PLAY  // the play dock needs Qt WebEngine, which sanitizer builds leave out
    void play_here_builds_first() {
        QAction* play = w->findChild<QAction*>("MPlayHere");
        TPlayDock* dock = w->Tools()->PlayDock();
        QSignalSpy ready(dock, &TPlayDock::Ready);
        QSignalSpy built(w->Build(), &TBuildPipeline::finished);
        play->trigger();
        QVERIFY(dock->isVisible());
        QVERIFY(built.wait(60000));
        QTRY_COMPARE_WITH_TIMEOUT(ready.size(), 1, 120000);
        if (QFileInfo::exists(QStringLiteral(BRX_BIN_DIR "/brxweb"))) {
            QVERIFY(ready[0][0].toBool());
            // The game played goes into the árbol de partidas beside the document.
            QTRY_VERIFY_WITH_TIMEOUT(QString::fromUtf8(read_file(dir->filePath("faro.arbol"))).contains("PUNTA NEGRA"), 120000);
            w->findChild<QAction*>("MPlayTree")->trigger();
            QVERIFY(w->Tools()->TreeDock()->isVisible());
            QVERIFY(w->Tools()->TreeDock()->Tree().Node(TPlayTree::Root).answer.contains("PUNTA NEGRA"));
            // "Jugar hasta aquí" on a node: the game is played up to it out of sight, the path joins
            // the tree, and playing to a node of it again adds no branch.
            TPlayTreeDock* tree = w->Tools()->TreeDock();
            QSignalSpy reached(dock, &TPlayDock::ReachedNode);
            emit tree->PlayTo({"norte", "este"});
            QVERIFY(reached.wait(120000) && reached[0][0].toBool());
            QTRY_COMPARE_WITH_TIMEOUT(tree->Tree().Count(), 3, 10000);
            emit tree->PlayTo(tree->CommandsTo(1));
            QVERIFY(reached.wait(120000) && reached[1][0].toBool());
            QVERIFY(dock->TranscriptText().contains("El sendero serpentea"));
            QVERIFY(!dock->TranscriptText().contains("PUNTA NEGRA"));
            QTest::qWait(2 * TPlayDock::TranscriptEveryMs);
            QCOMPARE(tree->Tree().Count(), 3);
            QCOMPARE(tree->Tree().Node(2).command, QString("este"));
            // The answers the player showed are those brxtest sees: the replay after a build
            // finds nothing changed.
            const qsizetype plays = ready.size();
            w->MCompileClick();
            QVERIFY(built.wait(60000));
            QTRY_VERIFY_WITH_TIMEOUT(!tree->Replaying(), 60000);
            QTRY_COMPARE_WITH_TIMEOUT(ready.size(), plays + 1, 120000);
            for (int n = 0; n < tree->Tree().Count(); ++n)
                QVERIFY2(!tree->Tree().Changed(n), qPrintable(tree->Tree().Node(n).before + " -> " + tree->Tree().Node(n).answer));
        } else {
            QCOMPARE(dock->StatusText(), QString::fromUtf8("No se encontró brxweb (%1): no se puede jugar aquí.")
                                             .arg(QStringLiteral(BRX_BIN_DIR "/brxweb")));
        }
        // Every build afterwards plays the new game.
        const qsizetype told = ready.size();
        w->MCompileClick();
        QTRY_COMPARE_WITH_TIMEOUT(ready.size(), told + 1, 120000);
        // Closed, the game is gone from the dock, and the next document does not play it.
        w->CloseFileEdited();
        QVERIFY(dock->TranscriptText().isEmpty());
        QVERIFY(dock->StatusText().isEmpty());
        QVERIFY(!dock->Restart());
        QVERIFY(w->LoadFile(dir->filePath("faro.bxs")));
        play->trigger();
        QVERIFY(built.wait(60000));  // built afresh, not the old story replayed
    }
#endif
};

// Creates a QApplication, which the window, its editors and their event loop need.
QTEST_MAIN(TestAuthorTools)
#include "test_author_tools.moc"
