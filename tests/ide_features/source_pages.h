// The pages of a source file as the editor cuts them, and a generated maximal source.
#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>

#include "SourceIndex.h"
#include "UCodepage.h"
#include "UPages.h"

inline QVector<TSourcePage> PagesOfSource(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) qFatal("no se puede leer %s", qPrintable(path));
    QVector<TSourcePage> pages;
    for (const TPageSource& page : SplitSource(DecodeCp1252(file.readAll())))
        pages.push_back({CaptionToHeader(page.caption), page.text});
    return pages;
}

inline QString ExampleSource() {
    return QStringLiteral(BRX_SOURCE_DIR "/examples/faro.bxs");
}

// The benchmark's maximal source (256 locations, 255 objects, 256 processes) at a small scale.
inline QString GeneratedSource(const QDir& dir, const QString& scale = QStringLiteral("0.05")) {
    const QString path = dir.filePath("maximo.bxs");
    const int status = QProcess::execute(QStringLiteral("python3"),
        {QStringLiteral(BRX_SOURCE_DIR "/bench/compiler/make_source.py"), path, "--scale", scale});
    if (status != 0) qFatal("make_source.py failed");
    return path;
}

inline int PageOfKind(const QVector<TSourcePage>& pages, const QString& header) {
    for (int i = 0; i < pages.size(); ++i)
        if (pages[i].header == header) return i;
    return -1;
}
