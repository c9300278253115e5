// Help: the F1 word and index rules, help addresses, the generated pages, the help window and the
// about box.
#include <Qsci/qsciscintilla.h>

#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

#include "HelpRules.h"
#include "UAbout.h"
#include "UHelpBrowser.h"
#include "brx/condacts.h"
#include "modal.h"

namespace {

const QString help_dir = BRX_BIN_DIR "/help";

// The syntax line of a condact's page: its name and the shown names of its argument kinds.
QString syntax_of(const condact_info& c) {
    static const QMap<arg_kind, QString> kinds = {
        {ARG_LOCATION, "localidad"}, {ARG_LOCATION_PLUS, "localidad ampliada"}, {ARG_OBJECT, "objeto"},
        {ARG_FLAG, "flag"}, {ARG_VALUE, "valor"}, {ARG_PERCENT, "porcentaje"}, {ARG_MESSAGE, "mensaje"},
        {ARG_SYSMESS, "mensaje de sistema"}, {ARG_PROCESS, "proceso"}, {ARG_ADJECTIVE, "adjetivo"},
        {ARG_ADVERB, "adverbio"}, {ARG_PREPOSITION, "preposición"}, {ARG_NOUN, "nombre"}, {ARG_STRING, "texto"}};
    QString syntax = QString::fromLatin1(c.name.data(), qsizetype(c.name.size()));
    for (arg_kind k : c.args)
        if (k != ARG_NONE) syntax += " " + kinds.value(k);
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
        QCOMPARE(index.size(), qsizetype(condact_table().size()));
        for (const condact_info& c : condact_table()) {
            const QString name = QString::fromLatin1(c.name.data(), qsizetype(c.name.size()));
            const QString page = read_text(help_dir + "/" + name.toLower() + ".html");
            QVERIFY2(page.contains("<pre>" + syntax_of(c) + "</pre>"), qPrintable(syntax_of(c)));
            QVERIFY2(page.contains(c.kind == CONDACT_ACTION ? "<b>acción</b>" : "<b>condición</b>"), qPrintable(name));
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

    // The manual's pages show no Markdown left over: outside preformatted text, no backtick, no
    // "**", no "*" that opens an emphasis and no "<!--" mark (a code span holding ``` once
    // garbled the manual's first page).
    void manual_pages_show_no_markdown() {
        const QRegularExpression pre("<pre>.*?</pre>", QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpression emphasis(R"(\*\w)");
        for (const QString& file : QDir(help_dir).entryList({"0*.html", "1*.html", "manual.html", "tarjeta-a4.html"})) {
            const QString text = read_text(help_dir + "/" + file).remove(pre);
            for (const char* left : {"`", "**", "&lt;!--"})
                QVERIFY2(!text.contains(left), qPrintable(file + ": " + left));
            QVERIFY2(!text.contains(emphasis), qPrintable(file + ": *"));
        }
        QVERIFY(read_text(help_dir + "/manual.html").contains("<code>brelandix juego=J paso=N</code>"));
        QVERIFY(read_text(help_dir + "/07-glosario.html").contains("<em>dorada</em>"));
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

    // Enter finds the words again in the page, then in the next page that holds them, coming
    // round the help; words that are nowhere are said so, and the page stays.
    void search_box_goes_through_the_help() {
        TfHelp help;
        help.setHelpHome(help_dir);
        help.GoToPage(QString());
        auto* box = help.findChild<QLineEdit*>("EditSearch");
        auto* said = help.findChild<QLabel*>("LabelSearch");
        QVERIFY(box && said);
        const auto search = [&](const QString& words) {
            box->setText(words);
            help.EditSearchReturn();
            return QFileInfo(help.browser()->source().toLocalFile()).fileName();
        };
        QCOMPARE(search("ABRACADABRA"), QString("08-recetas.html"));  // only a recipe says it
        QVERIFY(help.browser()->textCursor().selectedText().compare("abracadabra", Qt::CaseInsensitive) == 0);
        const int first = help.browser()->textCursor().position();
        search("abracadabra");
        QVERIFY(help.browser()->textCursor().position() > first);  // the next one in the same page
        for (int k = 0; k < 20 && help.browser()->textCursor().position() > first; ++k) search("abracadabra");
        QCOMPARE(QFileInfo(help.browser()->source().toLocalFile()).fileName(), QString("08-recetas.html"));
        QCOMPARE(help.browser()->textCursor().position(), first);  // round again to the first
        QCOMPARE(search("palabra que no sale en ninguna página"), QString("08-recetas.html"));
        QCOMPARE(said->text(), QString::fromUtf8("No está en la ayuda."));
        QVERIFY(next_page_holding(help_dir, help_dir + "/index.html", "  ").isEmpty());
        QCOMPARE(QFileInfo(next_page_holding(help_dir, help_dir + "/08-recetas.html", "tarjeta de referencia")).fileName(),
                 QString("09-tarjeta.html"));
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
