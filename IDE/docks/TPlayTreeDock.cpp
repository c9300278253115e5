#include "TPlayTreeDock.h"

#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "UAnswerDiff.h"

namespace {

constexpr int node_role = Qt::UserRole;

QString u(const char* text) {
    return QString::fromUtf8(text);
}

// "1 camino", "3 caminos": the count and its noun, in the singular for one.
QString count_of(qsizetype count, const char* one, const char* many) {
    return QString::number(count) + ' ' + u(count == 1 ? one : many);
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
      report_(std::move(report)), file_of_(std::move(fileOf)), replay_text_(new QLabel),
      replay_bar_(new QProgressBar), stop_(new QPushButton(u("&Detener"))), view_(new QTreeWidget) {
    setObjectName("PlayTreeDock");
    view_->setObjectName("PlayTree");
    view_->setHeaderHidden(true);
    view_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view_, &QTreeWidget::customContextMenuRequested, this, &TPlayTreeDock::popup);
    connect(view_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (tree_.Changed(NodeOf(item))) ShowChanges(NodeOf(item));
    });
    view_->installEventFilter(this);
    replay_text_->setObjectName("PlayTreeReplayText");
    replay_text_->setWordWrap(true);
    replay_bar_->setObjectName("PlayTreeReplayBar");
    replay_bar_->setTextVisible(false);
    stop_->setObjectName("PlayTreeStop");
    stop_->setToolTip(u("Detener la reproducción del árbol"));
    connect(stop_, &QPushButton::clicked, this, &TPlayTreeDock::StopReplay);
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* progress = new QHBoxLayout;
    progress->addWidget(replay_bar_, 1);
    progress->addWidget(stop_);
    layout->addWidget(replay_text_);
    layout->addLayout(progress);
    layout->addWidget(view_, 1);
    setWidget(box);
    replay_text_->hide();
    replay_bar_->hide();
    stop_->hide();
}

TPlayTreeDock::~TPlayTreeDock() {
    end_runs();
}

int TPlayTreeDock::NodeOf(const QTreeWidgetItem* item) {
    return item ? item->data(0, node_role).toInt() : -1;
}

QStringList TPlayTreeDock::CommandsTo(int node) const {
    return tree_.CommandsTo(node);
}

void TPlayTreeDock::Open() {
    end_runs();  // its results belong to the tree before
    replay_text_->hide();
    show_progress();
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
    const bool accepted = !n.expected.isEmpty();
    auto* dialog = new TfAnswerDiff(n.command, accepted ? n.expected : n.before, n.answer, accepted, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The tree may change while the dialog is open: the node is found again by its commands, and
    // the answer accepted is the one the dialog showed.
    connect(dialog, &QDialog::accepted, this, [this, commands = tree_.CommandsTo(node), shown = n.answer] {
        if (const int at = tree_.Find(commands); at >= 0) edit([&] { return history_.Accept(tree_, at, shown); });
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

QString TPlayTreeDock::ReplayText() const {
    return replay_text_->text();
}

void TPlayTreeDock::Replay(const QString& gameFile, const QString& tester) {
    end_runs();
    game_ = gameFile;
    tester_ = tester;
    scripts_ = tree_.ReplayScripts();
    paths_done_ = 0;
    replayed_.clear();
    replay_problem_.clear();
    replay_dir_ = std::make_unique<QTemporaryDir>();
    for (int s = 0; s < scripts_.size(); ++s) {
        QFile file(script_path(s));
        if (file.open(QIODevice::WriteOnly) && file.write(scripts_[s].text.toUtf8()) >= 0) queue_.append(s);
    }
    if (queue_.isEmpty())
        return report_(u("No se pudo preparar la reproducción del árbol de partidas en %1.").arg(replay_dir_->path()));
    replay_text_->show();
    show_progress();
    // brxtest mostly waits for the game to answer: more runs than cores keep the cores busy.
    for (int i = 0; i < 4 * QThread::idealThreadCount() && !queue_.isEmpty(); ++i) start_next();
}

void TPlayTreeDock::StopReplay() {
    if (!Replaying()) return;
    end_runs();
    changed();
    replay_text_->setText(
        u("Reproducción del árbol detenida: %1 de %2.")
            .arg(paths_done_)
            .arg(count_of(scripts_.size(), "camino reproducido", "caminos reproducidos")));
}

// A run killed takes its game with it: glulxe loses its terminal and hangs up.
void TPlayTreeDock::end_runs() {
    queue_.clear();
    for (QProcess* run : running_) {
        run->disconnect(this);
        run->kill();
        run->waitForFinished(1000);
        delete run;
    }
    running_.clear();
    show_progress();
}

void TPlayTreeDock::show_progress() {
    const bool replaying = Replaying();
    replay_bar_->setVisible(replaying);
    stop_->setVisible(replaying);
    if (!replaying) return;
    replay_bar_->setRange(0, int(scripts_.size()));
    replay_bar_->setValue(paths_done_);
    replay_text_->setText(u("Reproduciendo el árbol: %1 de %2").arg(paths_done_).arg(count_of(scripts_.size(), "camino", "caminos")));
}

QString TPlayTreeDock::script_path(int script) const {
    return replay_dir_->filePath(QStringLiteral("camino%1.paseo").arg(script));
}

void TPlayTreeDock::start_next() {
    const int script = queue_.takeFirst();
    auto* run = new QProcess(this);
    run->setProcessChannelMode(QProcess::MergedChannels);
    running_.append(run);
    connect(run, &QProcess::finished, this, [this, run, script] {
        running_.removeAll(run);
        replayed(script, QString::fromUtf8(run->readAll()));
        run->deleteLater();
        ++paths_done_;
        if (!queue_.isEmpty()) start_next();
        else if (running_.isEmpty()) finished();
        show_progress();
    });
    connect(run, &QProcess::errorOccurred, this, [this, run](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart) return;
        running_.removeAll(run);
        run->deleteLater();
        end_runs();
        replay_text_->setText(u("No se pudo ejecutar %1 para reproducir el árbol de partidas.").arg(tester_));
        report_(replay_text_->text());
    });
    run->start(tester_, {game_, script_path(script)});
}

void TPlayTreeDock::finished() {
    changed();
    int marked = 0;
    for (int n = 0; n < tree_.Count(); ++n) marked += tree_.Changed(n);
    replay_text_->setText(replay_problem_.isEmpty()
                              ? u("Árbol reproducido: %1, %2.")
                                    .arg(count_of(scripts_.size(), "camino", "caminos"))
                                    .arg(count_of(marked, "respuesta cambiada", "respuestas cambiadas"))
                              : u("El árbol no se pudo reproducir: %1").arg(replay_problem_));
}

// brxtest names each step whose check failed (every step here), then shows what the game
// answered it; a step it could not play ends the path, and the steps from there get its reason.
void TPlayTreeDock::replayed(int script, const QString& output) {
    const TPlayTree::TReplayScript& s = scripts_[script];
    const QString prefix = script_path(script) + ':';
    const QString answered = u("falta \"%1\"").arg(TPlayTree::ReplayCheck);
    QHash<int, QString> got;  // node -> what the game said
    int at = -1, stopped_at = -1;
    QString reason;
    for (const QString& line : output.split('\n')) {
        if (line.startsWith(QLatin1String("  | "))) {
            if (at >= 0) got[at] += line.mid(4) + '\n';
        } else if (line.startsWith(prefix)) {
            const QString rest = line.mid(prefix.size());
            const int number = rest.section(':', 0, 0).toInt();
            at = number > 0 && number < s.nodeOfLine.size() ? s.nodeOfLine[number] : -1;
            if (at >= 0) got[at];
            if (at >= 0 && !line.endsWith(answered) && stopped_at < 0) {
                stopped_at = at;
                reason = rest.section(": ", 1, -1);
            }
        } else if (line.startsWith(QLatin1String("brxtest: ")) && replay_problem_.isEmpty()) {
            replay_problem_ = line.trimmed();
        }
    }
    bool unreached = false;
    for (int line = 2; line < s.nodeOfLine.size(); line += 2) {  // the check of the opening, then of each command
        const int n = s.nodeOfLine[line];
        if (replayed_.contains(n) || (!got.contains(n) && !unreached)) continue;
        QString said = got.value(n).trimmed();
        if (said.endsWith('>')) said = said.chopped(1).trimmed();  // the prompt for the next command
        if (unreached) said = u("(La reproducción no llegó a esta orden.)");
        else if (n == stopped_at) said += (said.isEmpty() ? "" : "\n") + u("(La reproducción se detuvo aquí: %1)").arg(reason);
        unreached = unreached || n == stopped_at;
        replayed_.insert(n);
        tree_.Replayed(n, said);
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
        // Without an accepted answer, the change is from the answer seen before the replay.
        const bool accepted = !node.expected.isEmpty();
        const QString& was = accepted ? node.expected : node.before;
        const QString was_named = accepted ? u("Aceptada") : u("Antes (no hay respuesta aceptada)");
        item->setToolTip(0, tree_.Changed(n) ? u("Ahora:\n%1\n\n%2:\n%3\n\nCambios:\n%4")
                                                   .arg(node.answer, was_named, was, AnswerDiff(was, node.answer))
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
