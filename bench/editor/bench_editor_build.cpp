// Times the editor's build of the example game (prexol, brxc, brxasm, blc and the editor's own
// work: joining the pages, the build list) from the build command to "-- Aventura lista para
// jugar", in the event loop as the window runs it. Prints every run, the median and the best.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "UMain.h"
#include "example_game.h"

namespace {

constexpr int runs = 20;

// Milliseconds from the command to the line, or a negative number when the build failed.
double time_one_build(TfMain& w) {
    QEventLoop loop;
    QElapsedTimer clock;
    double elapsed = -1;
    const auto ready = QObject::connect(w.Build(), &TBuildPipeline::lineAdded, &loop, [&](const QString& line) {
        if (line == "-- Aventura lista para jugar") elapsed = double(clock.nsecsElapsed()) / 1e6;
    });
    QObject::connect(w.Build(), &TBuildPipeline::finished, &loop, &QEventLoop::quit);
    QObject::connect(w.Build(), &TBuildPipeline::failed, &loop, &QEventLoop::quit);
    clock.start();
    w.MCompileClick();
    if (w.Build()->running()) loop.exec();
    QObject::disconnect(ready);
    return elapsed;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir work;
    copy_example(work.path());
    boxes_to_stderr();
    TfMain w(work.filePath("BrelandixED.ini"));
    w.FormShow({work.filePath("faro.bxs")});
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const double ms = time_one_build(w);
        if (ms < 0) {
            std::fprintf(stderr, "the build failed\n");
            return 1;
        }
        times.push_back(ms);
        std::printf("run %2d: %7.1f ms\n", i + 1, ms);
    }
    std::sort(times.begin(), times.end());
    std::printf("editor build of faro.bxs: median %.1f ms, best %.1f ms (%d runs; target 300 ms)\n",
                times[times.size() / 2], times.front(), runs);
    return 0;
}
