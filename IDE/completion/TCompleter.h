// Completion of condact names in a process page's editor: Ctrl+Space, or unasked after three
// letters at the start of a condact line; a call tip with the arguments and meaning follows.
#pragma once

#include <QObject>

class QsciScintilla;
class TCondactCatalog;

class TCompleter : public QObject {
    Q_OBJECT
public:
    TCompleter(QsciScintilla* editor, const TCondactCatalog& catalog);

    // The list of the condacts that begin with the word before the caret; false when the caret
    // is not on the first word of a condact line.
    bool ShowCompletion();
    // The call tip of the line's condact; false when the line names none.
    bool ShowCallTip();

private:
    void CharAdded(int character);
    void ListActivated(int id, const QString& name);
    QString caret_line(int* column) const;

    QsciScintilla* editor_;
    const TCondactCatalog& catalog_;
};
