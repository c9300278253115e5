// "Jugar aquí": publishing the built story with brxweb, playing the page in WebEngine, the
// transcript, restarting, and every way it can fail. A stand-in brxweb checks the contract; the
// real player plays the example when this build has it.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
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
    // What the page's text windows show (the hidden paragraphs not), and what it waits for.
    QString page_says(TPlayDock& dock, const char* script) {
        QString said;
        bool done = false;
        dock.View()->page()->runJavaScript(QString::fromUtf8(script), [&](const QVariant& v) {
            said = v.toString();
            done = true;
        });
        return QTest::qWaitFor([&] { return done; }, 10000) ? said : QStringLiteral("(sin respuesta)");
    }
    QString shown_text(TPlayDock& dock) {
        return page_says(dock, "[...document.querySelectorAll('.brx-buffer')].map((w) => w.innerText).join('\\n')");
    }
    // Plays to the commands, noting every text the cover shows and whether the transcript was
    // on show meanwhile; true when the node was reached.
    bool play_to(TPlayDock& dock, const QString& game, const QStringList& commands, QStringList* covers, bool* leaked) {
        QSignalSpy reached(&dock, &TPlayDock::ReachedNode);
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            const QString cover = dock.CoverText();
            if (!cover.isEmpty() && (covers->isEmpty() || covers->last() != cover)) covers->append(cover);
            if (!cover.isEmpty() && !dock.TranscriptText().isEmpty()) *leaked = true;
        });
        watch.start(2);
        dock.PlayTo(game, commands);
        const bool told = reached.wait(120000);
        return told && reached.size() == 1 && reached[0][0].toBool();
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

    // Played up to a node, the commands are typed out of sight, the cover counting them; the
    // game then shows itself from the node's command on. A game that ends, or no longer asks
    // for the next command, stops it with the reason, and the game is in view again.
    void plays_to_a_node_out_of_sight_data() {
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<bool>("reaches");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("shown");  // the transcript on show, then what the game waits for
        const QString ok = QStringLiteral("juego.ulx");
        const QString at_three = QStringLiteral("> tres\nRespuesta a tres.\n>|line");
        QTest::newRow("three commands") << QStringList{"uno", "dos", "tres"} << true << ok << at_three;
        QTest::newRow("a key asked on the way") << QStringList{"uno", "tecla", "tres"} << true << ok << at_three;
        QTest::newRow("the node ends the game") << QStringList{"uno", "dos", "acabar"} << true << ok
                                                << QStringLiteral("> acabar\nFin.|fin");
        QTest::newRow("the game ends on the way")
            << QStringList{"uno", "acabar", "tres"} << false << QString::fromUtf8("La partida terminó tras 2 de 3 órdenes: no se llegó al nodo.")
            << QString();
        QTest::newRow("the game no longer answers")
            << QStringList{"uno", "colgar", "tres"} << false
            << QString::fromUtf8("El juego no pidió otra orden en 0.5 s tras 2 de 3 órdenes: la reproducción se detiene.") << QString();
    }
    void plays_to_a_node_out_of_sight() {
        QFETCH(QStringList, commands);
        QFETCH(bool, reaches);
        QFETCH(QString, status);
        QFETCH(QString, shown);
        TPlayDock dock(stand_in);
        dock.resize(600, 400);
        dock.show();
        dock.SetStepWithinMs(500);
        QStringList covers;
        bool leaked = false;
        QCOMPARE(play_to(dock, story("juego.ulx"), commands, &covers, &leaked), reaches);
        QVERIFY(!leaked);
        QVERIFY(!covers.isEmpty());
        QCOMPARE(covers.first(), QString::fromUtf8("Reproduciendo la partida hasta el nodo… (0 de 3)"));
        for (const QString& cover : covers)
            QVERIFY2(cover.startsWith(QString::fromUtf8("Reproduciendo la partida hasta el nodo… (")), qPrintable(cover));
        QVERIFY(dock.CoverText().isEmpty());  // the game is in view again
        QCOMPARE(dock.StatusText(), status);
        QVERIFY(!dock.PlayingTo());
        if (!reaches) return;
        QCOMPARE(dock.TranscriptText(), shown.section('|', 0, 0));
        QCOMPARE(shown_text(dock).simplified(), shown.section('|', 0, 0).simplified());
        QCOMPARE(page_says(dock, "window.brelandix.input()"), shown.section('|', 1));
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
        // Played up to a node of the árbol de partidas: its commands are typed out of sight, and
        // the game shows the node's answer, waiting for the next command.
        QStringList covers;
        bool leaked = false;
        QVERIFY(play_to(dock, game, {"norte", "este"}, &covers, &leaked));
        QVERIFY(!leaked);
        QCOMPARE(dock.TranscriptText().section('\n', 0, 0).remove(' '), QStringLiteral(">este"));
        QVERIFY(dock.TranscriptText().contains("Una caseta de tablas"));
        QVERIFY(!dock.TranscriptText().contains("El sendero serpentea"));
        const QString shown = shown_text(dock);
        QVERIFY2(shown.contains("Una caseta de tablas") && !shown.contains("serpentea") && !shown.contains("PUNTA NEGRA"),
                 qPrintable(shown));
        QCOMPARE(page_says(dock, "window.brelandix.input()"), QStringLiteral("line"));
    }
#endif
};

QTEST_MAIN(TestPlay)
#include "test_play.moc"
