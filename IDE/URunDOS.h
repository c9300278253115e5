// Runs one stage of a build as a child process and waits for it while the window goes on
// processing its events. The program gets its arguments as a list, never through a shell.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

enum class TRunOutcome { Ran, BadDirectory, NotStarted };

struct TRunResult {
    TRunOutcome outcome;
    QString error;      // why the directory could not be entered or the program not started
    bool failed = false;  // the child ended with a non-zero status or crashed
};

// With capture, every line the child writes to its standard output or error is handed to
// appendLine as it arrives, decoded as Windows-1252; a last line without a line break is a line
// too. A non-empty workingDir becomes the editor's current directory first. The child's standard
// input is empty.
TRunResult RunDOS(const QString& program, const QStringList& arguments, bool capture, const QString& workingDir,
                  const std::function<void(const QString&)>& appendLine);

// Starts a program detached, without waiting and without its output.
bool LaunchProgram(const QString& program, const QStringList& arguments, const QString& directory);
