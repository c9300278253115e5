// Takes the pictures of the authors' guide (docs/editor/): the example game open, the build
// list after a build, and an error shown in place. Run under Xvfb:
//   xvfb-run -a build/bin/ide_screenshots docs/editor build/examples
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <Qsci/qsciscintilla.h>

#include "UMain.h"

namespace {

void settle() {
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
}

bool shoot(TfMain& w, const QString& file) {
    settle();
    return w.grab().save(file);
}

// The screenshots wait in a loop of their own; the editor itself never does.
void build(TfMain& w) {
    QEventLoop loop;
    QObject::connect(w.Build, &TBuildPipeline::finished, &loop, &QEventLoop::quit);
    QObject::connect(w.Build, &TBuildPipeline::failed, &loop, &QEventLoop::quit);
    w.MCompileClick();
    if (w.Build->running()) loop.exec();
}

int page_of(const TfMain& w, const QString& caption) {
    for (int i = 0; i < w.Pages->Count(); ++i)
        if (w.Pages->Caption(i) == caption) return i;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 3) {
        qWarning("uso: ide_screenshots CARPETA_DE_SALIDA CARPETA_DEL_EJEMPLO");
        return 2;
    }
    const QString out = QDir(argv[1]).absolutePath();
    const QDir example(argv[2]);
    QTemporaryDir work;
    for (const QString& name : example.entryList({"*.png"}, QDir::Files)) QFile::copy(example.filePath(name), work.filePath(name));
    QFile::copy(QStringLiteral(BRX_SOURCE_DIR "/examples/faro.bxs"), work.filePath("faro.bxs"));
    SetBoxHandler([](TBoxKind, const QString&, const QString&) { return true; });

    TfMain w(work.filePath("BrelandixED.ini"));
    w.FormShow({work.filePath("faro.bxs")});
    w.resize(1100, 720);
    w.show();
    w.PageControl->setCurrentIndex(page_of(w, "Tabla &Respuestas"));
    bool ok = shoot(w, out + "/editor.png");

    build(w);
    ok = shoot(w, out + "/compilar.png") && ok;

    QsciScintilla* editor = w.Pages->Editor(page_of(w, "O&bjetos [2]"));
    editor->setCursorPosition(2, 0);
    editor->insert("/99 NINGUNA\n");
    build(w);
    ok = shoot(w, out + "/error.png") && ok;
    return ok ? 0 : 1;
}
