// Small file and editor helpers shared by the editor tests.
#pragma once

#include <QColor>
#include <QFile>
#include <QString>
#include <Qsci/qsciscintilla.h>

inline QByteArray read_all(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void write_all(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
    file.write(bytes);
}

// The colour of the caret's line, the mark of an error.
inline QColor caret_line(QsciScintilla* editor) {
    const long bgr = editor->SendScintilla(QsciScintilla::SCI_GETCARETLINEBACK);
    return QColor(bgr & 0xff, (bgr >> 8) & 0xff, (bgr >> 16) & 0xff);
}
