// The árbol de partidas: every game played in "Jugar aquí" as a path of commands from the
// game's opening, the paths sharing the commands they begin with. Kept beside the game as
// NAME.arbol, a text that diffs well: one line a command, indented by its depth, and under it
// the game's answer, the accepted answer and the author's label.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

// One command and what the game answered it.
struct TTurn {
    QString command;
    QString answer;
};

// A transcript of the player: the opening, then each "> command" line and the text after it.
// The prompt waiting for the next command is no turn.
QVector<TTurn> ReadTranscript(const QString& transcript);

// The lines of two answers that differ: "- " a line only the accepted answer has, "+ " one only
// the new answer has, in the order of a line-by-line comparison (longest common subsequence).
QString AnswerDiff(const QString& accepted, const QString& now);

struct TTreeNode {
    QString command;   // empty for the root, the game's opening
    QString answer;    // the last answer seen
    QString expected;  // the accepted answer; empty while none is
    QString before;    // while none is accepted: the answer before a replay changed it
    QString label;
    int parent = -1;
    QVector<int> children;
};

class TPlayTree {
public:
    TPlayTree();

    // A game played: its turns join the tree, sharing the branch of a known beginning; returns
    // the node of its last turn.
    int Record(const QVector<TTurn>& turns);
    // A walkthrough (brxtest's "> command" lines and the texts each answer must show) as a path:
    // its texts become the expected answers of nodes that had none accepted.
    int RecordWalkthrough(const QString& walkthrough);
    const TTreeNode& Node(int n) const { return nodes_[n]; }
    int Count() const { return int(nodes_.size()); }
    static constexpr int Root = 0;

    // The node's answer becomes the expected one.
    void Accept(int node);
    void Expect(int node, const QString& answer);
    void SetLabel(int node, const QString& label);
    // Removes the node and everything under it; the root stays.
    void Prune(int node);
    // The commands from the root to the node.
    QVector<int> Path(int node) const;
    QStringList CommandsTo(int node) const;
    // The node those commands lead to; -1: none.
    int Find(const QStringList& commands) const;
    // The node and everything under it, the node first, parents and children numbered within.
    QVector<TTreeNode> Branch(int node) const;
    // Puts a branch back under a node, as its child at that place; returns the branch's node.
    int Graft(int parent, int place, const QVector<TTreeNode>& branch);
    // Whether the node's answer no longer shows each line of the accepted one (as brxtest
    // checks a walkthrough), or, where none is accepted, differs from the answer before a replay
    // changed it.
    bool Changed(int node) const;

    QString ToText() const;
    // Empty when the text is not a tree (with the line in *error).
    static std::optional<TPlayTree> FromText(const QString& text, QString* error);
    // The path to the node as a walkthrough for brxtest: each command and the lines its answer
    // must show (the accepted ones, else the last seen).
    QString Walkthrough(int node) const;

    // Replaying after a build: a walkthrough for each path to a leaf, every step with a check
    // that always fails, so that brxtest shows every answer; and the node of each of its lines.
    struct TReplayScript {
        QString text;
        QVector<int> nodeOfLine;  // index: 1-based line of the script
    };
    QVector<TReplayScript> ReplayScripts() const;
    // The text of the failing check in every step of a replay script.
    static const QString ReplayCheck;
    // What the game answered a node in a replay (its lines as brxtest shows them).
    void Replayed(int node, const QString& answer);

private:
    int child(int parent, const QString& command) const;
    int add(int parent, const QString& command);

    QVector<TTreeNode> nodes_;
};

// The author's edits of a tree, to undo and redo them. An edit names its node by the commands
// that lead to it, which stay as they are while games are recorded and nodes are renumbered.
class TTreeHistory {
public:
    // Each makes the edit on the tree and keeps it, dropping the edits undone; false when it
    // changes nothing (and then nothing is kept).
    bool Accept(TPlayTree& tree, int node);
    // That answer as the accepted one: the answer an author saw, which a replay may have changed since.
    bool Accept(TPlayTree& tree, int node, const QString& answer);
    bool Label(TPlayTree& tree, int node, const QString& label);
    bool Prune(TPlayTree& tree, int node);
    bool Undo(TPlayTree& tree);
    bool Redo(TPlayTree& tree);
    // The name of the edit an undo (a redo) would take back (make again); empty: none.
    QString UndoName() const;
    QString RedoName() const;
    // A game recorded that brings back a pruned node would clash with undoing that prune: the
    // history ends there.
    void Recorded(const TPlayTree& tree);
    void Clear();

private:
    enum TKind { Accepting, Labelling, Pruning };
    struct TEdit {
        TKind kind;
        QStringList node;        // the commands to the node edited, or pruned
        QString before, after;   // the accepted answer, or the label
        QVector<TTreeNode> branch;  // the branch pruned and its place among its siblings
        int place = 0;
    };
    bool keep(TPlayTree& tree, TEdit edit);
    void apply(TPlayTree& tree, TEdit& edit, bool forward);
    static QString name(const TEdit& edit);

    QVector<TEdit> edits_;
    int done_ = 0;  // the edits made; those after them were undone
};
