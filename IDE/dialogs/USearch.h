// Search and replace over the editor of the page in front; keeps the search state of the run.
#pragma once

class QWidget;
class QsciScintilla;

class TSearchReplace {
public:
    explicit TSearchReplace(QWidget* owner);

    void MSearchClick(QsciScintilla* editor);
    void MSearchNextClick(QsciScintilla* editor);
    void MReplaceClick(QsciScintilla* editor);

private:
    QWidget* owner_;
};
