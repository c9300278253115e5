// "Jugar aquí": publishing the built story with brxweb, playing the page in WebEngine, the
// transcript, restarting, and every way it can fail. A stand-in brxweb checks the contract; the
// real player plays the example when this build has it.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>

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

    // However quickly or slowly the page is published, and however soon the next game starts,
    // every Play is answered exactly once, and the last one is the game on show.
    void one_ready_for_every_play_data() {
        QTest::addColumn<QString>("delay");
        QTest::addColumn<bool>("playedTwice");
        for (const char* delay : {"0", "0.005", "0.02", "0.05", "0.2", "0.6"}) {
            QTest::addRow("publisher %ss", delay) << delay << false;
            QTest::addRow("publisher %ss, played again at once", delay) << delay << true;
        }
    }
    void one_ready_for_every_play() {
        QFETCH(QString, delay);
        QFETCH(bool, playedTwice);
        qputenv("BRXWEB_DELAY", delay.toLatin1());
        TPlayDock dock(stand_in);
        dock.show();
        QSignalSpy spy(&dock, &TPlayDock::Ready);
        dock.Play(story("uno.ulx"));
        if (playedTwice) {
            QTest::qWait(delay.toDouble() * 500);
            dock.Play(story("dos.ulx"));
        }
        QVERIFY(spy.wait(30000));
        QTest::qWait(1000);  // nothing more comes
        qunsetenv("BRXWEB_DELAY");
        QCOMPARE(spy.size(), playedTwice ? 2 : 1);
        if (playedTwice) QCOMPARE(spy[0][0].toBool(), false);  // the first game never showed
        QCOMPARE(spy.last()[0].toBool(), true);
        QTRY_COMPARE_WITH_TIMEOUT(dock.TranscriptText(), "Bienvenido a " + QString(playedTwice ? "dos" : "uno") + ".ulx\n>",
                                  10000);
    }

    // A first game and the one after it, the publisher taking a little longer each time: every
    // game is told ready once, and it is the page of that game.
    void ready_whatever_the_publisher_takes() {
        const QString game = story("juego.ulx");
        for (int ms = 0; ms <= 30; ms += 2) {
            TPlayDock dock(stand_in);
            dock.show();
            qputenv("BRXWEB_DELAY", QByteArray::number(ms / 1000.0, 'f', 3));
            for (int play = 1; play <= 2; ++play) {
                QSignalSpy spy(&dock, &TPlayDock::Ready);
                dock.Play(game);
                const bool told = spy.wait(15000);
                QTest::qWait(100);
                QVERIFY2(told, qPrintable(QString("publisher %1 ms, game %2: never ready").arg(ms).arg(play)));
                QCOMPARE(spy.size(), 1);
                QVERIFY(spy[0][0].toBool());
                QCOMPARE(dock.View()->url(), QUrl::fromLocalFile(dock.PagePath()));
            }
            qunsetenv("BRXWEB_DELAY");
        }
    }

    // A game started while the one before is still loading its page: each is told once, the
    // first that it will not be played, the second that it is ready.
    void played_again_while_the_page_loads() {
        TPlayDock dock(stand_in);
        dock.show();
        for (int round = 0; round < 5; ++round) {
            QSignalSpy spy(&dock, &TPlayDock::Ready);
            dock.Play(story("uno.ulx"));
            QVERIFY(QTest::qWaitFor([&] { return dock.StatusText() == "uno.ulx" || !spy.isEmpty(); }, 10000));
            const bool loading = spy.isEmpty();  // published, the page not loaded yet
            dock.Play(story("dos.ulx"));
            QTRY_VERIFY_WITH_TIMEOUT(!spy.isEmpty() && spy.last()[0].toBool(), 30000);
            QTest::qWait(300);
            QCOMPARE(spy.size(), 2);
            QCOMPARE(spy[0][0].toBool(), !loading);
            QTRY_COMPARE_WITH_TIMEOUT(dock.TranscriptText(), QString("Bienvenido a dos.ulx\n>"), 10000);
        }
    }

    void failures_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("storyName");
        QTest::addColumn<QString>("status");
        QTest::newRow("no brxweb") << "/no/existe/brxweb" << "juego.ulx"
                                   << QString::fromUtf8("No se encontró brxweb (/no/existe/brxweb): no se puede jugar aquí.");
        QTest::newRow("refused story") << stand_in << "mal.ulx" << "";
        QTest::newRow("no page written") << stand_in << "nada.ulx" << QString::fromUtf8("El navegador no pudo abrir PAGE.");
    }
    void failures() {
        QFETCH(QString, program);
        QFETCH(QString, storyName);
        QFETCH(QString, status);
        TPlayDock dock(program);
        QSignalSpy spy(&dock, &TPlayDock::Ready);
        const QString file = story(storyName);
        dock.Play(file);
        QVERIFY(spy.size() == 1 || spy.wait(30000));
        QCOMPARE(spy[0][0].toBool(), false);
        QCOMPARE(dock.StatusText(), status.isEmpty() ? "brxweb: " + file + ": no es un juego Glulx"
                                                     : QString(status).replace("PAGE", dock.PagePath()));
        QTest::qWait(200);
        QCOMPARE(spy.size(), 1);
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
        // Played up to a node of the árbol de partidas: its commands are typed as the game asks.
        dock.PlayTo(game, {"norte", "este"});
        QTRY_VERIFY_WITH_TIMEOUT(dock.TranscriptText().contains("Una caseta de tablas"), 60000);
        QVERIFY(dock.TranscriptText().contains("El sendero serpentea"));
    }
#endif
};

QTEST_MAIN(TestPlay)
#include "test_play.moc"
