// The index of a source and the definitions that condact arguments name, on the example game
// and on the generated maximal source; the dock's tree, its double-click and its re-index.
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "CondactCatalog.h"
#include "TIndexDock.h"
#include "source_pages.h"



namespace {

// The whole index as text, to compare two of them.
QStringList dump(const TSourceIndex& index) {
    QStringList lines;
    for (int g = 0; g < int(TIndexGroup::Count); ++g)
        for (const TIndexEntry& e : index.groups[g])
            lines << QStringLiteral("%1 %2 %3 %4:%5").arg(g).arg(e.number).arg(e.label).arg(e.place.page).arg(e.place.line);
    for (auto it = index.flags.cbegin(); it != index.flags.cend(); ++it)
        for (const TFlagUse& use : *it)
            lines << QStringLiteral("flag %1 %2:%3 %4 %5").arg(it.key()).arg(use.place.page).arg(use.place.line).arg(use.process).arg(use.text);
    return lines;
}

}  // namespace

class TestIndex : public QObject {
    Q_OBJECT
    const TCondactCatalog& catalog = TCondactCatalog::BuiltIn();
    QVector<TSourcePage> faro = PagesOfSource(ExampleSource());

    int line_of(const QString& header, const QString& text) {
        const int page = PageOfKind(faro, header);
        return int(faro[page].text.split(QLatin1Char(10)).indexOf(text));
    }

private slots:
    void example_groups() {
        const TSourceIndex index = BuildIndex(faro, catalog);
        auto group = [&](TIndexGroup g) { return index.groups[int(g)]; };
        QCOMPARE(group(TIndexGroup::Locations).size(), 11);
        QCOMPARE(group(TIndexGroup::Objects).size(), 11);
        QCOMPARE(group(TIndexGroup::UserMessages).size(), 21);
        // The example grows with the library; every "/N" line of its system messages is one entry.
        const QStringList stx = faro[PageOfKind(faro, "STX")].text.split('\n');
        QCOMPARE(group(TIndexGroup::SystemMessages).size(),
                 stx.filter(QRegularExpression("^/[0-9]+( |;|$)")).size());
        QVERIFY(group(TIndexGroup::SystemMessages).size() > 60);
        QVERIFY(!group(TIndexGroup::Processes).isEmpty());

        const TIndexEntry* location = index.Find(TIndexGroup::Locations, 3);
        QCOMPARE(location->label, QString::fromUtf8("Estás al pie del faro, una"));
        QCOMPARE(location->place, (TPlace{PageOfKind(faro, "LTX"), line_of("LTX", "/3")}));
        // An entry line's comment is no part of the text.
        QCOMPARE(index.Find(TIndexGroup::SystemMessages, 1)->label, QStringLiteral("Puedes ver"));
        // Objects are defined in the objects section; the label adds their text.
        const TIndexEntry* key = index.Find(TIndexGroup::Objects, 2);
        QCOMPARE(key->label, QString::fromUtf8("LLAVE — una llave de hierro"));
        QCOMPARE(key->place.page, PageOfKind(faro, "OBJ"));
        QCOMPARE(index.Find(TIndexGroup::Processes, 0)->label, QStringLiteral("Tabla Respuestas"));
    }

    void flag_uses() {
        const TSourceIndex index = BuildIndex(faro, catalog);
        QStringList uses;
        for (const TFlagUse& use : index.flags.value(11)) uses << use.text;
        QVERIFY2(uses.contains("ZERO 11") && uses.contains("SET 11") && uses.contains("NOTZERO 11"), qPrintable(uses.join('|')));
        // COPYFF 34 33 tests one flag and sets the other; a value argument is no flag.
        QVERIFY(index.flags.contains(34) && index.flags.contains(33));
        for (const TFlagUse& use : index.flags.value(5)) QVERIFY(!use.text.startsWith("MESSAGE"));
        QVERIFY(!index.flags.contains(-1));
    }

    void references_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("header");  // empty: no reference
        QTest::addColumn<QString>("target");
        QTest::newRow("message") << " MESSAGE 5" << 10 << "MTX" << "/5";
        QTest::newRow("caret inside") << " MES 12" << 6 << "MTX" << "/12";
        QTest::newRow("location") << " GOTO 3" << 6 << "LTX" << "/3";
        QTest::newRow("location plus") << " LISTAT 9" << 8 << "LTX" << QString::fromUtf8("/9 ; lo que hay dentro del baúl (el objeto 9): nunca se visita");
        QTest::newRow("object") << " PRESENT 2" << 9 << "OBJ" << "/2 9  1 LLAVE       _ 00000000000000000000000000000000";
        QTest::newRow("second argument") << " PLACE 2 7" << 9 << "LTX" << "/7";
        QTest::newRow("system message") << " SYSMESS 26" << 10 << "STX" << "/26";
        QTest::newRow("flag") << " LET 5 3" << 6 << "" << "";
        QTest::newRow("missing text") << " MESSAGE 99" << 10 << "" << "";
        QTest::newRow("condact name") << " MESSAGE 5" << 3 << "" << "";
        QTest::newRow("entry line") << "N 5" << 2 << "" << "";
        QTest::newRow("in a comment") << " DONE ; MESSAGE 5" << 16 << "" << "";
        QTest::newRow("unknown condact") << " FROBNICATE 5" << 12 << "" << "";
    }
    void references() {
        QFETCH(QString, line);
        QFETCH(int, column);
        QFETCH(QString, header);
        QFETCH(QString, target);
        const TSourceIndex index = BuildIndex(faro, catalog);
        const auto place = FindReference(index, catalog, line, column);
        if (header.isEmpty()) {
            QVERIFY(!place);
        } else {
            QVERIFY(place);
            QCOMPARE(*place, (TPlace{PageOfKind(faro, header), line_of(header, target)}));
        }
    }

    void process_reference() {
        const TSourceIndex index = BuildIndex(faro, catalog);
        const auto place = FindReference(index, catalog, " PROCESS 8", 10);
        QVERIFY(place);
        QCOMPARE(faro[place->page].header, QStringLiteral("PRO 8"));
        QCOMPARE(place->line, 0);
    }

    // Made again from its cache after edits, the index is the one made from nothing: a changed
    // page, a page gone (the later ones move up) and a page added.
    void cached_index_follows_every_edit() {
        TIndexCache cache;
        QVector<TSourcePage> pages = faro;
        QCOMPARE(dump(BuildIndex(pages, catalog, &cache)), dump(BuildIndex(pages, catalog)));
        const int ltx = PageOfKind(pages, "LTX");
        const int pro = PageOfKind(pages, "PRO 1");
        const std::function<void()> edits[] = {
            [&] { pages[ltx].text.replace("/3\n", "/33\nUna sala nueva.\n/3\n"); },
            [&] { pages[pro].text += "_ _\n SET 77\n"; },
            [&] { pages.remove(ltx); },
            [&] { pages.insert(1, {"PRO 99", "_ _\n CLEAR 78\n"}); },
        };
        for (const auto& edit : edits) {
            edit();
            QCOMPARE(dump(BuildIndex(pages, catalog, &cache)), dump(BuildIndex(pages, catalog)));
        }
        QVERIFY(BuildIndex(pages, catalog, &cache).flags.contains(78));
    }

    void maximal_source() {
        QTemporaryDir dir;
        const QVector<TSourcePage> pages = PagesOfSource(GeneratedSource(QDir(dir.path())));
        const TSourceIndex index = BuildIndex(pages, catalog);
        QCOMPARE(index.groups[int(TIndexGroup::Locations)].size(), 256);
        QCOMPARE(index.groups[int(TIndexGroup::Objects)].size(), 255);
        QCOMPARE(index.groups[int(TIndexGroup::UserMessages)].size(), 2500);
        QCOMPARE(index.groups[int(TIndexGroup::Processes)].size(), 256);
        QVERIFY(index.flags.size() > 200);
        QVERIFY(index.Find(TIndexGroup::Locations, 255)->label.startsWith("la ") ||
                !index.Find(TIndexGroup::Locations, 255)->label.isEmpty());
    }

    void dock_follows_edits() {
        QVector<TSourcePage> pages = faro;
        TIndexDock dock([&] { return pages; }, catalog);
        QCOMPARE(dock.Current().groups[0].size(), 11);  // the first question makes the index
        dock.show();
        QTreeWidget* tree = dock.Tree();
        QCOMPARE(tree->topLevelItemCount(), 6);
        QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("Localidades (11)"));
        tree->topLevelItem(0)->setExpanded(true);

        const int ltx = PageOfKind(pages, "LTX");
        pages[ltx].text += "/11\nUna cueva nueva.\n";
        dock.Schedule();
        QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("Localidades (11)"));  // not before the pause
        QTRY_COMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("Localidades (12)"));
        QVERIFY(tree->topLevelItem(0)->isExpanded());
        dock.hide();  // hidden, it waits until asked
        pages[ltx].text += "/12\nOtra.\n";
        dock.Schedule();
        QTest::qWait(TIndexDock::DelayMs * 2);
        QCOMPARE(dock.Index().groups[0].size(), 12);
        QCOMPARE(dock.Current().groups[0].size(), 13);
        dock.show();

        QSignalSpy go(&dock, &TIndexDock::Go);
        QTreeWidgetItem* cave = tree->topLevelItem(0)->child(11);
        QCOMPARE(cave->text(0), QString::fromUtf8("11  Una cueva nueva."));
        emit tree->itemDoubleClicked(cave, 0);
        QCOMPARE(go.size(), 1);
        QCOMPARE(go[0][0].value<TPlace>(), (TPlace{ltx, int(pages[ltx].text.split(QLatin1Char(10)).indexOf("/11"))}));
        emit tree->itemDoubleClicked(tree->topLevelItem(1), 0);  // a group heading goes nowhere
        QCOMPARE(go.size(), 1);
    }
};

QTEST_MAIN(TestIndex)
#include "test_index.moc"
