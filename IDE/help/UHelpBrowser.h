// The help window: local help pages with back and forward, and context help on F1.
#pragma once

#include <QWidget>

class QsciScintilla;

class TfHelp : public QWidget {
    Q_OBJECT
public:
    explicit TfHelp(QWidget* parent = nullptr);

    void setHelpHome(const QString& home);  // the Help setting
    void GoToPage(const QString& address);  // empty: the help home
    void MHelpContentsClick();               // the help home, then show the window
    void ContextHelp(QsciScintilla* editor);  // F1 in a page editor

private:
    QString home_;
};
