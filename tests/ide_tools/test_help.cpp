// Help: the F1 word and index rules, help addresses, the generated pages, the help window and the
// about box.
#include <Qsci/qsciscintilla.h>

#include <QDesktopServices>
#include <QLabel>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

#include "HelpRules.h"
#include "UAbout.h"
#include "UHelpBrowser.h"
#include "modal.h"

namespace {

const QString help_dir = BRX_BIN_DIR "/help";

// Every condact with its arguments, as the compiler's table and the shipped plug-ins give them.
// L localidad, P localidad ampliada, O objeto, F flag, V valor, C porcentaje, M mensaje,
// S mensaje de sistema, R proceso, J adjetivo, A adverbio, E preposición, N nombre, T texto.
const char* const condacts =
    "AT:L NOTAT:L ATGT:L ATLT:L PRESENT:O ABSENT:O WORN:O NOTWORN:O CARRIED:O NOTCARR:O CHANCE:C "
    "ZERO:F NOTZERO:F EQ:FV GT:FV LT:FV ADJECT1:J ADVERB:A TIMEOUT: ISAT:OP PREP:E NOUN2:N ADJECT2:J "
    "SAME:FF NOTEQ:FV NOTSAME:FF ISNOTAT:OP INVEN: DESC: QUIT: END: DONE: OK: ANYKEY: SAVE: LOAD: "
    "TURNS: SCORE: CLS: DROPALL: AUTOG: AUTOD: AUTOW: AUTOR: PAUSE:V GOTO:L MESSAGE:M REMOVE:O GET:O "
    "DROP:O WEAR:O DESTROY:O CREATE:O SWAP:OO PLACE:OP SET:F CLEAR:F PLUS:FV MINUS:FV LET:FV NEWLINE: "
    "PRINT:F SYSMESS:S COPYOF:OF COPYOO:OO COPYFO:FO COPYFF:FF LISTOBJ: RAMSAVE: RAMLOAD:F BELL: ADD:FF "
    "SUB:FF PARSE: LISTAT:P LISTNPC:P PROCESS:R MES:M MODE:V TIME:VV DOALL:P PROMPT:S WEIGH:OF "
    "PUTIN:OL TAKEOUT:OL NEWTEXT: ABILITY:VV WEIGHT:F RANDOM:F WHATO: RESET:L PUTO:P NOTDONE: AUTOP:L "
    "AUTOT:L MOVE:F EXTERN:V PAPER:V INK:V BORDER:V CHARSET:V LINE:V PICTURE:V GRAPHIC:V INPUT:V "
    "SAVEAT: BACKAT: PRINTAT:VV PROTECT: BEEP:VVV SOUND:V OZERO:OV ONOTZERO:OV OSET:OV OCLEAR:OV "
    "ISLIGHT: ISNOTLIGHT: DEBUG:V WRITE:T TRANSCRIPT:V VERSION: WRITELN:T RESTART: "
    "SETEXIT:VV LE:FV GE:FV UNDO:";

QString syntax_of(const QString& entry) {
    static const QMap<QChar, QString> kinds = {
        {'L', "localidad"}, {'P', "localidad ampliada"}, {'O', "objeto"}, {'F', "flag"}, {'V', "valor"},
        {'C', "porcentaje"}, {'M', "mensaje"}, {'S', "mensaje de sistema"}, {'R', "proceso"},
        {'J', "adjetivo"}, {'A', "adverbio"}, {'E', "preposición"}, {'N', "nombre"}, {'T', "texto"}};
    QString syntax = entry.section(':', 0, 0);
    for (QChar k : entry.section(':', 1)) syntax += " " + kinds.value(k);
    return syntax;
}

QString read_text(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(f.readAll());
}

QStringList context_lines() { return read_text(help_dir + "/CONTEXT.HLP").split('\n', Qt::SkipEmptyParts); }

}  // namespace

class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

class TestHelp : public QObject {
    Q_OBJECT
    UrlRecorder browser;

private slots:
    void initTestCase() {
        for (const char* scheme : {"http", "https"}) QDesktopServices::setUrlHandler(scheme, &browser, "open");
    }
    void cleanupTestCase() {
        for (const char* scheme : {"http", "https"}) QDesktopServices::unsetUrlHandler(scheme);
    }
    void init() { browser.opened.clear(); }

    void f1_word_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("word");
        QTest::newRow("before the condact") << "MES 12" << 1 << "MES";
        QTest::newRow("inside the condact") << "MES 12" << 3 << "MES";
        QTest::newRow("before the space") << "MES 12" << 4 << "12";
        QTest::newRow("end of line") << "MES 12" << 7 << "";
        QTest::newRow("indented") << " GET 5" << 1 << "GET";
        QTest::newRow("tab does not stop") << "\tGET\t5 x" << 3 << "\tGET\t5";
        QTest::newRow("punctuation kept") << " WRITE \"Hola\"" << 9 << "\"Hola\"";
    }
    void f1_word() {
        QFETCH(QString, line);
        QFETCH(int, column);
        QFETCH(QString, word);
        QCOMPARE(context_word(line, column), word);
    }

    void index_lookup() {
        const QStringList index = {"message", "mes", "at"};
        QCOMPARE(find_context_page(index, "MES"), 0);
        QCOMPARE(find_context_page(index, "At"), 2);
        QCOMPARE(find_context_page(index, ""), -1);
        QCOMPARE(find_context_page(index, "12"), -1);
    }

    void help_address_rule_data() {
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("address");
        QTest::newRow("web") << "https://ayuda.example" << "https://ayuda.example/condactos:get";
        QTest::newRow("web with slash") << "https://ayuda.example/" << "https://ayuda.example/condactos:get";
        QTest::newRow("backslash folder") << "C:\\ayuda\\" << "C:\\ayuda\\condactos:get";
        QTest::newRow("folder") << "/opt/help" << "/opt/help/condactos:get";
    }
    void help_address_rule() {
        QFETCH(QString, home);
        QFETCH(QString, address);
        QCOMPARE(help_address(home, "get"), address);
    }

    void local_addresses() {
        QCOMPARE(local_help_file("/opt/help/condactos:get"), QString("/opt/help/get.html"));
        QCOMPARE(local_help_file("C:\\ayuda\\condactos:get"), QString("C:/ayuda/get.html"));
        QCOMPARE(local_help_file(help_dir), help_dir + "/index.html");
        QCOMPARE(local_help_file("file://" + help_dir + "/"), help_dir + "/index.html");
        QVERIFY(is_web_address("HTTPS://x") && !is_web_address("/opt/help"));
    }

    void every_condact_has_its_page() {
        const QStringList index = context_lines();
        QCOMPARE(index.size(), 127);
        for (const QString& entry : QString(condacts).split(' ')) {
            const QString name = entry.section(':', 0, 0);
            const QString page = read_text(help_dir + "/" + name.toLower() + ".html");
            QVERIFY2(page.contains("<pre>" + syntax_of(entry) + "</pre>"), qPrintable(syntax_of(entry)));
            QVERIFY2(page.contains("<h2>Ejemplo</h2>"), qPrintable(name));
            const int found = find_context_page(index, name);
            QVERIFY2(found >= 0 && index[found] == name.toLower(), qPrintable(name));  // F1 lands on its own page
        }
    }

    void every_index_line_and_link_names_a_page() {
        for (const QString& page : context_lines())
            QVERIFY2(QFile::exists(local_help_file(help_address(help_dir, page))), qPrintable(page));
        const QRegularExpression link("href=\"([^\"#]+)");
        for (const QString& file : QDir(help_dir).entryList({"*.html"}))
            for (const auto& m : link.globalMatch(read_text(help_dir + "/" + file)))
                QVERIFY2(QFile::exists(help_dir + "/" + m.captured(1)), qPrintable(file + " -> " + m.captured(1)));
        for (const char* page : {"seccion_ctl", "seccion_voc", "seccion_stx", "seccion_mtx", "seccion_otx",
                                 "seccion_ltx", "seccion_con", "seccion_obj", "seccion_pro", "runtime", "prexol",
                                 "editor"})
            QVERIFY2(QFile::exists(help_dir + "/" + page + ".html"), page);
    }

    void f1_shows_the_condact_page() {
        TfHelp help;
        help.setHelpHome(help_dir);
        QsciScintilla editor;
        editor.setUtf8(true);
        editor.setText("COGER LAMPARA\nñó get 2\n\n");
        editor.setCursorPosition(1, 5);
        help.ContextHelp(&editor);
        QCOMPARE(help.browser()->source().toLocalFile(), help_dir + "/get.html");
        QVERIFY(help.isVisible());
        editor.setCursorPosition(2, 0);
        help.ContextHelp(&editor);
        QCOMPARE(help.browser()->source().toLocalFile(), help_dir + "/index.html");
        help.showMinimized();
        help.MHelpContentsClick();
        QVERIFY(help.isVisible() && !help.isMinimized());
        help.SpeedButton1Click();
        QCOMPARE(help.browser()->source().toLocalFile(), help_dir + "/get.html");
        help.SpeedButton2Click();
        help.SpeedButton2Click();
        QCOMPARE(help.browser()->source().toLocalFile(), help_dir + "/index.html");
        editor.setCursorPosition(0, 0);  // COGER names no condact: the help home
        help.GoToPage(help_address(help_dir, "at"));
        help.ContextHelp(&editor);
        QCOMPARE(help.browser()->source().toLocalFile(), help_dir + "/index.html");
    }

    void missing_index_shows_error_and_no_help() {
        QTemporaryDir dir;
        TfHelp help;
        help.setHelpHome(help_dir);
        help.setContextIndex(dir.filePath("CONTEXT.HLP"));
        QsciScintilla editor;
        editor.setText(" GET 2");
        QString shown;
        answer_message_box(QMessageBox::Ok, &shown);
        help.ContextHelp(&editor);
        QVERIFY2(shown.contains(dir.filePath("CONTEXT.HLP")), qPrintable(shown));
        QVERIFY(!help.isVisible());
    }

    void web_home_opens_in_the_browser() {
        TfHelp help;
        help.setHelpHome("https://ayuda.example/");
        help.GoToPage(QString());  // at start-up, hidden: nothing opens
        QVERIFY(browser.opened.isEmpty());
        QsciScintilla editor;
        editor.setText(" MES 3");
        editor.setCursorPosition(0, 1);
        help.ContextHelp(&editor);
        QCOMPARE(browser.opened, QList<QUrl>({QUrl("https://ayuda.example/condactos:mes")}));
        help.MHelpContentsClick();
        QCOMPARE(browser.opened.last(), QUrl("https://ayuda.example/"));
        QVERIFY(!help.isVisible());
    }

    void help_window_layout() {
        TfHelp help;
        QCOMPARE(help.windowTitle(), QString("Ayuda"));
        QCOMPARE(help.size(), QSize(989, 641));
        for (const char* name : {"SpeedButton1", "SpeedButton2", "WebBrowser"})
            QVERIFY2(help.findChild<QWidget*>(name), name);
    }

    void about_box() {
        TfAbout about;
        QCOMPARE(about.windowTitle(), QString("Acerca de"));
        QCOMPARE(about.size(), QSize(400, 183));
        QStringList texts;
        for (QLabel* label : about.findChildren<QLabel*>()) texts << label->text();
        QVERIFY(texts.contains("Brelandix 1.1") && texts.contains("Noviembre 2009"));
        QCOMPARE(about.findChild<QLabel*>("LabelCredits")->text().count('\n'), 4);
        about.show();
        QTest::mouseClick(about.findChild<QLabel*>("LabelURL"), Qt::LeftButton);
        QCOMPARE(browser.opened, QList<QUrl>({QUrl(brelandix_site)}));
        QVERIFY(!about.isVisible());
        about.show();
        QTest::keyClick(&about, Qt::Key_Escape);
        QVERIFY(!about.isVisible());
    }
};

QTEST_MAIN(TestHelp)
#include "test_help.moc"
