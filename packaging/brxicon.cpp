// Build tool: the desktop icons, the logo drawn at each size of the hicolor theme.
// brxicon DIR writes DIR/NxN/apps/brelandix.png.
#include <QDir>
#include <QGuiApplication>

#include "UAbout.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) return 2;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        QString dir = QString("%1/%2x%2/apps").arg(argv[1]).arg(size);
        if (!QDir().mkpath(dir) || !brelandix_logo(size).save(dir + "/brelandix.png")) return 1;
    }
    return 0;
}
