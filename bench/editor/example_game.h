// The example game with its pictures in a folder of a bench, and the boxes said on stderr.
#pragma once

#include <QDir>
#include <QFile>

#include <cstdio>

#include "UPrompts.h"

inline void copy_example(const QString& folder) {
    const QDir example(BRX_EXAMPLE_DIR);
    for (const QString& name : example.entryList({"*.png"}, QDir::Files))
        QFile::copy(example.filePath(name), QDir(folder).filePath(name));
    QFile::copy(BRX_SOURCE_DIR "/examples/faro.bxs", QDir(folder).filePath("faro.bxs"));
}

inline void boxes_to_stderr() {
    SetBoxHandler([](TBoxKind, const QString&, const QString& text) {
        std::fprintf(stderr, "%s\n", qPrintable(text));
        return true;
    });
}
