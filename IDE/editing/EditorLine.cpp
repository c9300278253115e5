#include "EditorLine.h"

#include <Qsci/qsciscintilla.h>

QString EditorLine(QsciScintilla* editor, int line) {
    QString text = editor->text(line);
    while (text.endsWith('\n') || text.endsWith('\r')) text.chop(1);
    return text;
}
