// Takes the pictures of the authors' guide (docs/editor/): the example game open, the build
// list after a build, and an error shown in place; with a third folder, those of the author's
// manual (docs/manual/imagenes/): a new adventure and an error in it. Run under Xvfb:
//   xvfb-run -a build/bin/ide_screenshots docs/editor build/examples docs/manual/imagenes
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsView>
#include <QMenu>
#include <QScreen>
#include <QTreeWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <Qsci/qsciscintilla.h>

#include "TAuthorTools.h"
#include "TCompleter.h"
#include "TIndexDock.h"
#include "TMapWindow.h"
#include "TPlayTreeDock.h"
#include "UAnswerDiff.h"
#include "UDocumentPages.h"
#include "UMain.h"
#ifdef BRX_WITH_PLAY
#include "TPlayDock.h"
#endif

namespace {

void settle() {
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
}

bool shoot(QWidget& w, const QString& file) {
    settle();
    return w.grab().save(file);
}

// The screenshots wait in a loop of their own; the editor itself never does.
void build(TfMain& w) {
    QEventLoop loop;
    QObject::connect(w.Build(), &TBuildPipeline::finished, &loop, &QEventLoop::quit);
    QObject::connect(w.Build(), &TBuildPipeline::failed, &loop, &QEventLoop::quit);
    w.MCompileClick();
    if (w.Build()->running()) loop.exec();
}

// The pages' tabs; the puzzle generator has tabs of the same name, outside the central widget.
QTabWidget* page_control(const TfMain& w) {
    return w.centralWidget()->findChild<QTabWidget*>("PageControl");
}

int page_of(const TfMain& w, const QString& caption) {
    for (int i = 0; i < w.Pages()->Count(); ++i)
        if (w.Pages()->Caption(i) == caption) return i;
    return 0;
}

bool shoot_screen(QWidget& widget, const QString& file) {
    settle();
    const QRect area = widget.frameGeometry();
    return widget.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).save(file);
}

void wait(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The index dock, the map, the completion list, a misspelt word with its suggestions and the
// game playing in "Jugar aquí" (when this build has the browser player).
// Defined below: the árbol de partidas.
bool shoot_tree(TfMain& w, const QString& out);

bool shoot_author_tools(TfMain& w, const QString& out) {
    TAuthorTools* tools = w.Tools();
    tools->IndexDock()->show();
    tools->IndexDock()->Tree()->topLevelItem(0)->setExpanded(true);
    page_control(w)->setCurrentIndex(page_of(w, "&Localidades"));
    bool ok = shoot(w, out + "/indice.png");
    tools->IndexDock()->hide();

    tools->ShowMap();
    tools->MapDock()->setFloating(true);  // the picture is the map alone, at a size of its own
    tools->MapDock()->resize(900, 700);
    wait(300);
    tools->MapWindow()->View()->fitInView(tools->MapWindow()->View()->sceneRect(), Qt::KeepAspectRatio);
    ok = shoot(*tools->MapWindow(), out + "/mapa.png") && ok;
    tools->MapDock()->setFloating(false);
    tools->MapDock()->hide();

    const int table = page_of(w, "Tabla &Respuestas");
    page_control(w)->setCurrentIndex(table);
    QsciScintilla* code = w.Pages()->Editor(table);
    code->setCursorPosition(22, 0);
    code->insert(" MES\n");
    code->setCursorPosition(22, 4);
    code->setFocus();
    code->findChild<TCompleter*>()->ShowCompletion();
    ok = shoot_screen(w, out + "/completar.png") && ok;
    code->SendScintilla(QsciScintilla::SCI_AUTOCCANCEL);
    code->undo();

    const int messages = page_of(w, "&Msj. Usuario");
    page_control(w)->setCurrentIndex(messages);
    QsciScintilla* texts = w.Pages()->Editor(messages);
    texts->setCursorPosition(1, 0);
    texts->insert(QString::fromUtf8("La puerta del faro está zerrada.\n"));
    wait(600);
    const int position = texts->positionFromLineIndex(1, 27);
    const QPoint at(int(texts->SendScintilla(QsciScintilla::SCI_POINTXFROMPOSITION, 0, position)),
                    int(texts->SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0, position)) + 8);
    const QList<QAction*> items = tools->PopupItems(texts, at, w.findChild<QMenu*>("PopupMenu"));
    w.PopupMenuPopup();
    w.findChild<QMenu*>("PopupMenu")->popup(texts->viewport()->mapToGlobal(at));
    ok = shoot_screen(w, out + "/ortografia.png") && ok;
    w.findChild<QMenu*>("PopupMenu")->hide();
    qDeleteAll(items);
    texts->undo();

#ifdef BRX_WITH_PLAY
    if (tools->PlayDock() && QFileInfo::exists(QCoreApplication::applicationDirPath() + "/brxweb")) {
        tools->PlayHere();
        QEventLoop loop;
        QObject::connect(tools->PlayDock(), &TPlayDock::Ready, &loop, &QEventLoop::quit);
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        loop.exec();
        wait(4000);
        ok = shoot_screen(w, out + "/jugar.png") && ok;
        tools->PlayDock()->hide();
    }
#endif
    return shoot_tree(w, out) && ok;
}

// The árbol de partidas of a few games: one answer accepted, one the game no longer gives.
bool shoot_tree(TfMain& w, const QString& out) {
    TPlayTreeDock* tree = w.Tools()->TreeDock();
    const QString opening = QString::fromUtf8("EL FARO DE PUNTA NEGRA\nEstás en una playa de arena gris.\n");
    tree->Record(opening + QString::fromUtf8("> norte\nEl sendero serpentea entre dunas.\n> este\nUna caseta de tablas.\n"
                                             "Hay un baúl cerrado y un remo.\nUna red cuelga de un clavo.\n"
                                             "La puerta da al oeste.\n> abrir baul\nAbres el baúl.\n>"));
    tree->Record(opening + QString::fromUtf8("> norte\nEl sendero serpentea entre dunas.\n> norte\nEstás al pie del faro.\n>"));
    tree->Record(opening + QString::fromUtf8("> coger arena\nNo puedes coger eso.\n>"));
    tree->Accept(3);
    tree->Accept(2);
    tree->Record(opening + QString::fromUtf8("> norte\nEl sendero serpentea entre dunas.\n> este\nUna caseta de pescadores.\n"
                                             "Hay un baúl cerrado y un remo.\nLa puerta da al oeste.\nHuele a brea.\n>"));
    tree->show();
    w.resizeDocks({tree}, {340}, Qt::Horizontal);
    const bool ok = shoot(w, out + "/arbol.png");
    tree->ShowChanges(2);  // "este": its answer is no longer the one accepted
    TfAnswerDiff* changes = tree->findChild<TfAnswerDiff*>();
    changes->resize(760, 300);
    const bool changes_ok = shoot(*changes, out + "/cambios.png");
    changes->close();
    return changes_ok && ok;
}

// The manual's first steps: the starter library opened as a new adventure, its locations page,
// and a location numbered out of order shown as the compiler's error.
bool shoot_manual(const QString& folder, const QString& out) {
    const QString source = folder + "/relojero.bxs";
    QFile::copy(QCoreApplication::applicationDirPath() + "/init.lib", source);
    TfMain w(folder + "/BrelandixED-manual.ini");
    w.FormShow({source});
    w.resize(1000, 640);
    w.show();
    const int locations = page_of(w, "&Localidades");
    page_control(w)->setCurrentIndex(locations);
    bool ok = shoot(w, out + "/nuevo.png");
    QsciScintilla* editor = w.Pages()->Editor(locations);
    editor->append(QString::fromUtf8("/2\nUn sótano oscuro.\n"));
    build(w);
    return shoot(w, out + "/error.png") && ok;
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
    page_control(w)->setCurrentIndex(page_of(w, "Tabla &Respuestas"));
    bool ok = shoot(w, out + "/editor.png");

    build(w);
    ok = shoot(w, out + "/compilar.png") && ok;
    ok = shoot_author_tools(w, out) && ok;

    QsciScintilla* editor = w.Pages()->Editor(page_of(w, "O&bjetos [2]"));
    editor->setCursorPosition(2, 0);
    editor->insert("/99 NINGUNA\n");
    build(w);
    ok = shoot(w, out + "/error.png") && ok;
    if (argc > 3) ok = shoot_manual(work.path(), QDir(argv[3]).absolutePath()) && ok;
    return ok ? 0 : 1;
}
