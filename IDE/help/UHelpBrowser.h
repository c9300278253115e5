// The help window: local help pages with back and forward, and context help on F1.
#pragma once

#include <QUrl>
#include <QWidget>

class QLabel;
class QLineEdit;
class QTextBrowser;
class QsciScintilla;

class TfHelp : public QWidget {
    Q_OBJECT
public:
    explicit TfHelp(QWidget* parent = nullptr);

    void setHelpHome(const QString& home);  // the Help setting
    void GoToPage(const QString& address);  // empty: the help home
    void MHelpContentsClick();               // the help home, then show the window
    void ContextHelp(QsciScintilla* editor);  // F1 in a page editor

    // The index of page names for F1; by default help/CONTEXT.HLP beside the program.
    void setContextIndex(const QString& path) { index_path_ = path; }
    QTextBrowser* browser() const { return WebBrowser; }

    void SpeedButton1Click();
    void SpeedButton2Click();
    // Enter in the search box: the next place of the words in this page, else the next page
    // of the help that holds them.
    void EditSearchReturn();

private:
    // A web address opens in the user's browser instead of this window.
    void show_help();

    QString home_;
    QString index_path_;
    QUrl web_page_;  // set while the page asked for is a web address
    QTextBrowser* WebBrowser;
    QLineEdit* EditSearch;
    QLabel* LabelSearch;
};
