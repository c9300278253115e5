#include "UHelpBrowser.h"

TfHelp::TfHelp(QWidget* parent) : QWidget(parent) {
    setObjectName("fHelp");
}

void TfHelp::setHelpHome(const QString& home) { home_ = home; }
void TfHelp::GoToPage(const QString&) {}
void TfHelp::MHelpContentsClick() {}
void TfHelp::ContextHelp(QsciScintilla*) {}
