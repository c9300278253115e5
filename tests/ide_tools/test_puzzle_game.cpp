// The worked example's generated code in a small adventure, built through prexol, brxc and
// brxasm with the shipped plug-ins and played in glulxe with brxtest.
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "Cp1252.h"
#include "PuzzleCodeGen.h"
#include "worked_example.h"

namespace {

const QString bin = BRX_BIN_DIR;

// A private copy of the template library: brxc rewrites its plugin.bxl at every run, and other
// tests build games at the same time.
bool copy_library(const QString& dir) {
    QDir(dir).mkpath("lib/bxl");
    for (const QString& file : QDir(bin + "/bxl").entryList(QDir::Files))
        if (!QFile::copy(bin + "/bxl/" + file, dir + "/lib/bxl/" + file)) return false;
    return true;
}

// Runs a tool of bin/ in dir; on failure the test shows what it printed.
bool run(const QString& dir, const QString& tool, const QStringList& args, QString* output) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("BRXCLIBPATH", dir + "/lib");
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(dir);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(bin + "/" + tool, args);
    const bool finished = process.waitForFinished(120000);
    *output = QString::fromLocal8Bit(process.readAll());
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

}  // namespace

class TestPuzzleGame : public QObject {
    Q_OBJECT
private slots:
    void generated_puzzle_plays() {
        if (QStandardPaths::findExecutable("glulxe", {"/usr/games", "/usr/bin"}).isEmpty())
            QSKIP("glulxe is not installed");
        QTemporaryDir dir;
        QVERIFY(copy_library(dir.path()));
        QFile fixture(BRX_FIXTURES "/puerta.sce.in");
        QVERIFY(fixture.open(QIODevice::ReadOnly));
        QString source = QString::fromUtf8(fixture.readAll());
        source.replace("; PUZZLE\n", CodeGen(worked_example()).join("\n") + "\n");
        QFile game(dir.filePath("puerta.TMP"));
        QVERIFY(game.open(QIODevice::WriteOnly));
        game.write(to_cp1252(source));
        game.close();
        QString output;
        QVERIFY2(run(dir.path(), "prexol", {"puerta.TMP"}, &output), qPrintable(output));
        QVERIFY2(run(dir.path(), "brxc", {"puerta.sce"}, &output), qPrintable(output));
        QVERIFY2(output.contains(dir.path() + "/lib"), qPrintable(output));
        QVERIFY2(run(dir.path(), "brxasm", {"-i", "puerta.ula", "-o", "puerta.ulx"}, &output), qPrintable(output));
        QVERIFY2(!output.contains("ERROR") && !output.contains("Warning"), qPrintable(output));
        QVERIFY2(run(dir.path(), "brxtest", {"puerta.ulx", BRX_FIXTURES "/puerta.walk"}, &output),
                 qPrintable(output));
    }
};

QTEST_GUILESS_MAIN(TestPuzzleGame)
#include "test_puzzle_game.moc"
