// Small file and editor helpers shared by the editor tests.
#pragma once

#include <QColor>
#include <QFile>
#include <QString>
#include <QSignalSpy>
#include <QTest>
#include <Qsci/qsciscintilla.h>

#include <functional>

#include "UBuildPipeline.h"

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

// Starts a build (by default the "Compilar" command) and waits for its end; true when it finished.
inline bool wait_for_build(TBuildPipeline* pipeline, const std::function<void()>& start) {
    QSignalSpy finished(pipeline, &TBuildPipeline::finished);
    QSignalSpy failed(pipeline, &TBuildPipeline::failed);
    start();
    if (!QTest::qWaitFor([&] { return !finished.isEmpty() || !failed.isEmpty(); }, 60000)) qFatal("the build never ended");
    return !finished.isEmpty();
}

// A window's settings changed as the options dialog's OK changes them.
template <class TWindow, class TChange>
void configure(TWindow& window, const TChange& change) {
    auto settings = window.Settings();
    change(settings);
    window.ApplySettings(settings);
}
