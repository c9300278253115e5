// Search and replace over the editor of the page in front; keeps the search state of the run.
#pragma once

#include <QString>

class QWidget;
class QsciScintilla;

// Last options, texts and histories; clear at start-up and never written to the settings.
struct SearchState {
    bool case_sensitive = false;
    bool from_cursor = false;
    bool selected_only = false;
    bool whole_words = false;
    QString search_text;
    QString search_history;  // up to 10 texts, most recent first, separated by CR LF
    QString replace_text;
    QString replace_history;
};

class TSearchReplace {
public:
    explicit TSearchReplace(QWidget* owner);

    void MSearchClick(QsciScintilla* editor);
    void MSearchNextClick(QsciScintilla* editor);
    void MReplaceClick(QsciScintilla* editor);

    const SearchState& State() const { return state_; }
    // Clear at start-up: the next search covers the whole text; set: it starts at the caret.
    bool ContinueFromCaret() const { return continue_from_caret_; }

    // The last status text, shown in the owner's status bar when it is a main window.
    QString StatusText() const { return status_; }

private:
    void ShowSearchReplaceDialog(QsciScintilla* editor, bool replace);
    void DoSearchReplaceText(QsciScintilla* editor, bool replace);
    bool keep_selected_only(QsciScintilla* editor);
    void show_status(const QString& text);

    QWidget* owner_;
    SearchState state_;
    bool continue_from_caret_ = false;
    QString status_;
};
