// The map: locations and exits read from the example and the maximal source, laid out by
// Graphviz, drawn, clicked, and exported to PNG and SVG.
#include <QGraphicsView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "CondactCatalog.h"
#include "TMapWindow.h"
#include "source_pages.h"

class TestMap : public QObject {
    Q_OBJECT
    QVector<TSourcePage> faro = PagesOfSource(ExampleSource());
    TMapModel map_of(const QVector<TSourcePage>& pages) {
        return ReadMap(pages, BuildIndex(pages, TCondactCatalog::BuiltIn()));
    }

private slots:
    void example_model() {
        const TMapModel map = map_of(faro);
        QCOMPARE(map.locations.size(), 11);
        QCOMPARE(map.locations[3].name, QString::fromUtf8("Faro"));
        QCOMPARE(map.exits.size(), 17);
        QStringList exits;
        for (const TMapExit& exit : map.exits) exits << QStringLiteral("%1 %2 %3").arg(exit.from).arg(exit.word).arg(exit.to);
        QVERIFY(exits.contains("2 E 4") && exits.contains("4 SALIR 2") && exits.contains("8 ENTRAR 7"));
    }

    // A location's name where the game gives one, else a short label from its text that no other
    // location shares.
    void location_names() {
        QStringList labels;
        for (const TMapLocation& l : map_of(faro).locations) labels << l.name;
        QCOMPARE(labels, QString::fromUtf8("Faro de punta|Playa|Sendero|Faro|Caseta|Planta baja|Peldaños de hierro|"
                                           "Alto del faro|Galería rodea|Dentro del baúl|Sobre la mesa")
                             .split('|'));
        const QVector<TSourcePage> pages{
            {"LTX", "/1\nEstás en una sala de paredes blancas.\n/2\nEstás en una sala de paredes negras.\n"
                    "/3\nESTÁS EN UNA COCINA.\n/4\nEstás en una sala de paredes blancas.\n"},
            {"PRO 16", "_ COCINA ; ve a la cocina\n LET 249 3\n DONE\n_ DESVAN\n LET 249 4\n"}};
        labels.clear();
        for (const TMapLocation& l : map_of(pages).locations) labels << l.name;
        QCOMPARE(labels, QString::fromUtf8("Sala de paredes blancas|Sala de paredes negras|Cocina|Desvan").split('|'));
    }

    void exit_to_unknown_location() {
        QVector<TSourcePage> pages{{"CON", "/1 N 2 ; comentario 7 8\n/2 S 1\n/3 X\n"}};
        const TMapModel map = map_of(pages);
        QCOMPARE(map.exits.size(), 2);  // the comment and a word without destination are no exits
        QCOMPARE(map.locations.size(), 3);
        QCOMPARE(map.locations[0].place, (TPlace{0, 0}));
    }

    void layout_covers_every_location_and_exit() {
        const TMapModel map = map_of(faro);
        const TMapGraph graph(map);
        const TMapLayout& layout = graph.Layout();
        QCOMPARE(layout.nodes.size(), map.locations.size());
        QCOMPARE(layout.edges.size(), map.exits.size());
        for (const TMapNodeLayout& node : layout.nodes) {
            QVERIFY(!node.box.isEmpty());
            QVERIFY(layout.bounds.adjusted(-1, -1, 1, 1).contains(node.box));
        }
        for (const TMapEdgeLayout& edge : layout.edges) {
            QVERIFY(edge.curve.size() >= 4);
            QVERIFY(!edge.word.isEmpty());
        }
        QCOMPARE(layout.nodes[1].label, QString::fromUtf8("1\nPlaya"));
    }

    // The plug-in files are the ones Graphviz's configuration names, whatever their version.
    void plugin_files_from_configuration() {
        const QString config = "# libgvplugin_old.so.5 core {\n"
                               "libgvplugin_core.so.8 core {\n\tdevice {\n\t\tdot:dot 1\n\t}\n"
                               "\trender {\n\t\tsvg x {\n\t\t}\n\t}\n}\n"
                               "/opt/gv/libgvplugin_neato_layout.so.8.1 neato_layout {\n\tlayout {\n\t\tneato 0\n\t}\n}\n";
        const QMap<QString, QString> files = GraphvizPluginFiles(config, "/usr/lib/graphviz");
        QCOMPARE(files, (QMap<QString, QString>{{"core", "/usr/lib/graphviz/libgvplugin_core.so.8"},
                                                {"neato_layout", "/opt/gv/libgvplugin_neato_layout.so.8.1"}}));
    }

    void maximal_map() {
        QTemporaryDir dir;
        const TMapModel map = map_of(PagesOfSource(GeneratedSource(QDir(dir.path()))));
        QCOMPARE(map.locations.size(), 256);
        const TMapGraph graph(map);
        QCOMPARE(graph.Layout().nodes.size(), 256);
        QCOMPARE(graph.Layout().edges.size(), map.exits.size());
    }

    void export_formats() {
        QTemporaryDir dir;
        TMapWindow window([](const QString&) { return QString(); }, [](const QString&) {});
        window.ShowMap(map_of(faro));
        QString error;
        QVERIFY2(window.ExportTo(dir.filePath("mapa.svg"), "svg", &error), qPrintable(error));
        QVERIFY2(window.ExportTo(dir.filePath("mapa.png"), "png", &error), qPrintable(error));
        QFile svg(dir.filePath("mapa.svg")), png(dir.filePath("mapa.png"));
        QVERIFY(svg.open(QIODevice::ReadOnly) && png.open(QIODevice::ReadOnly));
        const QByteArray svg_bytes = svg.readAll();
        QVERIFY(svg_bytes.contains("<svg") && svg_bytes.contains(QString::fromUtf8("Peldaños de hierro").toUtf8()));
        QVERIFY(png.readAll().startsWith("\x89PNG"));
    }

    void export_failures() {
        QTemporaryDir dir;
        QStringList reports;
        QStringList asked;
        QString answer = dir.filePath("no/existe/mapa.png");
        TMapWindow window([&](const QString& format) { asked << format; return answer; },
                          [&](const QString& message) { reports << message; });
        window.ShowMap(map_of(faro));
        window.ExportClick("png");
        QCOMPARE(asked, QStringList{"png"});
        QCOMPARE(reports.size(), 1);
        QVERIFY2(reports[0].startsWith("No se pudo escribir " + answer + ": "), qPrintable(reports[0]));
        QString error;
        QVERIFY(!window.ExportTo(dir.filePath("mapa.xyz"), "xyz", &error));
        QCOMPARE(error, QString::fromUtf8("No se pudo dibujar el mapa en formato XYZ."));
        answer.clear();  // cancelled: nothing written, nothing reported
        window.ExportClick("svg");
        QCOMPARE(reports.size(), 1);
    }

    void click_opens_location() {
        TMapWindow window([](const QString&) { return QString(); }, [](const QString&) {});
        const TMapModel map = map_of(faro);
        window.ShowMap(map);
        window.show();
        QSignalSpy go(&window, &TMapWindow::Go);
        const TMapNodeLayout& node = window.Graph()->Layout().nodes[4];
        QGraphicsView* view = window.View();
        view->centerOn(node.box.center());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->mapFromScene(node.box.center()));
        QCOMPARE(go.size(), 1);
        QCOMPARE(go[0][0].value<TPlace>(), map.locations[4].place);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->mapFromScene(window.Graph()->Layout().bounds.topLeft()));
        QCOMPARE(go.size(), 1);
    }
};

QTEST_MAIN(TestMap)
#include "test_map.moc"
