// The árbol de partidas: games read from the player's transcript, their shared beginnings, the
// NAME.arbol text and its errors, accepting, pruning, walkthroughs, undoing the author's edits,
// a changed answer shown beside the accepted one, and the dock's files.
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "PlayTree.h"
#include "TPlayTreeDock.h"
#include "UAnswerDiff.h"

namespace {

const QString game_one = QString::fromUtf8("EL FARO\nEstás en una playa.\n> norte\nUn sendero.\n> COGER  red\nCoges la red.\n>");
const QString game_two = QString::fromUtf8("EL FARO\nEstás en una playa.\n> norte\nUn sendero.\n> este\nUna caseta.\n> ");

QStringList commands(const TPlayTree& tree) {
    QStringList list;
    for (int n = 1; n < tree.Count(); ++n)
        list << QString(tree.Path(n).size() * 2 - 2, ' ') + tree.Node(n).command;
    return list;
}

bool write_file(const QString& path, const QByteArray& bytes, QString*) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QString read_file(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QAction* item(const QMenu& menu, const QString& prefix) {
    for (QAction* action : menu.actions())
        if (action->text().startsWith(prefix)) return action;
    return nullptr;
}

// A dock on files in a folder of its own, the author answering every question with `answer`.
struct TDockFixture {
    QTemporaryDir dir;
    QStringList reports;
    QString answer;
    TPlayTreeDock dock{[this](const QString&, const QString&) { return std::optional<QString>(answer); }, write_file,
                       [this](const QString& m) { reports << m; },
                       [this](const QString& suffix) { return dir.filePath("juego" + suffix); }};
    QString file() const { return read_file(dir.filePath("juego.arbol")); }
};

}  // namespace

class TestPlayTree : public QObject {
    Q_OBJECT
private slots:
    void transcript_turns() {
        const QVector<TTurn> turns = ReadTranscript(game_one);
        QCOMPARE(turns.size(), 3);  // the opening and two commands; the waiting prompt is none
        QCOMPARE(turns[0].answer, QString::fromUtf8("EL FARO\nEstás en una playa."));
        QCOMPARE(turns[2].command, QString("COGER  red"));
        QCOMPARE(turns[2].answer, QString("Coges la red."));
    }

    // Games share the branch of their common beginning, whatever the case and blanks typed.
    void games_share_their_beginning() {
        TPlayTree tree;
        const int red = tree.Record(ReadTranscript(game_one));
        tree.Record(ReadTranscript(game_two));
        tree.Record(ReadTranscript(QString::fromUtf8("EL FARO\n> Norte\nUn sendero ancho.\n> coger red\nCoges la red.\n>")));
        QCOMPARE(commands(tree), QStringList({"norte", "  COGER red", "  este"}));
        QCOMPARE(tree.Node(tree.Path(red)[0]).answer, QString("Un sendero ancho."));  // the last answer seen
    }

    void text_round_trip_and_errors() {
        TPlayTree tree;
        tree.Record(ReadTranscript(game_one));
        const int east = tree.Record(ReadTranscript(game_two));
        tree.Accept(east);
        tree.SetLabel(east, "  la caseta ");
        const QString text = tree.ToText();
        QVERIFY(text.contains(QString::fromUtf8("> norte\n  | Un sendero.\n  > COGER red\n    | Coges la red.\n  > este\n    | Una caseta.\n"
                                                "    = Una caseta.\n    @ la caseta\n")));
        const std::optional<TPlayTree> back = TPlayTree::FromText(text, nullptr);
        QVERIFY(back);
        QCOMPARE(back->ToText(), text);
        QString error;
        QVERIFY(!TPlayTree::FromText("> uno\n    > muy adentro\n", &error));
        QCOMPARE(error, QString::fromUtf8("línea 2: la orden está más adentro que la anterior"));
        QVERIFY(!TPlayTree::FromText("> uno\nsuelto\n", &error));
        QCOMPARE(error, QString::fromUtf8("línea 2: se esperaba \"> \", \"| \", \"= \" o \"@ \""));
    }

    // An accepted answer that the game no longer gives is marked; pruning takes a branch away
    // and nothing else; the path to a node is a walkthrough of its commands and answers.
    void accept_prune_and_walkthrough() {
        TPlayTree tree;
        const int red = tree.Record(ReadTranscript(game_one));
        tree.Accept(red);
        tree.Record(ReadTranscript(QString(game_one).replace("Coges la red.", "No ves ninguna red.")));
        QVERIFY(tree.Changed(red));
        QCOMPARE(tree.Walkthrough(red), QString::fromUtf8("# Camino del árbol de partidas\n> norte\nUn sendero.\n> COGER red\n"
                                                          "Coges la red.\n"));
        tree.Record(ReadTranscript(game_two));
        tree.Prune(tree.Path(red)[1]);
        QCOMPARE(commands(tree), QStringList({"norte", "  este"}));
        tree.Prune(TPlayTree::Root);  // the root stays
        QCOMPARE(tree.Count(), 3);
    }

    // A replay marks a node whose answer is not the accepted one (each accepted line must still
    // show), or, with none accepted, not the one seen before; the earlier answer is kept in the
    // file until the node is accepted or the game says it again.
    void replayed_answers_mark_changes() {
        TPlayTree tree;
        const int red = tree.Record(ReadTranscript(game_one));
        const int north = tree.Path(red)[0];
        const int east = tree.RecordWalkthrough("> norte\n> este\ncaseta\n");
        tree.Replayed(east, "Una caseta de pescadores.");
        QVERIFY(!tree.Changed(east));
        tree.Replayed(east, "Una cabaña.");
        QVERIFY(tree.Changed(east));
        tree.Replayed(north, "Un  sendero.\n");
        QVERIFY(!tree.Changed(north));  // blanks aside, the same
        tree.Replayed(red, "No ves ninguna red.");
        tree.Replayed(red, "Tampoco.");
        QVERIFY(tree.Changed(red));
        QCOMPARE(tree.Node(red).before, QString("Coges la red."));  // the answer seen before the replays
        const std::optional<TPlayTree> back = TPlayTree::FromText(tree.ToText(), nullptr);
        QVERIFY(back && back->Changed(red) && back->ToText() == tree.ToText());
        QVERIFY(tree.ToText().contains("    ~ Coges la red.\n"));
        tree.Replayed(red, "Coges la red.");
        QVERIFY(!tree.Changed(red));
        QVERIFY(tree.Node(red).before.isEmpty());
        tree.Replayed(red, "Otra cosa.");
        tree.Accept(red);
        QVERIFY(!tree.Changed(red) && tree.Node(red).before.isEmpty());
    }

    // Every path to a leaf is replayed, accepted or not, each step checked by a line that always
    // fails so that brxtest shows its answer.
    void replay_scripts_cover_every_path() {
        TPlayTree tree;
        tree.Record(ReadTranscript(game_one));
        const int east = tree.Record(ReadTranscript(game_two));
        const QVector<TPlayTree::TReplayScript> scripts = tree.ReplayScripts();
        QCOMPARE(scripts.size(), 2);
        const QString check = TPlayTree::ReplayCheck;
        QCOMPARE(scripts[1].text, QString::fromUtf8("# Repetición del árbol de partidas\n") + check + "\n> norte\n" + check +
                                      "\n> este\n" + check + "\n");
        QCOMPARE(scripts[1].nodeOfLine, QVector<int>({0, 0, TPlayTree::Root, 1, 1, east, east}));
        QCOMPARE(TPlayTree().ReplayScripts().size(), 1);  // a tree of the opening alone replays it
    }

    void answer_diff() {
        QCOMPARE(AnswerDiff("Una caseta.\nHay un baúl.\nLa salida al oeste.", "Una caseta.\nLa salida  al oeste.\nHace frío."),
                 QString::fromUtf8("- Hay un baúl.\n+ Hace frío."));
        QCOMPARE(AnswerDiff("igual", " igual "), QString());
    }

    // A walkthrough is a path of the tree; its texts are what the answers are expected to show,
    // where the author accepted none yet.
    void walkthrough_as_a_path() {
        TPlayTree tree;
        const int red = tree.Record(ReadTranscript(game_one));
        tree.Accept(red);
        const int east = tree.RecordWalkthrough("# la caseta\n> NORTE\nsendero\n! nada\n> este\nUna caseta\nde pescadores\n");
        QCOMPARE(commands(tree), QStringList({"norte", "  COGER red", "  este"}));
        QCOMPARE(tree.Node(east).expected, QString("Una caseta\nde pescadores"));
        QCOMPARE(tree.Node(tree.Path(east)[0]).expected, QString("sendero"));
        QCOMPARE(tree.Node(red).expected, QString("Coges la red."));  // accepted by the author: kept
    }

    // The dock saves NAME.arbol after each change, leaves a file it cannot read as it is, and
    // never writes a walkthrough over an existing file.
    void dock_files() {
        TDockFixture f;
        QTemporaryDir& dir = f.dir;
        QStringList& reports = f.reports;
        QString& answer = f.answer = dir.filePath("juego.paseo");
        TPlayTreeDock& dock = f.dock;
        dock.Open();
        dock.Record(game_one);
        QFile tree(dir.filePath("juego.arbol"));
        QVERIFY(tree.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(tree.readAll()), dock.Tree().ToText());
        tree.close();
        QCOMPARE(dock.View()->topLevelItem(0)->child(0)->toolTip(0), QString("Un sendero."));
        dock.MakeWalkthrough(dock.Tree().Count() - 1);
        QVERIFY(QFile::exists(answer));
        dock.MakeWalkthrough(1);  // it exists now: not replaced
        QCOMPARE(reports, QStringList({QString::fromUtf8("Ya existe %1: no se sustituye; elija otro nombre.").arg(answer)}));
        QVERIFY(tree.open(QIODevice::WriteOnly));
        tree.write("esto no es un árbol\n");
        tree.close();
        dock.Open();
        dock.Record(game_two);
        QVERIFY(tree.open(QIODevice::ReadOnly));
        QCOMPARE(tree.readAll(), QByteArray("esto no es un árbol\n"));
        QVERIFY(reports.last().contains("no se puede leer"));
    }

    // Every edit of the author is undone and redone, its node found by the commands that lead to
    // it after a prune renumbered the nodes; a pruned branch comes back whole and in its place.
    void edits_undone_and_redone() {
        TPlayTree tree;
        TTreeHistory history;
        const int red = tree.Record(ReadTranscript(game_one));
        const int east = tree.Record(ReadTranscript(game_two));
        QStringList texts{tree.ToText()};
        const auto find = [&](const QString& command) { return tree.Find({"norte", command}); };
        QVERIFY(history.Accept(tree, red));
        texts << tree.ToText();
        QVERIFY(history.Label(tree, east, "  la  caseta "));
        texts << tree.ToText();
        QVERIFY(history.Prune(tree, red));
        texts << tree.ToText();
        QVERIFY(find("este") != east);  // renumbered
        QVERIFY(history.Accept(tree, find("este")));
        texts << tree.ToText();
        QVERIFY(history.Prune(tree, tree.Find({"norte"})));
        texts << tree.ToText();
        QCOMPARE(tree.Count(), 1);
        // Edits that change nothing are not kept.
        QVERIFY(!history.Prune(tree, TPlayTree::Root));
        QVERIFY(!history.Label(tree, TPlayTree::Root, ""));
        const QStringList names{"Aceptar la respuesta", "Etiquetar", "Podar la rama", "Aceptar la respuesta", "Podar la rama"};
        for (int e = names.size() - 1; e >= 0; --e) {
            QCOMPARE(history.UndoName(), names[e]);
            QVERIFY(history.Undo(tree));
            QCOMPARE(tree.ToText(), texts[e]);
            QCOMPARE(history.RedoName(), names[e]);
        }
        QVERIFY(!history.Undo(tree));
        QCOMPARE(history.UndoName(), QString());
        for (int e = 0; e < names.size(); ++e) {
            QVERIFY(history.Redo(tree));
            QCOMPARE(tree.ToText(), texts[e + 1]);
        }
        QVERIFY(!history.Redo(tree));
        history.Undo(tree);
        history.Undo(tree);
        QVERIFY(history.Label(tree, TPlayTree::Root, "inicio"));  // a new edit: the ones undone are gone
        QCOMPARE(history.RedoName(), QString());
        QCOMPARE(history.UndoName(), QString("Etiquetar"));
    }

    // Recording a game is no edit of the author's and keeps the history, unless it brings back
    // a node an edit pruned: undoing that prune would clash with the new node.
    void recording_keeps_the_history() {
        TPlayTree tree;
        TTreeHistory history;
        const int red = tree.Record(ReadTranscript(game_one));
        const int east = tree.Record(ReadTranscript(game_two));
        QVERIFY(history.Accept(tree, east));
        QVERIFY(history.Prune(tree, red));
        tree.Record(ReadTranscript(QString::fromUtf8("EL FARO\n> norte\nUn sendero.\n> sur\nLa playa.\n> este\nNo.\n>")));
        history.Recorded(tree);
        QVERIFY(history.Undo(tree));
        QCOMPARE(commands(tree), QStringList({"norte", "  este", "  sur", "    este", "  COGER red"}));
        QVERIFY(history.Undo(tree));
        QCOMPARE(tree.Node(tree.Find({"norte", "este"})).expected, QString());
        QVERIFY(history.Redo(tree));
        QVERIFY(history.Redo(tree));
        tree.Record(ReadTranscript(game_one));  // "coger red" again
        history.Recorded(tree);
        QCOMPARE(history.UndoName(), QString());
        QCOMPARE(history.RedoName(), QString());
    }

    // In the dock the popup names the edit an undo takes back, Ctrl+Z undoes and Ctrl+Shift+Z
    // and Ctrl+Y redo while the tree has the keyboard, and NAME.arbol follows every step.
    void dock_undo_and_redo() {
        TDockFixture f;
        f.dock.Open();
        f.dock.Record(game_one);
        f.dock.Record(game_two);
        const QString before = f.file();
        QMenu empty;
        f.dock.AddMenuItems(&empty, -1);
        QCOMPARE(empty.actions().size(), 2);
        QVERIFY(!item(empty, "&Deshacer")->isEnabled());
        QCOMPARE(item(empty, "&Deshacer")->text(), QString("&Deshacer"));
        f.answer = "la red";
        f.dock.Label(2);
        f.dock.Prune(2);
        const QString pruned = f.file();
        QCOMPARE(pruned, f.dock.Tree().ToText());
        QMenu menu;
        f.dock.AddMenuItems(&menu, 1);
        QCOMPARE(item(menu, "&Deshacer")->text(), QString::fromUtf8("&Deshacer «Podar la rama»"));
        QVERIFY(item(menu, "&Deshacer")->isEnabled());
        QVERIFY(!item(menu, "&Rehacer")->isEnabled());
        QSet<QChar> mnemonics;  // one letter an item
        for (const QAction* action : menu.actions())
            if (const qsizetype amp = action->text().indexOf('&'); amp >= 0) {
                QVERIFY2(!mnemonics.contains(action->text()[amp + 1].toLower()), qPrintable(action->text()));
                mnemonics << action->text()[amp + 1].toLower();
            }
        QCOMPARE(mnemonics.size(), 8);
        item(menu, "&Deshacer")->trigger();
        QVERIFY(f.file().contains("@ la red"));
        QTreeWidget* view = f.dock.View();
        QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f.file(), before);
        QTest::keyClick(view, Qt::Key_Y, Qt::ControlModifier);
        QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(f.file(), pruned);
        QMenu after;
        f.dock.AddMenuItems(&after, 1);
        QCOMPARE(item(after, "&Deshacer")->text(), QString::fromUtf8("&Deshacer «Podar la rama»"));
        QCOMPARE(item(after, "&Rehacer")->text(), QString("&Rehacer"));
        f.dock.Open();  // the document again: a history of its own
        QVERIFY(f.dock.Tree().ToText() == pruned);
        f.dock.Undo();
        QCOMPARE(f.file(), pruned);
        QVERIFY(f.reports.isEmpty());
    }

    // A changed answer opens beside the accepted one on a double click or from the popup; the
    // dialog's "Aceptar la nueva respuesta" accepts it as the popup's "Aceptar" does, undoably.
    void dock_shows_the_changes() {
        TDockFixture f;
        f.dock.Open();
        f.dock.Record(game_one);
        const int red = f.dock.Tree().Find({"norte", "coger red"});
        f.dock.Accept(red);
        f.dock.Record(QString(game_one).replace("Coges la red.", "No ves ninguna red."));
        QVERIFY(f.dock.Tree().Changed(red));
        const auto item_of = [&](int node) {
            for (QTreeWidgetItemIterator it(f.dock.View()); *it; ++it)
                if (TPlayTreeDock::NodeOf(*it) == node) return *it;
            return static_cast<QTreeWidgetItem*>(nullptr);
        };
        QMenu plain;
        f.dock.AddMenuItems(&plain, 1);
        QVERIFY(!item(plain, "Ver los &cambios...")->isEnabled());
        emit f.dock.View()->itemDoubleClicked(item_of(1), 0);
        QVERIFY(!f.dock.findChild<TfAnswerDiff*>());  // nothing changed there
        QMenu changed;
        f.dock.AddMenuItems(&changed, red);
        item(changed, "Ver los &cambios...")->trigger();
        TfAnswerDiff* shown = f.dock.findChild<TfAnswerDiff*>();
        QVERIFY(shown);
        shown->btnClose->click();
        QTRY_VERIFY(!f.dock.findChild<TfAnswerDiff*>());
        QVERIFY(f.dock.Tree().Changed(red));
        emit f.dock.View()->itemDoubleClicked(item_of(red), 0);
        TfAnswerDiff* dialog = f.dock.findChild<TfAnswerDiff*>();
        QVERIFY(dialog);
        QVERIFY(dialog->lblStep->text().contains("COGER red"));
        dialog->btnAccept->click();
        QVERIFY(!f.dock.Tree().Changed(red));
        QCOMPARE(f.dock.Tree().Node(red).expected, QString("No ves ninguna red."));
        QVERIFY(f.file().contains("= No ves ninguna red."));
        f.dock.Undo();
        QVERIFY(f.dock.Tree().Changed(red));
        QVERIFY(f.file().contains("= Coges la red."));
        // A game played while the dialog is open changes the answer again: what is accepted is
        // the answer the dialog showed, and the node stays marked for the newer one.
        emit f.dock.View()->itemDoubleClicked(item_of(red), 0);
        TfAnswerDiff* later = f.dock.findChild<TfAnswerDiff*>();
        QVERIFY(later);
        f.dock.Record(QString(game_one).replace("Coges la red.", "Otra respuesta."));
        later->btnAccept->click();
        QCOMPARE(f.dock.Tree().Node(red).expected, QString("No ves ninguna red."));
        QVERIFY(f.dock.Tree().Changed(red));
    }
};

QTEST_MAIN(TestPlayTree)
#include "test_play_tree.moc"
