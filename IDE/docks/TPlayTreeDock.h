// The dock "Árbol de partidas": the tree of the games played in "Jugar aquí", each node a
// command with the game's answer on hover. Its popup menu accepts an answer, labels a node,
// prunes a branch, shows a changed answer beside the accepted one and makes a walkthrough of
// the path to a node. The author's edits are undone and redone in the dock, apart from the
// pages' own undo. The tree is saved after every change. While the tree is replayed a line
// above it shows how far the replay is, and it can be stopped there.
#pragma once

#include <QDockWidget>

#include <QSet>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include "PlayTree.h"

class QLabel;
class QMenu;
class QProcess;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class TPlayTreeDock : public QDockWidget {
    Q_OBJECT
public:
    // Asks a text of the author (a label); empty optional: cancelled.
    using TAskText = std::function<std::optional<QString>(const QString& label, const QString& value)>;
    // Writes a file; false with the reason.
    using TWrite = std::function<bool(const QString& path, const QByteArray& bytes, QString* reason)>;
    using TReport = std::function<void(const QString& message)>;
    // The build file of the open document with this suffix (".arbol", ".paseo"); empty: none.
    using TFileOf = std::function<QString(const QString& suffix)>;
    TPlayTreeDock(TAskText ask, TWrite write, TReport report, TFileOf fileOf, QWidget* parent = nullptr);
    ~TPlayTreeDock() override;

    // The tree of the open document, read from NAME.arbol (a new one when there is none); a
    // replay of the tree before is stopped.
    void Open();
    // The transcript of the game in "Jugar aquí" so far.
    void Record(const QString& transcript);
    void Accept(int node);
    void Label(int node);
    void Prune(int node);
    // The edits above, taken back and made again.
    void Undo();
    void Redo();
    // A changed answer beside the accepted one, in a dialog that may accept it.
    void ShowChanges(int node);
    void MakeWalkthrough(int node);
    // The popup's items for a node (-1: none, only undo and redo).
    void AddMenuItems(QMenu* menu, int node);
    // After a build: every path to a leaf played again in the new game by brxtest, several at
    // once; the answers that changed are marked. A replay under way is stopped first.
    void Replay(const QString& gameFile, const QString& tester);
    // Ends the replay under way, keeping what the paths played so far found.
    void StopReplay();
    bool Replaying() const { return !running_.isEmpty() || !queue_.isEmpty(); }
    // What the line above the tree says of the replay (empty before the first).
    QString ReplayText() const;

    const TPlayTree& Tree() const { return tree_; }
    QTreeWidget* View() const { return view_; }
    // The node of a row of the view.
    static int NodeOf(const QTreeWidgetItem* item);
    // The commands from the opening to a node.
    QStringList CommandsTo(int node) const;

signals:
    // "Jugar hasta aquí": the game played up to a node.
    void PlayTo(const QStringList& commands);

private:
    void show_tree();
    void save();
    void edit(const std::function<bool()>& make);
    void changed();
    void start_next();
    void end_runs();
    void show_progress();
    void finished();
    QString script_path(int script) const;
    void replayed(int script, const QString& output);
    void popup(const QPoint& at);
    bool eventFilter(QObject* watched, QEvent* event) override;

    TAskText ask_;
    TWrite write_;
    TReport report_;
    TFileOf file_of_;
    bool unreadable_ = false;  // the file is not a tree: it is left as the author has it
    // The replay: its scripts, the ones waiting and the brxtest runs under way.
    QString game_, tester_;
    QVector<TPlayTree::TReplayScript> scripts_;
    QVector<int> queue_;
    QList<QProcess*> running_;
    int paths_done_ = 0;
    QSet<int> replayed_;      // the nodes a path of this replay has answered already
    QString replay_problem_;  // what brxtest said when it could not play at all
    std::unique_ptr<QTemporaryDir> replay_dir_;
    QLabel* replay_text_;
    QProgressBar* replay_bar_;
    QPushButton* stop_;
    TPlayTree tree_;
    TTreeHistory history_;
    QTreeWidget* view_;
};
