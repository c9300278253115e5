// "Jugar aquí": publishing the built story with brxweb, playing the page in WebEngine, the
// transcript, restarting, and every way it can fail. A stand-in brxweb checks the contract; the
// real player plays the example when this build has it.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "TPlayDock.h"

class TestPlay : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    const QString stand_in = QStringLiteral(BRX_FIXTURES "/brxweb_page.sh");

    QString story(const QString& name) {
        QFile file(dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write("Glul");
        return file.fileName();
    }
    bool ready(TPlayDock& dock) {
        QSignalSpy spy(&dock, &TPlayDock::Ready);
        return spy.wait(120000) && spy[0][0].toBool();
    }

private slots:
    void plays_and_shows_the_transcript() {
        TPlayDock dock(stand_in);
        dock.show();
        QVERIFY(!dock.Restart());
        dock.Play(story("juego.ulx"));
        QVERIFY(ready(dock));
        QCOMPARE(dock.StatusText(), QStringLiteral("juego.ulx"));
        QTRY_COMPARE_WITH_TIMEOUT(dock.TranscriptText(), QStringLiteral("Bienvenido a juego.ulx\n>"), 10000);
        QVERIFY(dock.Restart());
        QVERIFY(dock.TranscriptText().isEmpty());  // a new game starts with an empty transcript
        QVERIFY(ready(dock));
        QFile times(QFileInfo(dock.PagePath()).dir().filePath("veces"));
        QVERIFY(times.open(QIODevice::ReadOnly));
        QCOMPARE(times.readAll(), QByteArray("x\nx\n"));
    }

    void failures_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("storyName");
        QTest::addColumn<QString>("status");
        QTest::newRow("no brxweb") << "/no/existe/brxweb" << "juego.ulx"
                                   << QString::fromUtf8("No se encontró brxweb (/no/existe/brxweb): no se puede jugar aquí.");
        QTest::newRow("refused story") << stand_in << "mal.ulx" << "";
    }
    void failures() {
        QFETCH(QString, program);
        QFETCH(QString, storyName);
        QFETCH(QString, status);
        TPlayDock dock(program);
        QSignalSpy spy(&dock, &TPlayDock::Ready);
        const QString file = story(storyName);
        dock.Play(file);
        QVERIFY(spy.size() == 1 || spy.wait(10000));
        QCOMPARE(spy[0][0].toBool(), false);
        QCOMPARE(dock.StatusText(), status.isEmpty() ? "brxweb: " + file + ": no es un juego Glulx" : status);
    }

#ifdef BRX_TEST_WEB_PLAYER  // a build without the browser player has no brxweb
    void real_player() {
        const QString brxweb = QStringLiteral(BRX_BIN_DIR "/brxweb");
        if (!QFileInfo::exists(brxweb) || !QFileInfo::exists(QStringLiteral(BRX_BIN_DIR "/web/pagina.html")))
            QSKIP("this build has no browser player");
        QProcess build;
        build.start("bash", {BRX_SOURCE_DIR "/examples/build-example.sh", BRX_BIN_DIR, BRX_SOURCE_DIR "/examples/faro.bxs",
                             BRX_BINARY_DIR "/examples", dir.filePath("faro")});
        QVERIFY(build.waitForFinished(120000) && build.exitCode() == 0);
        const QString game = QString::fromUtf8(build.readAllStandardOutput()).trimmed();
        TPlayDock dock(brxweb);
        dock.resize(800, 600);
        dock.show();
        dock.Play(game);
        QVERIFY(ready(dock));
        QTRY_VERIFY_WITH_TIMEOUT(dock.TranscriptText().contains("PUNTA NEGRA"), 120000);
    }
#endif
};

QTEST_MAIN(TestPlay)
#include "test_play.moc"
