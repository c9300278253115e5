#include <QApplication>

#include "UDesktop.h"
#include "UMain.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(AppTitle);
    LoadSpanishTranslations();
    TfMain fMain;
    fMain.FormShow(app.arguments().mid(1));
    fMain.showMaximized();
    return app.exec();
}
