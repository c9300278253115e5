#include "URunDOS.h"

#include <QProcess>

bool LaunchProgram(const QString& program, const QStringList& arguments, const QString& directory) {
    return QProcess::startDetached(program, arguments, directory);
}
