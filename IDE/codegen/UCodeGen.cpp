#include "UCodeGen.h"

TfCodeGen::TfCodeGen(QWidget* parent) : QDialog(parent) {
    setObjectName("fCodeGen");
}

void TfCodeGen::MImportCodegenClick(QsciScintilla*) {}
