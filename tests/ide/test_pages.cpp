// The page model without a window: header test, captions both ways, splitting and joining,
// process numbers, line mapping, and the rules of a build.
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "UBuildRules.h"
#include "UCodepage.h"
#include "UPages.h"

namespace {

// Returns a value, so it can't use QVERIFY, which leaves through a bare return. A missing fixture
// therefore ends the whole run with qFatal. BRX_IDE_FIXTURES must be defined by the build as a
// quoted string, since it is pasted to the literal beside it.
QByteArray read_fixture(const QString& name) {
    QFile file(QStringLiteral(BRX_IDE_FIXTURES "/") + name);
    if (!file.open(QIODevice::ReadOnly)) qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

// Only caption and text travel from the splitter to the joiner, and page.kind is dropped.
// JoinPages must therefore rebuild each header line from the caption alone, which is why a header
// spelled another way comes back in the standard spelling.
QByteArray round_trip(const QByteArray& bytes) {
    QVector<TPageText> texts;
    for (const TPageSource& page : SplitSource(DecodeCp1252(bytes))) texts.append({page.caption, page.text});
    return EncodeCp1252(JoinPages(texts));
}

}  // namespace

// Checks the functions that turn a source file into captioned pages and back, and those that
// surround a build. A slot with a "_data" partner runs once for each row, and its QFETCH calls
// must use the column names and types declared there. The tests share no state, so their order is
// free. Files are read from the fixtures, and cleanup_list alone writes, into a temporary
// directory.
class TestPages : public QObject {
    Q_OBJECT
private slots:
    // The rows fix the rule: a slash and a three-character key that doesn't start with a digit,
    // known or not, with blanks allowed around it. Text after the key is accepted for PRO but not
    // for OBJ, so "/OBJ ; lista" stays in its page as text, as do numbered entries such as "/12".
    void header_test_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("header");
        QTest::newRow("ctl") << "/CTL" << true;
        QTest::newRow("bare pro") << "/PRO" << true;
        QTest::newRow("pro lower case") << "/pro 3" << true;
        QTest::newRow("blanks around") << "   /VOC \t" << true;
        QTest::newRow("pro with comment") << "/PRO 5 ; principal" << true;
        QTest::newRow("unknown key") << "/XYZ" << true;
        QTest::newRow("numbered entry") << "/123" << false;
        QTest::newRow("short number") << "/12" << false;
        QTest::newRow("digit key") << "/9AB" << false;
        QTest::newRow("obj with comment") << "/OBJ ; lista" << false;
        QTest::newRow("five characters") << "/PROC" << false;
        QTest::newRow("longer word") << "/PROCESO" << false;
        QTest::newRow("no slash") << "PRO 5" << false;
        QTest::newRow("empty") << "" << false;
    }
    void header_test() {
        QFETCH(QString, line);
        QFETCH(bool, header);
        QCOMPARE(IsSectionHeader(line), header);
    }

    // The number is trimmed, so "PRO  12 " and "PRO 12" share the caption "P&12", while process 0
    // has a caption of its own. INTERRUPT matches in either case but PRO does not: "pro 3" passes
    // as a header yet keeps its text as caption, like the unknown "XYZ".
    void header_to_caption_data() {
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("caption");
        const char* rows[][2] = {
            {"DEF", "Definiciones"},        {"CTL", "Con&trol"},          {"LTX", "&Localidades"},
            {"OTX", "&Objetos"},            {"CON", "&Conexiones"},       {"VOC", "&Vocabulario"},
            {"STX", "Msj. &Sistema"},       {"MTX", "&Msj. Usuario"},     {"OBJ", "O&bjetos [2]"},
            {"PRO 0", "Tabla &Respuestas"}, {"PRO 12", "P&12"},           {"PRO  12 ", "P&12"},
            {"PRO INTERRUPT 7", "P&7 [INT]"}, {"PRO interrupt 4", "P&4 [INT]"}, {"pro 3", "pro 3"},
            {"XYZ", "XYZ"},                 {"PRO", "P&"},
        };
        // The input doubles as the row name, so a failure report shows which header was tried.
        for (auto& row : rows) QTest::newRow(row[0]) << QString(row[0]) << QString(row[1]);
    }
    void header_to_caption() {
        QFETCH(QString, header);
        QFETCH(QString, caption);
        QCOMPARE(HeaderToCaption(header), caption);
    }

    // Not an exact mirror of the table above. "Definiciones" gives an empty header, as that page's
    // text stands before the first header line, and "P&7 [INT]" gives "PRO INTERRUPT 7 " with a
    // trailing blank. That blank reaches the saved file, so dropping it would change its bytes.
    void caption_to_header_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("header");
        const char* rows[][2] = {
            {"Definiciones", ""},        {"Con&trol", "CTL"},      {"&Localidades", "LTX"},
            {"&Objetos", "OTX"},         {"&Conexiones", "CON"},   {"&Vocabulario", "VOC"},
            {"Msj. &Sistema", "STX"},    {"&Msj. Usuario", "MTX"}, {"O&bjetos [2]", "OBJ"},
            {"Tabla &Respuestas", "PRO 0"}, {"P&12", "PRO 12"},    {"P&7 [INT]", "PRO INTERRUPT 7 "},
            {"pro 3", "pro 3"},          {"XYZ", "XYZ"},
        };
        for (auto& row : rows) QTest::newRow(row[0]) << QString(row[0]) << QString(row[1]);
    }
    void caption_to_header() {
        QFETCH(QString, caption);
        QFETCH(QString, header);
        QCOMPARE(CaptionToHeader(caption), header);
    }

    // Windows-1252 leaves a few bytes such as 0x81 unassigned. They must survive decoding and
    // encoding too, or opening and saving a file would damage it.
    void cp1252_keeps_every_byte() {
        QByteArray all(256, 0);
        for (int b = 0; b < 256; ++b) all[b] = char(b);
        QCOMPARE(EncodeCp1252(DecodeCp1252(all)), all);
        QCOMPARE(DecodeCp1252("\x80\x93\x94"), QString::fromUtf8("€“”"));
        // Counts characters that have no byte in the code page. Here the check mark becomes "?"
        // and counts as one, while the real "?" behind it gives the same byte and isn't counted.
        qsizetype lost = 0;
        QCOMPARE(EncodeCp1252(QString::fromUtf8("ñ€✓?"), &lost), QByteArray("\xf1\x80??"));
        QCOMPARE(lost, 1);
    }

    void split_canonical_source() {
        const QVector<TPageSource> pages = SplitSource(DecodeCp1252(read_fixture("canonical.sce")));
        QStringList captions, kinds;
        for (const TPageSource& page : pages) captions << page.caption, kinds << page.kind;
        // Pages keep the order of the file and are not sorted by number: "P&7 [INT]" stands before
        // "P&12" because the source has it so.
        QCOMPARE(captions, QStringList({"Definiciones", "Con&trol", "&Vocabulario", "Msj. &Sistema", "&Msj. Usuario",
                                        "&Objetos", "&Localidades", "&Conexiones", "O&bjetos [2]",
                                        "Tabla &Respuestas", "P&1", "P&7 [INT]", "P&12"}));
        QCOMPARE(kinds.mid(0, 3), QStringList({"DEF", "CTL", "VOC"}));
        // Text before the first header belongs to page 0, and the unassigned byte 0x81 is still in
        // it.
        QCOMPARE(pages[0].text, DecodeCp1252("; Aventura de prueba \xe9\xf1\x80\x81 (Windows-1252)\n\n"));
        // "/0" and "/OBJ ; lista" are not section headers, so they stay inside the page instead of
        // cutting it.
        QCOMPARE(pages[6].text, QString("/0\nUna sala \u201cvac\u00eda\u201d.\n/OBJ ; lista\n"));
        // An empty section gives an empty text, whereas the blank lines of the last page are kept.
        // Losing that difference would break the byte-for-byte round trip.
        QCOMPARE(pages[10].text, QString());
        QCOMPARE(pages[12].text, QString("\n\n"));
        QCOMPARE(ColouringOfKind(pages[9].kind), TColouringKind::Code);
        QCOMPARE(ColouringOfKind(pages[2].kind), TColouringKind::Vocabulary);
        QCOMPARE(ColouringOfKind(pages[1].kind), TColouringKind::None);
        QCOMPARE(ColouringOfKind(pages[3].kind), TColouringKind::Data);
        // Kinds are compared with case: "pro" is not "PRO" and is coloured as data, not as code.
        QCOMPARE(ColouringOfKind("pro"), TColouringKind::Data);
    }

    // A respelled source changes on its first save, but the result must then map to itself, so
    // saving again alters nothing.
    void round_trips_byte_for_byte_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("expected");
        QTest::newRow("canonical") << "canonical.sce" << "canonical.sce";
        QTest::newRow("first line a header") << "starts-with-ctl.sce" << "starts-with-ctl.sce";
        QTest::newRow("other spellings") << "respelled.sce" << "respelled.expected";
        QTest::newRow("saved again") << "respelled.expected" << "respelled.expected";
    }
    void round_trips_byte_for_byte() {
        QFETCH(QString, source);
        QFETCH(QString, expected);
        QCOMPARE(round_trip(read_fixture(source)), read_fixture(expected));
    }

    // "\n", "\r\n" and a lone "\r" each end one line. A last line without an ending still counts,
    // and an ending at the very end opens no further line, so "a\r\nb\rc\n" has 3. The second "\n"
    // in the SplitLines input is what yields the empty fourth entry.
    void line_counting() {
        QCOMPARE(PageLineCount(""), 0);
        QCOMPARE(PageLineCount("\n"), 1);
        QCOMPARE(PageLineCount("a\nb"), 2);
        QCOMPARE(PageLineCount("a\r\nb\rc\n"), 3);
        QCOMPARE(SplitLines("a\r\nb\rc\n\n"), QStringList({"a", "b", "c", ""}));
    }

    void next_process_number_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("number");  // 0: no number
        QTest::newRow("plain") << "P&9" << 10;
        QTest::newRow("interrupt") << "P&7 [INT]" << 8;
        QTest::newRow("zero page") << "Tabla &Respuestas" << 0;
        QTest::newRow("definitions") << "Definiciones" << 0;
        QTest::newRow("empty number") << "P&" << 0;
        // The largest 32-bit int has no successor, so the function returns nothing instead of
        // overflowing.
        QTest::newRow("overflow") << "P&2147483647" << 0;
    }
    void next_process_number() {
        QFETCH(QString, caption);
        QFETCH(int, number);
        QCOMPARE(NextProcessNumber(caption).value_or(0), number);
    }

    void interrupt_mark_is_removed_with_its_blank() {
        QCOMPARE(WithoutIntMark("P&7 [INT]"), QString("P&7"));
        QCOMPARE(WithoutIntMark("P&7"), QString("P&7"));
    }

    // Pages of 10, 5 and 3 lines: the joined file has 20 lines.
    void line_of_joined_file_to_page_data() {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("page");  // -1: beyond the document
        QTest::addColumn<int>("line");
        QTest::newRow("top") << 0 << 0 << 0;
        QTest::newRow("inside page 0") << 3 << 0 << 3;
        QTest::newRow("header of page 1") << 11 << 0 << 11;
        QTest::newRow("first of page 1") << 12 << 1 << 1;
        QTest::newRow("first of page 2") << 18 << 2 << 1;
        QTest::newRow("last line") << 20 << 2 << 3;
        QTest::newRow("just past the end") << 21 << 2 << 4;
        QTest::newRow("beyond") << 22 << -1 << 0;
        QTest::newRow("negative") << -4 << -1 << 0;
    }
    void line_of_joined_file_to_page() {
        QFETCH(int, n);
        QFETCH(int, page);
        QFETCH(int, line);
        const std::optional<TPageLine> target = MapLineToPage({10, 5, 3}, n);
        QCOMPARE(target.has_value(), page >= 0);
        if (target) QCOMPARE(std::pair(target->page, target->line), std::pair(page, line));
        QVERIFY(!MapLineToPage({}, n));  // no document
    }

    void number_of_a_diagnostic_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("preprocessor");
        QTest::addColumn<QString>("number");
        const QString sce = "/home/ana/.local/juegos.old/aventura2.sce";
        QTest::newRow("compiler, path given") << sce + ":14:L110: Error sintactico: se esperaba una palabra." << false << "14";
        // When the line doesn't begin with the path handed to the compiler, the search starts at
        // the first dot. Here that is the dot in "juegos.old", and the first digits after it are
        // the "2" of "aventura2", not the 14.
        QTest::newRow("compiler, other path: first dot") << "/x/juegos.old/aventura2.sce:14:L110: Error" << false << "2";
        QTest::newRow("compiler, plain") << "/tmp/juego.sce:7:S020: Error semantico" << false << "7";
        QTest::newRow("compiler, no dot") << "abc:31:Error" << false << "31";
        QTest::newRow("compiler, no digits") << "Error sin numero" << false << "";
        QTest::newRow("preprocessor") << " 12 , ERROR: simbolo no definido" << true << "12";
        QTest::newRow("preprocessor, no comma") << "ERROR sin coma" << true << "";
        // Whatever stands before the first comma is returned trimmed, number or not, so a caller
        // has to cope with text that doesn't convert.
        QTest::newRow("preprocessor, text") << "abc, ERROR" << true << "abc";
    }
    void number_of_a_diagnostic() {
        QFETCH(QString, line);
        QFETCH(bool, preprocessor);
        QFETCH(QString, number);
        // Must stay equal to sce in the data function. Otherwise the first row would fall back to
        // the first-dot search and give "2" instead of "14".
        const QString passed = "/home/ana/.local/juegos.old/aventura2.sce";
        QCOMPARE(preprocessor ? PreprocessorNumberText(line) : CompilerNumberText(line, passed), number);
    }

    // Only the last extension of the file name is replaced, so dots in directories or earlier in
    // the name survive. A bare program name is looked for in the given directory, while one with a
    // separator is kept as a path, its backslashes turned into slashes.
    void build_file_names() {
        QCOMPARE(BuildFileName("/a.b/juego.sce", ".ulx"), QString("/a.b/juego.ulx"));
        QCOMPARE(BuildFileName("/a.b/juego", ".TMP"), QString("/a.b/juego.TMP"));
        QCOMPARE(BuildFileName("/a/j.old.bxs", ".ula"), QString("/a/j.old.ula"));
        QCOMPARE(ResolveProgram("brxc", "/opt/bin"), QString("/opt/bin/brxc"));
        QCOMPARE(ResolveProgram("tools\\brxc", "/opt/bin"), QString("tools/brxc"));
    }

    // Build files take the document's base name, so a document with one of their extensions would
    // share a path with them. The comparison respects case: ".TMP" clashes as the build spells it,
    // ".TXT" does not. A dot in a directory name is no extension.
    void document_named_like_a_build_file_data() {
        QTest::addColumn<QString>("document");
        QTest::addColumn<bool>("clash");
        QTest::newRow("spell-check list") << "/a/juego.txt" << true;
        QTest::newRow("joined pages") << "/a/juego.TMP" << true;
        QTest::newRow("configuration") << "/a/juego.cfg" << true;
        QTest::newRow("story file") << "/a/juego.ulx" << true;
        QTest::newRow("sce") << "/a/juego.sce" << false;
        QTest::newRow("bxs") << "/a/juego.bxs" << false;
        QTest::newRow("other case") << "/a/juego.TXT" << false;
        QTest::newRow("no extension") << "/a.txt/juego" << false;
    }
    void document_named_like_a_build_file() {
        QFETCH(QString, document);
        QFETCH(bool, clash);
        QCOMPARE(DocumentIsBuildFile(document), clash);
    }

    // The clean-up keeps the story file handed to the interpreter, an author's own control file
    // and a document that is itself a .sce.
    void cleanup_list() {
        QTemporaryDir dir;
        const QString doc = dir.filePath("juego.bxs");
        const auto name = [&](const char* ext) { return BuildFileName(doc, ext); };
        // QVERIFY returns from the function it stands in, so a failure here leaves only the
        // lambda, with the test already marked as failed.
        const auto write = [](const QString& path, const QByteArray& bytes) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        };
        write(name(".blc"), "; hecho a mano\nExec 0 GLUL juego.ulx\n");
        // The .blc is left out because its first line isn't the generator's, and the .ulx because
        // it is the story file passed in. The order of the list is compared as well.
        QCOMPARE(CleanupFiles(doc, name(".ulx"), true),
                 QStringList({name(".ula"), name(".txi"), name(".txi.log"), name(".tmp.log"), name(".blc.log"),
                              name(".sce")}));
        // With the generator's mark on its first line, CRLF included, the .blc may go. The story
        // file is now the .blb, so the .ulx becomes a leftover and joins the list, while false as
        // last argument takes the .sce off it.
        write(name(".blc"), "; generado por prexol\r\nExec 0 GLUL juego.ulx\n");
        QCOMPARE(CleanupFiles(doc, name(".blb"), false),
                 QStringList({name(".ula"), name(".txi"), name(".txi.log"), name(".blc"), name(".tmp.log"),
                              name(".ulx"), name(".blc.log")}));
        QVERIFY(!CleanupFiles(dir.filePath("juego.sce"), "", true).contains(dir.filePath("juego.sce")));
        // A ".SCE" in a directory name, even in capitals, is enough to keep the .sce off the list.
        QVERIFY(!CleanupFiles("/x/dir.SCE/juego.bxs", "", true).contains("/x/dir.SCE/juego.sce"));
    }
};

// Creates no application object, so nothing in this class may need widgets or an event loop.
QTEST_APPLESS_MAIN(TestPages)
#include "test_pages.moc"
