#include "USearch.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QStatusBar>
#include <memory>

#include "SearchEngine.h"
#include "dlgReplaceText.h"

TSearchReplace::TSearchReplace(QWidget* owner) : owner_(owner) {}

void TSearchReplace::MSearchClick(QsciScintilla* editor) { ShowSearchReplaceDialog(editor, false); }

void TSearchReplace::MReplaceClick(QsciScintilla* editor) { ShowSearchReplaceDialog(editor, true); }

void TSearchReplace::MSearchNextClick(QsciScintilla* editor) {
    if (state_.search_text.isEmpty()) return MSearchClick(editor);
    state_.from_cursor = true;
    DoSearchReplaceText(editor, false);
}

void TSearchReplace::ShowSearchReplaceDialog(QsciScintilla* editor, bool replace) {
    if (!editor) return;
    show_status(QString());
    std::unique_ptr<TTextSearchDialog> dialog(replace ? new TTextReplaceDialog(owner_)
                                                      : new TTextSearchDialog(owner_));
    auto* replace_dialog = replace ? static_cast<TTextReplaceDialog*>(dialog.get()) : nullptr;
    dialog->setSearchCaseSensitive(state_.case_sensitive);
    dialog->setSearchFromCursor(state_.from_cursor);
    dialog->setSearchSelectedOnly(state_.selected_only);
    dialog->setSearchText(state_.search_text);
    dialog->setSearchTextHistory(state_.search_history);
    if (replace_dialog) {
        replace_dialog->setReplaceText(state_.replace_text);
        replace_dialog->setReplaceTextHistory(state_.replace_history);
    }
    dialog->setSearchWholeWords(state_.whole_words);
    if (dialog->exec() != QDialog::Accepted) return;
    state_.selected_only = dialog->SearchSelectedOnly();
    state_.case_sensitive = dialog->SearchCaseSensitive();
    state_.from_cursor = dialog->SearchFromCursor();
    state_.whole_words = dialog->SearchWholeWords();
    state_.search_text = dialog->SearchText();
    state_.search_history = dialog->SearchTextHistory();
    if (replace_dialog) {
        state_.replace_text = replace_dialog->ReplaceText();
        state_.replace_history = replace_dialog->ReplaceTextHistory();
    }
    continue_from_caret_ = state_.from_cursor;
    if (state_.search_text.isEmpty()) return;
    DoSearchReplaceText(editor, replace);
    continue_from_caret_ = true;
}

// Searching only inside a selection that is the search text itself (a previous match) would
// find nothing new, so the user is asked to search the whole text instead.
bool TSearchReplace::keep_selected_only(QsciScintilla* editor) {
    return editor->hasSelectedText() &&
           editor->selectedText().compare(state_.search_text, Qt::CaseInsensitive) != 0;
}

void TSearchReplace::DoSearchReplaceText(QsciScintilla* editor, bool replace) {
    if (!editor) return;
    show_status(QString());
    SearchOptions options;
    options.replace = options.replace_all = options.prompt = replace;
    options.match_case = state_.case_sensitive;
    options.entire_scope = !continue_from_caret_;
    if (state_.selected_only) {
        options.selected_only = keep_selected_only(editor);
        if (!options.selected_only) {
            if (QMessageBox::warning(owner_, "Brelandix",
                                     QString::fromUtf8("No hay texto seleccionado. ¿Buscar en el texto completo?"),
                                     QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
                return;
            state_.selected_only = false;
        }
    }
    options.whole_word = state_.whole_words;
    TConfirmReplaceDialog confirm(owner_);
    const auto ask = [&] { return confirm.Ask(state_.search_text, state_.replace_text); };
    if (search_replace(editor, state_.search_text, state_.replace_text, options, ask) > 0) return;
    QApplication::beep();
    show_status("No se ha encontrado el texto");
    const int end = editor->SendScintilla(QsciScintilla::SCI_GETSELECTIONEND);
    editor->SendScintilla(QsciScintilla::SCI_SETEMPTYSELECTION, end);
}

void TSearchReplace::show_status(const QString& text) {
    status_ = text;
    if (auto* window = qobject_cast<QMainWindow*>(owner_)) window->statusBar()->showMessage(text);
}
