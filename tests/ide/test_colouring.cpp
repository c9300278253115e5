// The colourings: a fixture page styled by each built-in colouring against its golden styling,
// the colouring files shipped beside the program, and a colouring file that replaces one.
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "UColouring.h"

namespace {

QString read_text(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) qFatal("missing %s", qPrintable(path));
    return QString::fromUtf8(file.readAll());
}

// One digit per character: the token style of that character.
QString styling(const TColouring& colouring, const QString& page) {
    QStringList lines;
    for (const QString& line : page.split('\n')) {
        QString digits;
        for (const TSpan& span : ColourLine(colouring, line)) digits += QString(span.length, QChar('0' + span.style));
        lines << digits;
    }
    return lines.join('\n');
}

const QString fixtures = QStringLiteral(BRX_IDE_FIXTURES);

bool same_colouring(const TColouring& a, const TColouring& b) {
    if (a.keywords != b.keywords || a.caseSensitive != b.caseSensitive || a.stringDelimiter != b.stringDelimiter ||
        a.lineComment != b.lineComment)
        return false;
    for (int s = 0; s < StyleCount; ++s) {
        const TStyleLook &x = a.looks[s], &y = b.looks[s];
        if (x.color != y.color || x.bold != y.bold || x.italic != y.italic || x.underline != y.underline) return false;
    }
    return true;
}

}  // namespace

class TestColouring : public QObject {
    Q_OBJECT
private slots:
    // The actions and the conditions of the condact table, each word once, sorted.
    void keyword_lists() {
        for (const QStringList* words : {&CodeKeywords(), &CodeConditions()}) {
            QStringList sorted = *words;
            sorted.sort();
            sorted.removeDuplicates();
            QCOMPARE(sorted, *words);
        }
        for (const char* action : {"DONE", "OK", "NOTDONE", "GET", "MES", "MESSAGE"}) QVERIFY2(CodeKeywords().contains(action), action);
        for (const char* condition : {"PRESENT", "AT", "EQ", "CARRIED", "NOUN2"}) QVERIFY2(CodeConditions().contains(condition), condition);
        QCOMPARE(CodeKeywords().size() + CodeConditions().size(), QSet<QString>(CodeKeywords().begin(), CodeKeywords().end())
                                                                       .unite(QSet<QString>(CodeConditions().begin(), CodeConditions().end()))
                                                                       .size());
    }

    void golden_styling_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("golden");
        QTest::newRow("code") << int(TColouringKind::Code) << "process-page.code.styles";
        QTest::newRow("data") << int(TColouringKind::Data) << "process-page.data.styles";
    }
    void golden_styling() {
        QFETCH(int, kind);
        QFETCH(QString, golden);
        const QString page = read_text(fixtures + "/process-page.txt");
        if (qEnvironmentVariableIsSet("BRX_UPDATE_GOLDEN")) {
            QFile out(fixtures + '/' + golden);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(styling(BuiltInColouring(TColouringKind(kind)), page).toUtf8());
        }
        QCOMPARE(styling(BuiltInColouring(TColouringKind(kind)), page), read_text(fixtures + '/' + golden));
    }

    void shipped_files_reproduce_the_built_in_colourings_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("file");
        QTest::newRow("code") << int(TColouringKind::Code) << "CodeHighLight.ini";
        QTest::newRow("data") << int(TColouringKind::Data) << "DataHighLight.ini";
        QTest::newRow("vocabulary") << int(TColouringKind::Vocabulary) << "VocHighLight.ini";
    }
    void shipped_files_reproduce_the_built_in_colourings() {
        QFETCH(int, kind);
        QFETCH(QString, file);
        TColouring loaded;  // starts empty, so every value must come from the file
        loaded.looks[StyleKeyword].color = Qt::red;
        QVERIFY(LoadColouringFile(QStringLiteral(BRX_BIN_DIR "/") + file, loaded, nullptr));
        QVERIFY(same_colouring(loaded, BuiltInColouring(TColouringKind(kind))));
    }

    void a_file_replaces_a_colouring() {
        QTemporaryDir dir;
        const QString path = dir.filePath("CodeHighLight.ini");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Colouring]\nKeywords=coger, DONE\nCaseSensitive=1\nLineComment=;\n[Keyword]\nColor=#008000\n"
                   "[String]\nColor=nonsense\n");
        file.close();
        TColouring colouring = BuiltInColouring(TColouringKind::Code);
        QVERIFY(LoadColouringFile(path, colouring, nullptr));
        QCOMPARE(colouring.looks[StyleKeyword].color, QColor("#008000"));
        QVERIFY(colouring.looks[StyleKeyword].bold);                  // kept: not in the file
        QCOMPARE(colouring.looks[StyleString].color, BuiltInColouring(TColouringKind::Code).looks[StyleString].color);  // an unknown colour is ignored
        QCOMPARE(styling(colouring, "coger DONE done GET \"x\" ; nota"), QString("111110111100000000002220444444"));
    }

    void unreadable_file_keeps_the_colouring() {
        TColouring colouring = BuiltInColouring(TColouringKind::Vocabulary);
        QString error;
        QVERIFY(!LoadColouringFile("/no/such/VocHighLight.ini", colouring, &error));
        QVERIFY(error.contains("/no/such/VocHighLight.ini"));
        QVERIFY(same_colouring(colouring, BuiltInColouring(TColouringKind::Vocabulary)));
    }
};

QTEST_APPLESS_MAIN(TestColouring)
#include "test_colouring.moc"
