#include <QApplication>

#include "UAbout.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TfAbout about;
    about.show();
    return app.exec();
}
