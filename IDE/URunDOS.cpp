#include "URunDOS.h"

#include <QDir>
#include <QEventLoop>
#include <QProcess>

#include "UCodepage.h"

namespace {

// Cuts complete lines off the front of buffer; at the end, what is left is a line too. The
// buffer is shortened once, so a large chunk costs its length, not its length times its lines.
void hand_lines(QByteArray& buffer, bool atEnd, const std::function<void(const QString&)>& appendLine) {
    const auto hand = [&](qsizetype from, qsizetype to) {
        if (to > from && buffer[to - 1] == '\r') --to;
        appendLine(DecodeCp1252(buffer.mid(from, to - from)));
    };
    qsizetype start = 0, newline;
    while ((newline = buffer.indexOf('\n', start)) >= 0) {
        hand(start, newline);
        start = newline + 1;
    }
    if (atEnd && start < buffer.size()) {
        hand(start, buffer.size());
        start = buffer.size();
    }
    buffer.remove(0, start);
}

}  // namespace

TRunResult RunDOS(const QString& program, const QStringList& arguments, bool capture, const QString& workingDir,
                  const std::function<void(const QString&)>& appendLine) {
    if (!workingDir.isEmpty() && !QDir::setCurrent(workingDir))
        return {TRunOutcome::BadDirectory, QStringLiteral("No se puede entrar en el directorio %1.").arg(workingDir)};
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.setStandardInputFile(QProcess::nullDevice());
    QByteArray pending;
    // Draining as the child writes keeps a child with much output from blocking on a full pipe.
    QObject::connect(&child, &QProcess::readyReadStandardOutput, [&] {
        const QByteArray chunk = child.readAllStandardOutput();
        if (!capture) return;
        pending += chunk;
        hand_lines(pending, false, appendLine);
    });
    QEventLoop loop;
    QObject::connect(&child, &QProcess::finished, &loop, &QEventLoop::quit);
    child.start(program, arguments);
    if (!child.waitForStarted(-1)) return {TRunOutcome::NotStarted, child.errorString()};
    if (child.state() != QProcess::NotRunning) loop.exec();
    pending += child.readAllStandardOutput();
    if (capture) hand_lines(pending, true, appendLine);
    const bool failed = child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0;
    return {TRunOutcome::Ran, QString(), failed};
}

bool LaunchProgram(const QString& program, const QStringList& arguments, const QString& directory) {
    return QProcess::startDetached(program, arguments, directory);
}
