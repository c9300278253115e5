#include "TPlayTreeDock.h"

#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QTreeWidget>

#include "UAnswerDiff.h"

namespace {

constexpr int node_role = Qt::UserRole;

QString u(const char* text) {
    return QString::fromUtf8(text);
}

// Ctrl+Z undoes, Ctrl+Shift+Z and Ctrl+Y redo; 0: another key.
int undo_key(const QKeyEvent* key) {
    const Qt::KeyboardModifiers mods = key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    if (mods == Qt::ControlModifier && key->key() == Qt::Key_Z) return -1;
    const bool redo = (mods == (Qt::ControlModifier | Qt::ShiftModifier) && key->key() == Qt::Key_Z) ||
                      (mods == Qt::ControlModifier && key->key() == Qt::Key_Y);
    return redo ? 1 : 0;
}

}  // namespace

TPlayTreeDock::TPlayTreeDock(TAskText ask, TWrite write, TReport report, TFileOf fileOf, QWidget* parent)
    : QDockWidget(u("Árbol de partidas"), parent), ask_(std::move(ask)), write_(std::move(write)),
      report_(std::move(report)), file_of_(std::move(fileOf)), view_(new QTreeWidget(this)) {
    setObjectName("PlayTreeDock");
    view_->setObjectName("PlayTree");
    view_->setHeaderHidden(true);
    view_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view_, &QTreeWidget::customContextMenuRequested, this, &TPlayTreeDock::popup);
    connect(view_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (tree_.Changed(NodeOf(item))) ShowChanges(NodeOf(item));
    });
    view_->installEventFilter(this);
    setWidget(view_);
}

int TPlayTreeDock::NodeOf(const QTreeWidgetItem* item) {
    return item ? item->data(0, node_role).toInt() : -1;
}

QStringList TPlayTreeDock::CommandsTo(int node) const {
    return tree_.CommandsTo(node);
}

void TPlayTreeDock::Open() {
    const QString treePath = file_of_(".arbol");
    tree_ = TPlayTree();
    history_.Clear();
    unreadable_ = false;
    QFile file(treePath);
    if (!treePath.isEmpty() && file.open(QIODevice::ReadOnly)) {
        QString error;
        if (auto read = TPlayTree::FromText(QString::fromUtf8(file.readAll()), &error)) tree_ = *read;
        else {
            unreadable_ = true;
            report_(u("El árbol de partidas %1 no se puede leer (%2). No se guardará en él hasta que se arregle o se "
                      "borre.").arg(treePath, error));
        }
    }
    // The walkthrough of the game is a path of the tree too.
    QFile walkthrough(file_of_(".paseo"));
    if (!walkthrough.fileName().isEmpty() && walkthrough.open(QIODevice::ReadOnly))
        tree_.RecordWalkthrough(QString::fromUtf8(walkthrough.readAll()));
    show_tree();
}

void TPlayTreeDock::Record(const QString& transcript) {
    const QString before = tree_.ToText();
    tree_.Record(ReadTranscript(transcript));
    if (tree_.ToText() == before) return;
    history_.Recorded(tree_);
    changed();
}

void TPlayTreeDock::Accept(int node) {
    edit([&] { return history_.Accept(tree_, node); });
}

void TPlayTreeDock::Label(int node) {
    const std::optional<QString> label = ask_(u("Etiqueta del paso:"), tree_.Node(node).label);
    if (label) edit([&] { return history_.Label(tree_, node, *label); });
}

void TPlayTreeDock::Prune(int node) {
    edit([&] { return history_.Prune(tree_, node); });
}

void TPlayTreeDock::Undo() {
    edit([&] { return history_.Undo(tree_); });
}

void TPlayTreeDock::Redo() {
    edit([&] { return history_.Redo(tree_); });
}

void TPlayTreeDock::ShowChanges(int node) {
    const TTreeNode& n = tree_.Node(node);
    auto* dialog = new TfAnswerDiff(n.command, n.expected, n.answer, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The tree may change while the dialog is open: the node is found again by its commands.
    connect(dialog, &QDialog::accepted, this, [this, commands = tree_.CommandsTo(node)] {
        if (const int at = tree_.Find(commands); at >= 0) Accept(at);
    });
    dialog->open();
}

// An edit that takes or adds nodes numbers them anew: a replay under way, which names its nodes
// by number, starts again on the tree as it is now.
void TPlayTreeDock::edit(const std::function<bool()>& make) {
    const int count = tree_.Count();
    if (!make()) return;
    if (tree_.Count() != count && Replaying()) Replay(game_, tester_);
    changed();
}

void TPlayTreeDock::changed() {
    show_tree();
    save();
}

// The author names the file; one that exists is never replaced.
void TPlayTreeDock::MakeWalkthrough(int node) {
    const std::optional<QString> path = ask_(u("Fichero de la solución:"), file_of_(".paseo"));
    if (!path || path->isEmpty()) return;
    if (QFile::exists(*path)) return report_(u("Ya existe %1: no se sustituye; elija otro nombre.").arg(*path));
    QString reason;
    if (!write_(*path, tree_.Walkthrough(node).toUtf8(), &reason))
        report_(u("No se pudo escribir la solución %1: %2").arg(*path, reason));
}

void TPlayTreeDock::Replay(const QString& gameFile, const QString& tester) {
    for (QProcess* run : running_) {
        run->disconnect(this);
        run->kill();
        run->waitForFinished(1000);
        delete run;
    }
    running_.clear();
    game_ = gameFile;
    tester_ = tester;
    scripts_ = tree_.ReplayScripts();
    queue_.clear();
    if (scripts_.isEmpty()) return;  // nothing accepted yet
    replay_dir_ = std::make_unique<QTemporaryDir>();
    for (int s = 0; s < scripts_.size(); ++s) {
        QFile file(replay_dir_->filePath(QStringLiteral("camino%1.paseo").arg(s)));
        if (file.open(QIODevice::WriteOnly) && file.write(scripts_[s].text.toUtf8()) >= 0) queue_.append(s);
    }
    // brxtest mostly waits for the game to answer: more runs than cores keep the cores busy.
    for (int i = 0; i < 4 * QThread::idealThreadCount(); ++i) start_next();
}

void TPlayTreeDock::start_next() {
    if (queue_.isEmpty()) {
        if (running_.isEmpty()) changed();
        return;
    }
    const int script = queue_.takeFirst();
    auto* run = new QProcess(this);
    run->setProcessChannelMode(QProcess::MergedChannels);
    running_.append(run);
    connect(run, &QProcess::finished, this, [this, run, script] {
        running_.removeAll(run);
        replayed(script, QString::fromUtf8(run->readAll()));
        run->deleteLater();
        start_next();
    });
    connect(run, &QProcess::errorOccurred, this, [this, run](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart) return;
        running_.removeAll(run);
        run->deleteLater();
        queue_.clear();
        report_(u("No se pudo ejecutar %1 para repetir el árbol de partidas.").arg(tester_));
    });
    run->start(tester_, {game_, replay_dir_->filePath(QStringLiteral("camino%1.paseo").arg(script))});
}

// brxtest names each failing line of the script, then shows what the game answered that step.
void TPlayTreeDock::replayed(int script, const QString& output) {
    static const QRegularExpression failure(QStringLiteral("^(.*):(\\d+): (.*)$"));
    const TPlayTree::TReplayScript& s = scripts_[script];
    const QString path = replay_dir_->filePath(QStringLiteral("camino%1.paseo").arg(script));
    QHash<int, QString> got;  // node -> what the game said
    QList<int> step;          // the failing nodes whose answer comes next
    bool in_answer = false;
    for (const QString& line : output.split('\n')) {
        const QRegularExpressionMatch m = failure.match(line);
        if (line.startsWith(QLatin1String("  | "))) {
            in_answer = true;
            for (int n : step) got[n] += line.mid(4) + '\n';
        } else if (m.hasMatch() && m.captured(1) == path) {
            if (in_answer) step.clear();
            in_answer = false;
            const int at = m.captured(2).toInt();
            if (at > 0 && at < s.nodeOfLine.size() && !step.contains(s.nodeOfLine[at])) step.append(s.nodeOfLine[at]);
            if (at > 0 && at < s.nodeOfLine.size()) got[s.nodeOfLine[at]];
        }
    }
    for (int n : s.nodeOfLine) {
        if (tree_.Node(n).expected.isEmpty()) continue;
        QString said = got.value(n).trimmed();
        if (said.endsWith('>')) said = said.chopped(1).trimmed();  // the prompt for the next command
        tree_.Replayed(n, got.contains(n) ? said : tree_.Node(n).expected);
    }
}

// Each node shows its command, its label, and "≠" when its answer is not the accepted one.
void TPlayTreeDock::show_tree() {
    view_->clear();
    QVector<QTreeWidgetItem*> items(tree_.Count(), nullptr);
    for (int n = 0; n < tree_.Count(); ++n) {
        const TTreeNode& node = tree_.Node(n);
        QString text = n == TPlayTree::Root ? u("Comienzo") : node.command;
        if (!node.label.isEmpty()) text += "  [" + node.label + "]";
        if (tree_.Changed(n)) text = u("≠ ") + text;
        else if (!node.expected.isEmpty()) text = u("✓ ") + text;
        auto* item = node.parent < 0 ? new QTreeWidgetItem(view_, {text}) : new QTreeWidgetItem(items[node.parent], {text});
        item->setData(0, node_role, n);
        item->setToolTip(0, tree_.Changed(n) ? u("Ahora:\n%1\n\nAceptada:\n%2\n\nCambios:\n%3")
                                                   .arg(node.answer, node.expected, AnswerDiff(node.expected, node.answer))
                                             : node.answer);
        items[n] = item;
    }
    view_->expandAll();
}

void TPlayTreeDock::save() {
    const QString path = file_of_(".arbol");
    QString reason;
    if (!path.isEmpty() && !unreadable_ && !write_(path, tree_.ToText().toUtf8(), &reason))
        report_(u("No se pudo guardar el árbol de partidas %1: %2").arg(path, reason));
}

void TPlayTreeDock::popup(const QPoint& at) {
    QMenu menu(this);
    AddMenuItems(&menu, NodeOf(view_->itemAt(at)));
    menu.exec(view_->viewport()->mapToGlobal(at));
}

void TPlayTreeDock::AddMenuItems(QMenu* menu, int node) {
    if (node >= 0) {
        menu->addAction(u("&Aceptar la respuesta"), this, [this, node] { Accept(node); });
        menu->addAction(u("&Etiquetar..."), this, [this, node] { Label(node); });
        menu->addAction(u("&Jugar hasta aquí"), this, [this, node] { emit PlayTo(CommandsTo(node)); });
        menu->addAction(u("Hacer la &solución hasta aquí"), this, [this, node] { MakeWalkthrough(node); });
        if (node != TPlayTree::Root) menu->addAction(u("&Podar la rama"), this, [this, node] { Prune(node); });
        QAction* changes = menu->addAction(u("Ver los &cambios..."), this, [this, node] { ShowChanges(node); });
        changes->setEnabled(tree_.Changed(node));
        menu->addSeparator();
    }
    const auto add_step = [&](const char* verb, const QString& name, QKeySequence keys, void (TPlayTreeDock::*step)()) {
        QAction* action = menu->addAction(name.isEmpty() ? u(verb) : u("%1 «%2»").arg(u(verb), name), this, step);
        action->setShortcut(keys);
        action->setShortcutVisibleInContextMenu(true);
        action->setEnabled(!name.isEmpty());
    };
    add_step("&Deshacer", history_.UndoName(), QKeySequence(QStringLiteral("Ctrl+Z")), &TPlayTreeDock::Undo);
    add_step("&Rehacer", history_.RedoName(), QKeySequence(QStringLiteral("Ctrl+Shift+Z")), &TPlayTreeDock::Redo);
}

// The tree's own undo keys, taken from the window's (the pages' undo) while the tree has the
// keyboard.
bool TPlayTreeDock::eventFilter(QObject* watched, QEvent* event) {
    if (watched != view_ || (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress))
        return QDockWidget::eventFilter(watched, event);
    const int step = undo_key(static_cast<QKeyEvent*>(event));
    if (step == 0) return QDockWidget::eventFilter(watched, event);
    event->accept();
    if (event->type() == QEvent::KeyPress) step < 0 ? Undo() : Redo();
    return true;
}
