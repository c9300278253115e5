// Times the editor on the maximal benchmark source (256 locations, 256 process pages, about
// 6 MB): opening it to a window that has painted its first page, the index of it, and the map
// of its 256 locations, and the index shown again after one key typed in a process page. Prints
// every run, the median and the best, in milliseconds.
//   bench_editor_open SOURCE
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "TAuthorTools.h"
#include "TIndexDock.h"
#include "TMapWindow.h"
#include "UDocumentPages.h"
#include "UMain.h"
#include "UPrompts.h"

#include <QTreeWidget>

#include <Qsci/qsciscintilla.h>

namespace {

constexpr int runs = 5;

double milliseconds(const std::function<void()>& work) {
    QElapsedTimer clock;
    clock.start();
    work();
    return double(clock.nsecsElapsed()) / 1e6;
}

void report(const char* what, std::vector<double> times) {
    std::sort(times.begin(), times.end());
    std::printf("%-40s mediana %7.1f ms, mejor %7.1f ms (%d veces)\n", what, times[times.size() / 2], times.front(),
                int(times.size()));
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "uso: bench_editor_open FUENTE\n");
        return 2;
    }
    SetBoxHandler([](TBoxKind, const QString&, const QString&) { return true; });
    QTemporaryDir dir;
    std::vector<double> open, index, map, keystroke;
    for (int run = 0; run < runs; ++run) {
        TfMain w(dir.filePath("BrelandixED.ini"));
        w.FormShow({});
        w.resize(1200, 800);
        w.show();
        QApplication::processEvents();
        open.push_back(milliseconds([&] {
            w.LoadFile(QString::fromLocal8Bit(argv[1]));
            w.repaint();
            QApplication::processEvents();
        }));
        index.push_back(milliseconds([&] { w.Tools()->IndexDock()->Reindex(); }));
        map.push_back(milliseconds([&] {
            w.Tools()->ShowMap();
            QApplication::processEvents();
        }));
        // The dock shown, one key in a process page, and the index the dock shows after it.
        w.Tools()->IndexDock()->show();
        w.Tools()->IndexDock()->Reindex();
        w.Tools()->IndexDock()->Tree()->expandAll();  // the author looks into every group
        QApplication::processEvents();
        QsciScintilla* page = w.Pages()->Editor(w.Pages()->Count() - 1);
        page->setCursorPosition(1, 0);
        keystroke.push_back(milliseconds([&] {
            page->insert("x");
            w.Tools()->IndexDock()->Reindex();
            QApplication::processEvents();
        }));
        if (run == 0)
            std::printf("%d páginas, %lld localidades en el mapa\n", w.Pages()->Count(),
                        qlonglong(w.Tools()->MapWindow()->Graph()->Layout().nodes.size()));
    }
    report("abrir hasta la ventana pintada", open);
    report("indice (todas las paginas)", index);
    report("mapa (Graphviz y dibujo)", map);
    report("indice tras una tecla (dock a la vista)", keystroke);
    return 0;
}
