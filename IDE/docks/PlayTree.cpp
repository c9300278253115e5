#include "PlayTree.h"

#include "LineDiff.h"

#include <algorithm>
#include <functional>

namespace {

const QString heading = QString::fromUtf8("# Árbol de partidas de Brelandix: cada línea \"> orden\" es un paso, su sangría su "
                                          "profundidad; \"|\" la respuesta, \"=\" la aceptada, \"~\" la de antes de cambiar, "
                                          "\"@\" la etiqueta.");

QString same_command(const QString& command) {
    return command.simplified().toLower();
}

QStringList text_lines(const QString& text) {
    QStringList lines = text.split('\n');
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty()) lines.removeLast();
    while (!lines.isEmpty() && lines.first().trimmed().isEmpty()) lines.removeFirst();
    return lines;
}

bool same_answer(const QString& a, const QString& b) {
    return a.simplified() == b.simplified();
}

// brxtest's check: each line, blanks collapsed, somewhere in the whole answer.
bool shows(const QString& answer, const QStringList& lines) {
    const QString text = answer.simplified();
    return std::all_of(lines.begin(), lines.end(), [&](const QString& l) { return text.contains(l.simplified()); });
}

int depth_of(const QString& line) {
    int spaces = 0;
    while (spaces < line.size() && line[spaces] == ' ') ++spaces;
    return spaces / 2;
}

}  // namespace

QVector<TTurn> ReadTranscript(const QString& transcript) {
    QVector<TTurn> turns{{QString(), QString()}};  // the opening
    for (const QString& line : transcript.split('\n')) {
        if (line.startsWith('>')) {
            turns.append({line.mid(1).trimmed(), QString()});
            continue;
        }
        QString& answer = turns.last().answer;
        answer += (answer.isEmpty() ? QString() : QString("\n")) + line;
    }
    if (turns.size() > 1 && turns.last().command.isEmpty()) turns.removeLast();  // the prompt
    for (TTurn& turn : turns) turn.answer = text_lines(turn.answer).join('\n');
    return turns;
}

QString AnswerDiff(const QString& accepted, const QString& now) {
    const QStringList a = text_lines(accepted), b = text_lines(now);
    QStringList diff;
    for (const TDiffRow& row : DiffLines(a, b)) {
        if (row.left >= 0 && row.kind != TDiffRow::Same) diff << "- " + a[row.left];
        if (row.right >= 0 && row.kind != TDiffRow::Same) diff << "+ " + b[row.right];
    }
    return diff.join('\n');
}

TPlayTree::TPlayTree() : nodes_{TTreeNode{}} {}

int TPlayTree::child(int parent, const QString& command) const {
    for (int c : nodes_[parent].children)
        if (same_command(nodes_[c].command) == same_command(command)) return c;
    return -1;
}

int TPlayTree::add(int parent, const QString& command) {
    TTreeNode node;
    node.command = command.simplified();
    node.parent = parent;
    nodes_.append(node);
    const int n = int(nodes_.size()) - 1;
    nodes_[parent].children.append(n);
    return n;
}

int TPlayTree::Record(const QVector<TTurn>& turns) {
    int at = Root;
    for (int i = 0; i < turns.size(); ++i) {
        if (i > 0) {
            const int known = child(at, turns[i].command);
            at = known >= 0 ? known : add(at, turns[i].command);
        }
        nodes_[at].answer = turns[i].answer;
    }
    return at;
}

int TPlayTree::RecordWalkthrough(const QString& walkthrough) {
    int at = Root;
    QString checks;
    const auto close = [&] {
        if (at != Root && nodes_[at].expected.isEmpty()) nodes_[at].expected = text_lines(checks).join('\n');
        checks.clear();
    };
    for (const QString& raw : walkthrough.split('\n')) {
        const QString line = raw.trimmed();
        if (line.startsWith('>')) {
            close();
            const QString command = line.mid(1).trimmed();
            const int known = child(at, command);
            at = known >= 0 ? known : add(at, command);
        } else if (!line.isEmpty() && !line.startsWith('#') && !line.startsWith('!') && at != Root) {
            checks += line + '\n';
        }
    }
    close();
    return at;
}

void TPlayTree::Accept(int node) {
    Expect(node, nodes_[node].answer);
    nodes_[node].before.clear();
}

void TPlayTree::Expect(int node, const QString& answer) {
    nodes_[node].expected = answer;
}

void TPlayTree::SetLabel(int node, const QString& label) {
    nodes_[node].label = label.simplified();
}

// The nodes after it keep their order; the numbers of the others change, so the tree is
// rebuilt from its text.
void TPlayTree::Prune(int node) {
    if (node == Root) return;
    TTreeNode& parent = nodes_[nodes_[node].parent];
    parent.children.removeAll(node);
    *this = *FromText(ToText(), nullptr);
}

QVector<int> TPlayTree::Path(int node) const {
    QVector<int> path;
    for (int n = node; n > Root; n = nodes_[n].parent) path.prepend(n);
    return path;
}

QStringList TPlayTree::CommandsTo(int node) const {
    QStringList commands;
    for (int n : Path(node)) commands << nodes_[n].command;
    return commands;
}

int TPlayTree::Find(const QStringList& commands) const {
    int at = Root;
    for (const QString& command : commands)
        if ((at = child(at, command)) < 0) break;
    return at;
}

QVector<TTreeNode> TPlayTree::Branch(int node) const {
    QVector<TTreeNode> branch;
    const std::function<int(int, int)> copy = [&](int n, int parent) {
        const int at = int(branch.size());
        branch.append(nodes_[n]);
        branch[at].parent = parent;
        branch[at].children.clear();
        for (int c : nodes_[n].children) {
            const int child = copy(c, at);
            branch[at].children.append(child);
        }
        return at;
    };
    copy(node, -1);
    return branch;
}

int TPlayTree::Graft(int parent, int place, const QVector<TTreeNode>& branch) {
    const int first = int(nodes_.size());
    for (TTreeNode node : branch) {
        node.parent = node.parent < 0 ? parent : first + node.parent;
        for (int& c : node.children) c += first;
        nodes_.append(node);
    }
    QVector<int>& siblings = nodes_[parent].children;
    siblings.insert(std::clamp(place, 0, int(siblings.size())), first);
    return first;
}

bool TPlayTree::Changed(int node) const {
    const TTreeNode& n = nodes_[node];
    if (!n.expected.isEmpty()) return !shows(n.answer, text_lines(n.expected));
    return !n.before.isEmpty() && !same_answer(n.before, n.answer);
}

QString TPlayTree::ToText() const {
    QStringList lines{heading};
    const std::function<void(int, int)> write = [&](int n, int depth) {
        const QString indent(2 * depth, ' ');
        const TTreeNode& node = nodes_[n];
        if (n != Root) lines << indent + "> " + node.command;
        for (const QString& l : text_lines(node.answer)) lines << indent + "  | " + l;
        for (const QString& l : text_lines(node.expected)) lines << indent + "  = " + l;
        for (const QString& l : text_lines(node.before)) lines << indent + "  ~ " + l;
        if (!node.label.isEmpty()) lines << indent + "  @ " + node.label;
        for (int c : node.children) write(c, n == Root ? 0 : depth + 1);
    };
    write(Root, 0);
    return lines.join('\n') + '\n';
}

std::optional<TPlayTree> TPlayTree::FromText(const QString& text, QString* error) {
    TPlayTree tree;
    QVector<int> open{Root};  // the node open at each depth, the root below depth 0
    const QStringList lines = text.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        const QString body = line.trimmed();
        if (body.isEmpty() || line.startsWith('#')) continue;
        const int depth = depth_of(line);
        if (body.startsWith("> ") || body == ">") {
            if (depth + 1 > open.size()) {
                if (error) *error = QString::fromUtf8("línea %1: la orden está más adentro que la anterior").arg(i + 1);
                return std::nullopt;
            }
            open.resize(depth + 1);
            open.append(tree.add(open[depth], body.mid(1).trimmed()));
            continue;
        }
        TTreeNode& node = tree.nodes_[open.last()];
        const QString rest = body.mid(2);
        QString* field = body.startsWith("| ") || body == "|" ? &node.answer
                         : body.startsWith("= ") || body == "=" ? &node.expected
                         : body.startsWith("~ ") || body == "~" ? &node.before
                         : body.startsWith("@ ") ? &node.label : nullptr;
        if (!field) {
            if (error) *error = QString::fromUtf8("línea %1: se esperaba \"> \", \"| \", \"= \" o \"@ \"").arg(i + 1);
            return std::nullopt;
        }
        *field += (field->isEmpty() || field == &node.label ? QString() : QString("\n")) + rest;
    }
    return tree;
}

const QString TPlayTree::ReplayCheck = QString::fromUtf8("\u27E6respuesta para el árbol de partidas\u27E7");

// The root alone is a path too: its opening is replayed.
QVector<TPlayTree::TReplayScript> TPlayTree::ReplayScripts() const {
    QVector<TReplayScript> scripts;
    for (int leaf = Root; leaf < Count(); ++leaf) {
        if (!nodes_[leaf].children.isEmpty()) continue;
        TReplayScript script{QString::fromUtf8("# Repetición del árbol de partidas\n") + ReplayCheck + '\n', {0, 0, Root}};
        for (int n : Path(leaf)) {
            script.text += "> " + nodes_[n].command + '\n' + ReplayCheck + '\n';
            script.nodeOfLine << n << n;
        }
        scripts.append(script);
    }
    return scripts;
}

// The answer the author saw last stays as the one to compare with until an answer is accepted
// or the game says it again.
void TPlayTree::Replayed(int node, const QString& answer) {
    TTreeNode& n = nodes_[node];
    if (same_answer(answer, n.answer)) return;
    if (n.expected.isEmpty() && n.before.isEmpty()) n.before = n.answer;
    else if (same_answer(answer, n.before)) n.before.clear();
    n.answer = answer;
}

QString TPlayTree::Walkthrough(int node) const {
    QStringList lines{QString::fromUtf8("# Camino del árbol de partidas")};
    for (int n : Path(node)) {
        lines << "> " + nodes_[n].command;
        const QString& answer = nodes_[n].expected.isEmpty() ? nodes_[n].answer : nodes_[n].expected;
        for (const QString& l : text_lines(answer))
            if (!l.trimmed().isEmpty() && !l.startsWith('>') && !l.startsWith('!') && !l.startsWith('#')) lines << l.trimmed();
    }
    return lines.join('\n') + '\n';
}

bool TTreeHistory::Accept(TPlayTree& tree, int node) {
    return Accept(tree, node, tree.Node(node).answer);
}

bool TTreeHistory::Accept(TPlayTree& tree, int node, const QString& answer) {
    return keep(tree, {Accepting, tree.CommandsTo(node), tree.Node(node).expected, answer, {}, 0});
}

bool TTreeHistory::Label(TPlayTree& tree, int node, const QString& label) {
    return keep(tree, {Labelling, tree.CommandsTo(node), tree.Node(node).label, label.simplified(), {}, 0});
}

bool TTreeHistory::Prune(TPlayTree& tree, int node) {
    return node != TPlayTree::Root && keep(tree, {Pruning, tree.CommandsTo(node), {}, {}, {}, 0});
}

bool TTreeHistory::keep(TPlayTree& tree, TEdit edit) {
    if (edit.kind != Pruning && edit.before == edit.after) return false;
    apply(tree, edit, true);
    edits_.resize(done_);
    edits_.append(edit);
    ++done_;
    return true;
}

// A prune takes its branch as it is when made, games recorded under it since included, and
// an undo puts back just that.
void TTreeHistory::apply(TPlayTree& tree, TEdit& edit, bool forward) {
    if (edit.kind == Pruning && forward) {
        const int node = tree.Find(edit.node);
        edit.branch = tree.Branch(node);
        edit.place = int(tree.Node(tree.Node(node).parent).children.indexOf(node));
        tree.Prune(node);
        return;
    }
    if (edit.kind == Pruning) {
        tree.Graft(tree.Find(edit.node.mid(0, edit.node.size() - 1)), edit.place, edit.branch);
        edit.branch.clear();
        return;
    }
    const int node = tree.Find(edit.node);
    const QString& value = forward ? edit.after : edit.before;
    if (edit.kind == Accepting) tree.Expect(node, value);
    else tree.SetLabel(node, value);
}

bool TTreeHistory::Undo(TPlayTree& tree) {
    if (done_ == 0) return false;
    apply(tree, edits_[--done_], false);
    return true;
}

bool TTreeHistory::Redo(TPlayTree& tree) {
    if (done_ == edits_.size()) return false;
    apply(tree, edits_[done_++], true);
    return true;
}

QString TTreeHistory::name(const TEdit& edit) {
    static const char* const names[] = {"Aceptar la respuesta", "Etiquetar", "Podar la rama"};
    return QString::fromUtf8(names[edit.kind]);
}

QString TTreeHistory::UndoName() const {
    return done_ > 0 ? name(edits_[done_ - 1]) : QString();
}

QString TTreeHistory::RedoName() const {
    return done_ < edits_.size() ? name(edits_[done_]) : QString();
}

void TTreeHistory::Recorded(const TPlayTree& tree) {
    for (int e = 0; e < done_; ++e)
        if (edits_[e].kind == Pruning && tree.Find(edits_[e].node) >= 0) return Clear();
}

void TTreeHistory::Clear() {
    edits_.clear();
    done_ = 0;
}
