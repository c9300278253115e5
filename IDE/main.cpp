#include <QApplication>

#include "UDesktop.h"
#include "UMain.h"

int main(int argc, char** argv) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);  // for the browser of "Jugar aquí"
    QApplication app(argc, argv);
    QApplication::setApplicationName(AppTitle);
    LoadSpanishTranslations();
    TfMain fMain;
    fMain.FormShow(app.arguments().mid(1));
    fMain.showMaximized();
    return app.exec();
}
