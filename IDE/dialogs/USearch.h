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

    SearchState& state() { return state_; }
    bool ContinueFromCaret = false;

    // The last status text, shown in the owner's status bar when it is a main window.
    QString statusText() const { return status_; }

private:
    void ShowSearchReplaceDialog(QsciScintilla* editor, bool replace);
    void DoSearchReplaceText(QsciScintilla* editor, bool replace);
    bool keep_selected_only(QsciScintilla* editor);
    void show_status(const QString& text);

    QWidget* owner_;
    SearchState state_;
    QString status_;
};
