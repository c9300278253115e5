// Starts the interpreter detached, without waiting and without its output. The build's own
// children are run by TBuildPipeline.
#pragma once

#include <QString>
#include <QStringList>

bool LaunchProgram(const QString& program, const QStringList& arguments, const QString& directory);
