#include "USearch.h"

TSearchReplace::TSearchReplace(QWidget* owner) : owner_(owner) {}

void TSearchReplace::MSearchClick(QsciScintilla*) {}
void TSearchReplace::MSearchNextClick(QsciScintilla*) {}
void TSearchReplace::MReplaceClick(QsciScintilla*) {}
