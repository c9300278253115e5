#include "UDocumentPages.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QTabWidget>
#include <Qsci/qsciscintilla.h>

#include "ULexer.h"

namespace {

const QColor gutter_colour(134, 183, 232);
const char* const loaded_property = "brxLoaded";

const char* colouring_file(TColouringKind kind) {
    switch (kind) {
    case TColouringKind::Code: return "CodeHighLight.ini";
    case TColouringKind::Vocabulary: return "VocHighLight.ini";
    default: return "DataHighLight.ini";
    }
}

}  // namespace

TDocumentPages::TDocumentPages(QTabWidget* tabs, const QFont& font, TPageHooks hooks, QObject* parent)
    : QObject(parent), tabs_(tabs), font_(font), hooks_(std::move(hooks)) {
    for (TColouringKind kind : {TColouringKind::Code, TColouringKind::Data, TColouringKind::Vocabulary})
        colourings_[int(kind)] = BuiltInColouring(kind);
}

int TDocumentPages::Count() const {
    return tabs_->count();
}

QString TDocumentPages::Caption(int page) const {
    return tabs_->tabText(page);
}

QsciScintilla* TDocumentPages::Editor(int page) const {
    return qobject_cast<QsciScintilla*>(tabs_->widget(page));
}

QsciScintilla* TDocumentPages::Active() const {
    return Editor(tabs_->currentIndex());
}

int TDocumentPages::FontSize(int page) const {
    return font_.pointSize() + int(Editor(page)->SendScintilla(QsciScintilla::SCI_GETZOOM));
}

void TDocumentPages::ReadColourings(const QString& programDir, QStringList* errors) {
    for (TColouringKind kind : {TColouringKind::Code, TColouringKind::Data, TColouringKind::Vocabulary}) {
        TColouring& colouring = colourings_[int(kind)];
        colouring = BuiltInColouring(kind);
        for (const QString& dir : {QDir::currentPath(), programDir}) {
            const QString path = dir + '/' + colouring_file(kind);
            if (!QFileInfo::exists(path)) continue;
            QString error;
            if (!LoadColouringFile(path, colouring, &error)) errors->append(error);
            break;
        }
    }
}

void TDocumentPages::SetLanguage(QsciScintilla* editor, TColouringKind kind) {
    QsciLexer* old = editor->lexer();
    if (kind == TColouringKind::None) {
        editor->setLexer(nullptr);
        editor->setFont(font_);
        editor->setColor(Qt::black);
    } else {
        editor->setLexer(new TColouringLexer(colourings_[int(kind)], font_, editor));
    }
    delete old;
    editor->setMarginsBackgroundColor(gutter_colour);
    editor->setMarginsFont(font_);
}

QsciScintilla* TDocumentPages::make_editor(TColouringKind kind, bool loaded) {
    auto* editor = new QsciScintilla;
    editor->setObjectName("SynMemo");
    editor->setUtf8(true);
    editor->setEolMode(QsciScintilla::EolUnix);
    editor->setCaretLineVisible(true);
    editor->setCaretLineBackgroundColor(Qt::white);
    // The red mark of an error must show while the focus is still on the build list.
    editor->SendScintilla(QsciScintilla::SCI_SETCARETLINEVISIBLEALWAYS, true);
    editor->setMarginType(0, QsciScintilla::NumberMargin);
    editor->setMarginLineNumbers(0, true);
    editor->setMarginWidth(1, 0);
    if (loaded) editor->setFrameStyle(QFrame::NoFrame);
    editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    editor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(editor, &QWidget::customContextMenuRequested, this,
            [this, editor](const QPoint& at) {
                const QList<QAction*> extra = hooks_.popupItems ? hooks_.popupItems(editor, at) : QList<QAction*>();
                hooks_.popup->exec(editor->mapToGlobal(at));
                qDeleteAll(extra);
            });
    editor->addActions(hooks_.pageActions);
    editor->setProperty(loaded_property, loaded);
    editor->installEventFilter(this);
    editor->viewport()->installEventFilter(this);
    SetLanguage(editor, kind);
    if (hooks_.editorMade) hooks_.editorMade(editor, kind);
    if (loaded) {
        editor->setMarginWidth(0, 40);
    } else {
        editor->setMarginWidth(0, QStringLiteral("0000"));
    }
    return editor;
}

void TDocumentPages::add_page(const QString& caption, TColouringKind kind, const QString& text, bool loaded) {
    QsciScintilla* editor = make_editor(kind, loaded);
    editor->setText(text);  // in one operation, not line by line
    editor->SendScintilla(QsciScintilla::SCI_EMPTYUNDOBUFFER);
    // Any change of the text counts, so that pasted or deleted text is never lost without a prompt.
    connect(editor, &QsciScintilla::textChanged, this, &TDocumentPages::changed);
    connect(editor, &QsciScintilla::cursorPositionChanged, this, &TDocumentPages::cursorMoved);
    tabs_->addTab(editor, caption);
}

void TDocumentPages::SetSource(const QString& source) {
    Clear();
    for (const TPageSource& page : SplitSource(source)) add_page(page.caption, ColouringOfKind(page.kind), page.text, true);
}

QString TDocumentPages::Joined() const {
    QVector<TPageText> pages;
    for (int i = 0; i < Count(); ++i) pages.append({Caption(i), Editor(i)->text()});
    return JoinPages(pages);
}

void TDocumentPages::Clear() {
    while (Count() > 0) delete tabs_->widget(Count() - 1);
    back_.clear();
    forward_.clear();
}

bool TDocumentPages::AddProcess(QString* reason) {
    const QString last = Caption(Count() - 1);
    const std::optional<int> number = NextProcessNumber(last);
    if (!number) {
        *reason = QString::fromUtf8("No se puede numerar el nuevo proceso: la última página, \"%1\", no es un proceso "
                                    "con número.")
                      .arg(QString(last).remove('&'));
        return false;
    }
    add_page(ProcessCaption(*number), TColouringKind::Code, NewProcessText(*number), false);
    tabs_->setCurrentIndex(Count() - 1);
    return true;
}

bool TDocumentPages::ToggleInterrupt(const std::function<bool()>& ask) {
    const int active = tabs_->currentIndex();
    if (Caption(active).contains(IntMark))
        tabs_->setTabText(active, WithoutIntMark(Caption(active)));
    else if (!move_interrupt_mark_to(active, ask))
        return false;
    return Caption(active).contains(IntMark);
}

bool TDocumentPages::move_interrupt_mark_to(int page, const std::function<bool()>& ask) {
    int marked = -1;
    for (int i = 0; i < Count() && marked < 0; ++i)
        if (Caption(i).contains(IntMark)) marked = i;
    if (marked >= 0) {
        if (!ask()) return false;
        tabs_->setTabText(marked, WithoutIntMark(Caption(marked)));
    }
    tabs_->setTabText(page, Caption(page) + ' ' + IntMark);
    return true;
}

void TDocumentPages::Zoom(int steps) {
    for (int i = 0; i < Count(); ++i) {
        if (steps > 0) Editor(i)->zoomIn();
        else Editor(i)->zoomOut();
    }
}

bool TDocumentPages::ShowSourceLine(long long n, const QColor& mark) {
    QVector<int> counts;
    for (int i = 0; i < Count(); ++i) counts.append(PageLineCount(Editor(i)->text()));
    const std::optional<TPageLine> target = MapLineToPage(counts, n);
    if (!target) return false;
    RememberPlace();
    QsciScintilla* editor = Editor(target->page);
    if (n == 0) {
        editor->setCursorPosition(0, 0);
        return true;
    }
    editor->setCursorPosition(target->line - 1, 0);
    tabs_->setCurrentIndex(target->page);
    editor->setCursorPosition(target->line - 1, 0);
    editor->ensureLineVisible(target->line - 1);
    editor->setCaretLineBackgroundColor(mark);
    return true;
}

TDocumentPages::TCaret TDocumentPages::caret() const {
    TCaret place{tabs_->currentIndex(), 0, 0};
    if (QsciScintilla* editor = Active()) editor->getCursorPosition(&place.line, &place.column);
    return place;
}

void TDocumentPages::go_to(const TCaret& place) {
    QsciScintilla* editor = Editor(place.page);
    tabs_->setCurrentIndex(place.page);
    editor->setCursorPosition(place.line, place.column);
    editor->ensureLineVisible(place.line);
    editor->setFocus();
}

void TDocumentPages::RememberPlace() {
    constexpr int kept = 100;
    if (!Active()) return;
    back_.append(caret());
    if (back_.size() > kept) back_.removeFirst();
    forward_.clear();
}

// A place on a page that is gone (closed document) is skipped.
bool TDocumentPages::step(QVector<TCaret>& from, QVector<TCaret>& to) {
    while (!from.isEmpty() && from.last().page >= Count()) from.removeLast();
    if (from.isEmpty() || !Active()) return false;
    to.append(caret());
    go_to(from.takeLast());
    return true;
}

bool TDocumentPages::GoBack() {
    return step(back_, forward_);
}

bool TDocumentPages::GoForward() {
    return step(forward_, back_);
}

long long TDocumentPages::SourceLineOf(int page, int line) const {
    long long before = 0;
    for (int i = 0; i < page; ++i) before += PageLineCount(Editor(i)->text()) + 1;  // +1: the header line
    return before + line;
}

// Pages made by loading answer keys and clicks; pages made by "Nuevo Proceso" do not.
bool TDocumentPages::eventFilter(QObject* watched, QEvent* event) {
    auto* editor = qobject_cast<QsciScintilla*>(watched);
    if (!editor && watched->parent()) editor = qobject_cast<QsciScintilla*>(watched->parent());
    if (!editor || !editor->property(loaded_property).toBool()) return false;
    if (event->type() == QEvent::KeyPress && watched == editor) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Alt with a letter is a menu's: one that no menu item has must not type the letter.
        if ((key->modifiers() & Qt::AltModifier) && !(key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) &&
            !key->text().isEmpty() && key->text()[0].isPrint())
            return true;
        editor->setCaretLineBackgroundColor(Qt::white);
        if (key->key() != Qt::Key_F1) return false;
        hooks_.contextHelp(editor);
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress && watched != editor) editor->setCaretLineBackgroundColor(Qt::white);
    return false;
}
