/*
 * Ties the completion rules to one editor. Typed characters and the shortcut lead to a user list
 * of names, the chosen name replaces the typed prefix, and a call tip follows. The caret and its
 * line are read afresh at each step, so no state is kept between them. The catalogue is held by
 * reference and must outlive the completer.
 */
#include "TCompleter.h"

#include <QAction>
#include <Qsci/qsciscintilla.h>

#include "CompletionRules.h"
#include "EditorLine.h"
#include "CondactCatalog.h"

namespace {

constexpr int condact_list = 1;

}  // namespace

TCompleter::TCompleter(QsciScintilla* editor, const TCondactCatalog& catalog)
    : QObject(editor), editor_(editor), catalog_(catalog) {
    auto* complete = new QAction(QStringLiteral("Completar condacto"), editor);
    complete->setObjectName("MComplete");
    complete->setShortcut(QKeySequence(QStringLiteral("Ctrl+Space")));
    // The shortcut works only while this editor has the focus, so several editors can each have
    // their own.
    complete->setShortcutContext(Qt::WidgetShortcut);
    connect(complete, &QAction::triggered, this, [this] { ShowCompletion(); });
    editor->addAction(complete);
    // The names are upper case, so the list must ignore case to follow a prefix typed in lower
    // case.
    editor->SendScintilla(QsciScintilla::SCI_AUTOCSETIGNORECASE, true);
    connect(editor, &QsciScintilla::SCN_CHARADDED, this, &TCompleter::CharAdded);
    connect(editor, &QsciScintilla::userListActivated, this, &TCompleter::ListActivated);
}

QString TCompleter::caret_line(int* column) const {
    int line = 0;
    editor_->getCursorPosition(&line, column);
    return EditorLine(editor_, line);
}

bool TCompleter::ShowCompletion() {
    int column = 0;
    const QString line = caret_line(&column);
    const auto word = CondactWordBefore(line, column);
    if (!word) return false;
    const QStringList names = catalog_.NamesStartingWith(word->prefix);
    if (names.isEmpty()) return false;
    // The user list replaces nothing by itself; ListActivated puts the name over the prefix.
    editor_->SendScintilla(QsciScintilla::SCI_AUTOCSETSEPARATOR, int(' '));
    // The list id comes back in userListActivated, where ListActivated uses it to ignore other
    // lists.
    editor_->showUserList(condact_list, names);
    return true;
}

bool TCompleter::ShowCallTip() {
    int column = 0;
    const QString line = caret_line(&column);
    const TCondactInfo* condact = catalog_.Find(CondactOfLine(line, column));
    if (!condact) return false;
    const QByteArray tip = CallTip(*condact).toUtf8();
    const long at = editor_->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
    editor_->SendScintilla(QsciScintilla::SCI_CALLTIPSHOW, static_cast<unsigned long>(at), tip.constData());
    return true;
}

// A space after a complete name brings the tip; otherwise the third letter of a first word opens
// the list. A fourth letter does not open it again.
void TCompleter::CharAdded(int character) {
    int column = 0;
    const QString line = caret_line(&column);
    if (character == ' ' && !CondactOfLine(line, column).isEmpty()) {
        ShowCallTip();
    } else if (OpensCompletion(line, column)) {
        ShowCompletion();
    }
}

void TCompleter::ListActivated(int id, const QString& name) {
    if (id != condact_list) return;
    int line = 0;
    int column = 0;
    editor_->getCursorPosition(&line, &column);
    // The word is worked out again because the prefix may have grown while the list was open. The
    // column already holds the caret's value here, so the order in which the arguments are
    // evaluated does not matter.
    const auto word = CondactWordBefore(caret_line(&column), column);
    if (!word) return;
    editor_->setSelection(line, word->start, line, column);
    editor_->replaceSelectedText(name + ' ');
    // Text inserted by the program does not raise SCN_CHARADDED, so the tip is requested here. The
    // added space puts the caret past the name, as CondactOfLine requires.
    ShowCallTip();
}
