#include <QApplication>

#include <iostream>

#include "UDesktop.h"
#include "UMain.h"
#include "brx/help/BrelandixED.h"
#include "brx/options.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    if (auto status = answer_standard_option(args, "BrelandixED", BrelandixED_help, std::cout)) return *status;
    QApplication app(argc, argv);
    QApplication::setApplicationName(AppTitle);
    LoadSpanishTranslations();
    TfMain fMain;
    fMain.FormShow(app.arguments().mid(1));
    fMain.showMaximized();
    return app.exec();
}
