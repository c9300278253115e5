/*
 * Marks misspelt words in an editor by asking SpellRules which words of a line count and TSpeller
 * whether each is right. Edits and vertical scrolling restart a short timer, and its timeout
 * redraws the marks of the visible lines. The context menu runs the same two questions on one
 * line, so its offers agree with the underlines.
 */
#include "TSpellUnderliner.h"

#include <QAction>
#include <QMenu>
#include <Qsci/qsciscintilla.h>

#include "EditorLine.h"
#include "SpellRules.h"
#include "TSpeller.h"

// The editor is the parent, so this object goes with it. The speller is held by reference and must
// outlive it.
TSpellUnderliner::TSpellUnderliner(QsciScintilla* editor, TSpeller& speller, std::function<QString()> kind)
    : QObject(editor), editor_(editor), speller_(speller), kind_(std::move(kind)) {
    editor->indicatorDefine(QsciScintilla::SquiggleLowIndicator, Indicator);
    editor->setIndicatorForegroundColor(QColor(220, 0, 0), Indicator);
    timer_.setSingleShot(true);
    timer_.setInterval(DelayMs);
    connect(&timer_, &QTimer::timeout, this, &TSpellUnderliner::Underline);
    connect(editor, &QsciScintilla::textChanged, this, &TSpellUnderliner::Schedule);
    connect(editor, &QsciScintilla::SCN_UPDATEUI, this, [this](int updated) {
        if (updated & QsciScintilla::SC_UPDATE_V_SCROLL) Schedule();
    });
}

void TSpellUnderliner::Schedule() {
    // Starting a running timer begins its wait anew, so steady typing is checked once it pauses.
    timer_.start();
}

void TSpellUnderliner::Underline() {
    // A direct call makes a pending timeout superfluous.
    timer_.stop();
    if (!editor_->isVisible()) return;  // the page is looked at again when it is shown
    const int first = editor_->firstVisibleLine();
    const int shown = int(editor_->SendScintilla(QsciScintilla::SCI_LINESONSCREEN));
    // Reaches past the last full line to take in one partly in view; UnderlineLines cuts the range
    // at the document's end.
    UnderlineLines(first, first + shown + 1);
}

// Both ends are included.
void TSpellUnderliner::UnderlineLines(int first, int last) {
    last = qMin(last, editor_->lines() - 1);
    if (last < first) return;
    // Cleared before the kind is tested, so a page whose new kind holds no game text loses its old
    // marks.
    editor_->clearIndicatorRange(first, 0, last, EditorLine(editor_, last).size(), Indicator);
    const QString kind = kind_();
    if (!HasGameText(kind)) return;
    for (int line = first; line <= last; ++line) {
        const QString text = EditorLine(editor_, line);
        // Spans are columns with an open end: in MES "Hola" the word is {5, 4} and columns 5 to 9
        // are filled.
        for (const TWordSpan& word : WordsToCheck(kind, text))
            if (!speller_.IsCorrect(text.mid(word.start, word.length)))
                editor_->fillIndicatorRange(line, word.start, line, word.start + word.length, Indicator);
    }
}

QList<QAction*> TSpellUnderliner::AddMenuItems(QMenu* menu, int position) {
    int line = 0, column = 0;
    editor_->lineIndexFromPosition(position, &line, &column);
    const QString text = EditorLine(editor_, line);
    for (const TWordSpan& span : WordsToCheck(kind_(), text)) {
        // The column just after a word still belongs to it. Two words have at least one other
        // character between them, so no column fits both.
        if (column < span.start || column > span.start + span.length) continue;
        const QString word = text.mid(span.start, span.length);
        if (speller_.IsCorrect(word)) return {};
        QList<QAction*> added;
        for (const QString& suggestion : speller_.Suggestions(word)) {
            added << new QAction(suggestion, menu);
            // Line and span are copied and describe the text as it was when the menu was built.
            connect(added.last(), &QAction::triggered, this, [this, line, span, suggestion] {
                editor_->setSelection(line, span.start, line, span.start + span.length);
                editor_->replaceSelectedText(suggestion);
            });
        }
        if (added.isEmpty()) {
            added << new QAction(QStringLiteral("(sin sugerencias)"), menu);
            added.last()->setEnabled(false);
        }
        added << new QAction(QString::fromUtf8("Añadir al diccionario"), menu);
        added.last()->setObjectName("MAddWord");
        connect(added.last(), &QAction::triggered, this, [this, word] {
            QString error;
            // WordAdded is emitted only once the list is saved; otherwise the reason goes out
            // through Failed.
            if (speller_.AddWord(word, &error)) emit WordAdded();
            else emit Failed(error);
        });
        added << new QAction(menu);
        added.last()->setSeparator(true);
        // In an empty menu value(0) is null, and insertActions() then appends.
        menu->insertActions(menu->actions().value(0), added);
        return added;
    }
    return {};
}
