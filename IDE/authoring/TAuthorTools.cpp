#include "TAuthorTools.h"

#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QTabWidget>
#include <Qsci/qsciscintilla.h>

#include "CondactCatalog.h"
#include "EditorLine.h"
#include "TCompleter.h"
#include "TIndexDock.h"
#include "TMapWindow.h"
#include "TPlayTreeDock.h"
#include "UFiles.h"
#include "SpellRules.h"
#include "TSpellUnderliner.h"
#include "TSpeller.h"
#include "UDocumentPages.h"
#include "UPages.h"
#include "UPrompts.h"
#ifdef BRX_WITH_PLAY
#include "TPlayDock.h"
#endif

namespace {

QString map_file(QWidget* parent, const QString& format) {
    TFileDialogRequest request;
    request.save = true;
    request.title = QString::fromUtf8("Exportar el mapa");
    request.filter = QStringLiteral("%1 (*.%2)|*.%2").arg(format.toUpper(), format);
    request.defaultSuffix = format;
    request.fileName = QStringLiteral("mapa.") + format;
    return ChooseFile(parent, request);
}

}  // namespace

TAuthorTools::TAuthorTools(QMainWindow* window, QTabWidget* tabs, TDocumentPages* pages, const QString& settingsPath,
                           const QString& programDir, THooks hooks)
    : QObject(window), window_(window), tabs_(tabs), pages_(pages), hooks_(std::move(hooks)),
      speller_(std::make_unique<TSpeller>(TSpeller::DefaultDictionary(), WordListBeside(settingsPath))) {
    index_dock_ = new TIndexDock([this] { return SourcePages(); }, TCondactCatalog::BuiltIn(), window);
    window->addDockWidget(Qt::LeftDockWidgetArea, index_dock_);
    index_dock_->hide();
    connect(index_dock_, &TIndexDock::Go, this, &TAuthorTools::GoTo);
    map_window_ = new TMapWindow([window](const QString& format) { return map_file(window, format); },
                               [window](const QString& message) { ShowError(window, message); }, window);
    connect(map_window_, &TMapWindow::Go, this, &TAuthorTools::GoTo);
    map_dock_ = new QDockWidget(QStringLiteral("Mapa"), window);
    map_dock_->setObjectName("map_dock_");
    map_dock_->setWidget(map_window_);
    window->addDockWidget(Qt::RightDockWidgetArea, map_dock_);
    map_dock_->hide();
    vocabulary_timer_.setSingleShot(true);
    vocabulary_timer_.setInterval(TIndexDock::DelayMs);
    connect(&vocabulary_timer_, &QTimer::timeout, this, [this] {
        read_vocabulary();
        underline_all();
    });
    map_timer_.setSingleShot(true);
    map_timer_.setInterval(TIndexDock::DelayMs);
    connect(&map_timer_, &QTimer::timeout, this, [this] {
        if (map_window_->isVisible()) map_window_->ShowMap(ReadMap(SourcePages(), index_dock_->Current()));
    });
    tree_dock_ = new TPlayTreeDock(
        [window](const QString& label, const QString& value) { return AskText(window, QString::fromUtf8("Árbol de partidas"), label, value); },
        [](const QString& path, const QByteArray& bytes, QString* reason) {
            return ReplaceFileBytes(path, bytes, reason, real_file_system_calls());
        },
        [window](const QString& message) { ShowError(window, message); },
        [this](const QString& suffix) { return hooks_.BuildFile ? hooks_.BuildFile(suffix) : QString(); }, window);
    window->addDockWidget(Qt::LeftDockWidgetArea, tree_dock_);
    tree_dock_->hide();
    make_play_dock(programDir);
    spelling_action_ = new QAction(QString::fromUtf8("Revisar &ortografía"), this);
    spelling_action_->setObjectName("MSpelling");
    spelling_action_->setCheckable(true);
    spelling_action_->setChecked(true);
    spelling_action_->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+O")));
    connect(spelling_action_, &QAction::toggled, this, &TAuthorTools::underline_all);
    connect(tabs, &QTabWidget::currentChanged, this, [this] {
        if (auto* editor = qobject_cast<QsciScintilla*>(tabs_->currentWidget()))
            if (auto* underliner = editor->findChild<TSpellUnderliner*>()) underliner->Schedule();
    });
}

TAuthorTools::~TAuthorTools() = default;

void TAuthorTools::AddMenuItems(QMenu* tools, QMenu* run) {
    QAction* index = index_dock_->toggleViewAction();
    index->setObjectName("MIndex");
    index->setText(QString::fromUtf8("Í&ndice"));
    index->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+I")));
    tools->addSeparator();
    tools->addAction(index);
    QAction* map = tools->addAction(QStringLiteral("&Mapa"), this, &TAuthorTools::ShowMap);
    map->setObjectName("MMap");
    map->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+M")));
    QAction* tree = tools->addAction(QString::fromUtf8("Á&rbol de partidas"), this, [this] {
        tree_dock_->show();
        tree_dock_->raise();
    });
    tree->setObjectName("MPlayTree");
    tree->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+A")));
    tools->addAction(spelling_action_);
    if (!play_dock_) return;
    run->addSeparator();
    QAction* play = run->addAction(QString::fromUtf8("&Jugar aquí"), this, &TAuthorTools::PlayHere);
    play->setObjectName("MPlayHere");
    play->setShortcut(QKeySequence(QStringLiteral("Shift+F5")));
}

void TAuthorTools::EditorMade(QsciScintilla* editor, TColouringKind kind) {
    if (kind == TColouringKind::Code) new TCompleter(editor, TCondactCatalog::BuiltIn());
    if (kind == TColouringKind::Vocabulary)
        connect(editor, &QsciScintilla::textChanged, &vocabulary_timer_, qOverload<>(&QTimer::start));
    auto* underliner = new TSpellUnderliner(editor, *speller_, [this, editor] {
        return spelling_action_->isChecked() ? kind_of(editor) : QString();
    });
    connect(underliner, &TSpellUnderliner::WordAdded, this, &TAuthorTools::underline_all);
    connect(underliner, &TSpellUnderliner::Failed, this, [this](const QString& message) { ShowError(window_, message); });
    attach_jump(editor);
}

void TAuthorTools::attach_jump(QsciScintilla* editor) {
    auto* jump = new QAction(QString::fromUtf8("Ir a la definición"), editor);
    jump->setObjectName("MGoToDefinition");
    jump->setShortcut(QKeySequence(Qt::Key_F12));
    jump->setShortcutContext(Qt::WidgetShortcut);
    connect(jump, &QAction::triggered, this, [this, editor] {
        GoToDefinition(editor, int(editor->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS)));
    });
    editor->addAction(jump);
    editor->viewport()->installEventFilter(this);
}

// Ctrl+click on a number goes where F12 goes.
bool TAuthorTools::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonRelease) return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    auto* editor = qobject_cast<QsciScintilla*>(watched->parent());
    if (!editor || !(mouse->modifiers() & Qt::ControlModifier)) return false;
    const QPoint at = mouse->position().toPoint();
    const long position = editor->SendScintilla(QsciScintilla::SCI_POSITIONFROMPOINTCLOSE, at.x(), at.y());
    return position >= 0 && GoToDefinition(editor, int(position));
}

QList<QAction*> TAuthorTools::PopupItems(QsciScintilla* editor, const QPoint& at, QMenu* popup) {
    auto* underliner = editor->findChild<TSpellUnderliner*>();
    if (!underliner) return {};
    const long position = editor->SendScintilla(QsciScintilla::SCI_POSITIONFROMPOINTCLOSE, at.x(), at.y());
    return position < 0 ? QList<QAction*>() : underliner->AddMenuItems(popup, int(position));
}

int TAuthorTools::page_of(const QsciScintilla* editor) const {
    return tabs_->indexOf(const_cast<QsciScintilla*>(editor));
}

QString TAuthorTools::kind_of(const QsciScintilla* editor) const {
    const int page = page_of(editor);
    return page < 0 ? QString() : CaptionToHeader(pages_->Caption(page)).left(3);
}

QVector<TSourcePage> TAuthorTools::SourcePages() const {
    QVector<TSourcePage> pages;
    pages.reserve(pages_->Count());
    for (int i = 0; i < pages_->Count(); ++i) pages.push_back({CaptionToHeader(pages_->Caption(i)), pages_->Editor(i)->text()});
    return pages;
}

// The game's words are words of its texts.
void TAuthorTools::read_vocabulary() {
    QSet<QString> vocabulary;
    for (int i = 0; i < pages_->Count(); ++i)
        if (CaptionToHeader(pages_->Caption(i)) == "VOC") vocabulary = VocabularyWords(pages_->Editor(i)->text());
    speller_->SetVocabulary(vocabulary);
}

// The index is made now only when its dock is shown; otherwise when it is first asked for.
// Nothing of the game before stays on show: its index, its map, its game in "Jugar aquí".
void TAuthorTools::DocumentLoaded() {
    read_vocabulary();
    last_game_.clear();
    play_to_.clear();
    stop_play();
    tree_dock_->Open();
    PagesChanged();
    if (index_dock_->isVisible()) index_dock_->Reindex();
    if (map_window_->isVisible()) map_window_->ShowMap(ReadMap(SourcePages(), index_dock_->Current()));
}

void TAuthorTools::DocumentClosed() {
    DocumentLoaded();
    map_dock_->hide();
}

// The index and an open map follow the edits once the typing pauses.
void TAuthorTools::PagesChanged() {
    index_dock_->Schedule();
    if (map_window_->isVisible()) map_timer_.start();
}

void TAuthorTools::BuildFinished(const QString& gameFile) {
    last_game_ = gameFile;
    if (hooks_.Tester) tree_dock_->Replay(gameFile, hooks_.Tester());
    play(false);
}

bool TAuthorTools::GoToDefinition(QsciScintilla* editor, int position) {
    int line = 0, column = 0;
    editor->lineIndexFromPosition(position, &line, &column);
    if (kind_of(editor) != "PRO") return false;
    const auto place = FindReference(index_dock_->Current(), TCondactCatalog::BuiltIn(), EditorLine(editor, line), column);
    if (place) GoTo(*place);
    return bool(place);
}

void TAuthorTools::GoTo(TPlace place) {
    QsciScintilla* editor = place.page < pages_->Count() ? pages_->Editor(place.page) : nullptr;
    if (!editor) return;
    pages_->RememberPlace();
    tabs_->setCurrentIndex(place.page);
    editor->setCursorPosition(place.line, 0);
    editor->ensureLineVisible(place.line);
    editor->setFocus();
}

void TAuthorTools::ShowMap() {
    map_window_->ShowMap(ReadMap(SourcePages(), index_dock_->Current()));
    map_dock_->show();
    map_dock_->raise();
}

void TAuthorTools::PlayHere() {
    if (pages_->Count() > 0) play(true);
}

#ifdef BRX_WITH_PLAY
void TAuthorTools::make_play_dock(const QString& programDir) {
    play_dock_ = new TPlayDock(QDir(programDir).filePath("brxweb"), window_);
    connect(play_dock_, &TPlayDock::TranscriptChanged, tree_dock_, &TPlayTreeDock::Record);
    connect(tree_dock_, &TPlayTreeDock::PlayTo, this, [this](const QStringList& commands) {
        play_to_ = commands;
        play(true);
    });
    window_->addDockWidget(Qt::RightDockWidgetArea, play_dock_);
    play_dock_->hide();
}

// Asked for, the dock opens and plays the game of the last build, building first when there is
// none yet; after a build, a dock in view plays the new game.
void TAuthorTools::play(bool asked) {
    if (asked && !play_dock_->isVisible()) {
        play_dock_->show();
        window_->resizeDocks({play_dock_}, {window_->width() * 2 / 5}, Qt::Horizontal);
    }
    if (!play_dock_->isVisible()) return;
    if (!last_game_.isEmpty()) {
        play_dock_->PlayTo(last_game_, play_to_);
        play_to_.clear();
    } else if (asked && hooks_.BuildForPlay) {
        hooks_.BuildForPlay();
    }
}

void TAuthorTools::stop_play() {
    play_dock_->Stop();
}
#else
void TAuthorTools::make_play_dock(const QString&) {}
void TAuthorTools::play(bool) {}
void TAuthorTools::stop_play() {}
#endif

// Switched off, every underline goes; otherwise each page looks again at the lines in view.
void TAuthorTools::underline_all() {
    for (int i = 0; i < pages_->Count(); ++i) {
        auto* underliner = pages_->Editor(i)->findChild<TSpellUnderliner*>();
        if (!underliner) continue;
        if (spelling_action_->isChecked()) underliner->Schedule();
        else underliner->UnderlineLines(0, pages_->Editor(i)->lines());
    }
}
