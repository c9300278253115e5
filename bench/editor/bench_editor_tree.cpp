// Times the replay of an árbol de partidas of 500 nodes in the example game, as the editor
// makes it after each build: random paths of the example's commands, every node with an
// accepted answer, every path to a leaf played again by brxtest, several at once. For the 5 s target on two cores:
// `taskset -c 0,1 build/bin/bench_editor_tree`.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

#include "TAuthorTools.h"
#include "TPlayTreeDock.h"
#include "UBuildRules.h"
#include "UMain.h"
#include "example_game.h"

namespace {

constexpr int nodes = 500;
constexpr int runs = 3;
const char* const commands[] = {"norte", "sur", "este", "oeste", "mirar", "inventario", "coger red", "entrar",
                                "salir", "subir", "bajar", "examinar baul"};

// One random path, each step expected to show "a", a letter every answer of the example has.
QString random_path(QRandomGenerator& random) {
    QString walkthrough;
    const int depth = 3 + int(random.bounded(6));
    for (int i = 0; i < depth; ++i)
        walkthrough += QStringLiteral("> %1\na\n").arg(commands[random.bounded(int(std::size(commands)))]);
    return walkthrough;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir work;
    copy_example(work.path());
    QRandomGenerator random(30);
    TPlayTree tree;
    while (tree.Count() <= nodes) tree.RecordWalkthrough(random_path(random));
    QFile file(work.filePath("faro.arbol"));
    if (!file.open(QIODevice::WriteOnly) || file.write(tree.ToText().toUtf8()) < 0) return 1;
    file.close();
    boxes_to_stderr();
    TfMain w(work.filePath("BrelandixED.ini"));
    w.FormShow({work.filePath("faro.bxs")});
    TPlayTreeDock* dock = w.Tools()->TreeDock();
    QSignalSpy built(w.Build(), &TBuildPipeline::finished);
    w.MCompileClick();
    if (!built.wait(120000)) return 1;
    while (dock->Replaying()) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    const QString tester = ResolveProgram(w.Settings().Tester, QCoreApplication::applicationDirPath());
    std::printf("%d nodos, %lld caminos, %d procesos a la vez\n", dock->Tree().Count() - 1,
                qlonglong(dock->Tree().ReplayScripts().size()), 4 * QThread::idealThreadCount());
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        dock->Replay(w.Build()->gameFile(), tester);
        while (dock->Replaying()) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        int changed = 0;
        for (int n = 1; n < dock->Tree().Count(); ++n) changed += dock->Tree().Changed(n);
        std::printf("repetición %d: %.0f ms, %d respuestas cambiadas\n", run + 1, double(clock.nsecsElapsed()) / 1e6, changed);
    }
    return 0;
}
