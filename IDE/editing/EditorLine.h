// A line of a page editor without its line ending.
#pragma once

#include <QString>

class QsciScintilla;

QString EditorLine(QsciScintilla* editor, int line);
