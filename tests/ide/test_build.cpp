// Builds from the editor with the real tools of the build tree (prexol, brxc, brxasm, blc):
// the build list, the files left behind, errors shown in place, and the run step.
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>
#include <QListWidget>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <Qsci/qsciscintilla.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "UMain.h"
#include "UPages.h"
#include "main_window_fixture.h"
#include "test_files.h"

namespace {

const QString fixtures = QStringLiteral(BRX_IDE_FIXTURES);

QByteArray game() {
    return read_all(fixtures + "/game.sce");
}

// The same game for a build without the preprocessor.
QByteArray game_without_directives() {
    return game().replace("#define LUZ 0\r\n", "").replace("LUZ", "0");
}

const char* const no_blc = "Aviso: No se encontró fichero BLC, empaquetado iblorb no realizado.";

}  // namespace

class TestBuild : public QObject, TMainWindowFixture {
    Q_OBJECT
    QStringList opened;  // what the desktop was asked to show

    QString name(const char* ext) const { return dir->filePath(QString("juego") + ext); }
    bool build() { return wait_for_build(w->Build(), [this] { w->MCompileClick(); }); }
    bool exists(const char* ext) const { return QFile::exists(name(ext)); }
    void open(const char* ext, const QByteArray& source) {
        write_all(name(ext), source);
        QVERIFY(w->OpenDocument(name(ext)));
    }
    QStringList lines() const {
        QStringList list;
        for (int i = 0; i < compile_box()->count(); ++i) list << compile_box()->item(i)->text();
        return list;
    }
    QString current_line() const { return compile_box()->currentItem() ? compile_box()->currentItem()->text() : ""; }
    QString fixture(const char* file) const { return fixtures + '/' + file; }
    // The example game, which plays in glulxe, with its pictures, as juego.bxs.
    void open_example() {
        if (!QFile::exists("/usr/games/glulxe") && QStandardPaths::findExecutable("glulxe").isEmpty())
            QSKIP("glulxe is not installed");
        const QDir pictures(QCoreApplication::applicationDirPath() + "/../examples");
        for (const QString& png : pictures.entryList({"*.png"}, QDir::Files))
            QFile::copy(pictures.filePath(png), dir->filePath(png));
        open(".bxs", read_all(BRX_SOURCE_DIR "/examples/faro.bxs"));
    }

private slots:
    void initTestCase() {
        for (const char* tool : {"prexol", "brxc", "brxasm", "blc"})
            if (!QFile::exists(QCoreApplication::applicationDirPath() + '/' + tool))
                QSKIP(qPrintable(QString("%1 is not built in this tree").arg(tool)));
        if (!QFile::exists(QCoreApplication::applicationDirPath() + "/bxl/inicio.bxl"))
            QSKIP("the runtime templates are not in this tree");
    }
    void init() {
        NewFolder();
        CollectBoxes();
        OpenWindow();
        opened.clear();
        w->SetOpenExternal([this](const QUrl& url) {
            opened << url.toLocalFile();
            return true;
        });
    }
    void cleanup() { CloseWindow(); }

    void good_source_builds_and_cleans_up() {
        open(".bxs", game());
        write_all(name(".ulx"), "stale");
        write_all(name(".blb"), "stale");
        const QString working_dir = QDir::currentPath();
        QVERIFY(build());
        QCOMPARE(QDir::currentPath(), working_dir);  // each child has the document's folder instead
        QCOMPARE(w->Build()->gameFile(), name(".ulx"));
        QVERIFY(read_all(name(".ulx")).startsWith("Glul"));
        QVERIFY(!exists(".blb"));
        const QStringList list = lines();
        QCOMPARE(list.first(), "-- Iniciando preprocesado de " + name(".TMP"));
        QVERIFY(list.contains("Preprocesado completado."));
        QVERIFY(list.contains("-- Iniciando compilacion de " + name(".sce")));
        QVERIFY(list.contains("Analisis completado."));
        QVERIFY(list.contains("-- Iniciando ensamblado de " + name(".ula")));
        QCOMPARE(list.last(), QString("-- Aventura lista para jugar"));
        QCOMPARE(compile_box()->currentRow(), list.size() - 1);
        QVERIFY(compile_box()->isVisibleTo(w.get()));
        QVERIFY(boxes.isEmpty());  // no box stops a game without pictures
        QCOMPARE(list.count(QString::fromUtf8(no_blc)), 1);
        QCOMPARE(list.indexOf(QString::fromUtf8(no_blc)), list.size() - 2);
        for (const char* gone : {".TMP", ".sce", ".ula"}) QVERIFY2(!exists(gone), gone);
        for (const char* kept : {".bxs", ".ulx", ".cfg", ".txt"}) QVERIFY2(exists(kept), kept);
        QVERIFY(!w->IsModified());
    }

    void without_preprocessor_or_clean_up() {
        open(".bxs", game_without_directives());
        configure(*w, [&](TSettings& s) { s.UsePreprocessor = false; s.DelTempFiles = false; });
        QVERIFY(build());
        QCOMPARE(lines().first(), "-- Iniciando compilacion de " + name(".TMP"));
        QVERIFY(!exists(".TMP"));
        QVERIFY(!exists(".sce"));
        QVERIFY(exists(".ula"));
        QVERIFY(exists(".ulx"));
    }

    // A control file written by prexol is removed after packing; one the author wrote stays.
    void packing_data() {
        QTest::addColumn<bool>("generated");
        QTest::newRow("written by prexol") << true;
        QTest::newRow("written by the author") << false;
    }
    void packing() {
        QFETCH(bool, generated);
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        QVERIFY(picture.save(dir->filePath("sala.png")));
        QByteArray source = game();
        if (generated) {
            source.replace("#define LUZ 0\r\n", "#define LUZ 0\r\n#picture 1 \"sala.png\"\r\n");
        } else {
            write_all(name(".blc"), "Exec 0 GLUL juego.ulx\nPict 1 PNG sala.png\n");
        }
        open(".bxs", source);
        QVERIFY(build());
        QVERIFY(boxes.isEmpty());
        QVERIFY(lines().contains("-- Iniciando empaquetado de " + name(".ulx")));
        QVERIFY(lines().contains("Fichero .blb creado."));
        QCOMPARE(w->Build()->gameFile(), name(".blb"));
        QVERIFY(read_all(name(".blb")).startsWith("FORM"));
        QVERIFY(!exists(".ula"));
        QVERIFY(!exists(".ulx"));
        QCOMPARE(exists(".blc"), !generated);
    }

    // The packer is given leave to take resources from outside the game's folder only when the
    // settings say so.
    void packer_takes_outside_resources_only_when_allowed() {
        const QString packer = dir->filePath("packer.sh");
        write_all(packer, "#!/bin/sh\necho \"$@\" >> \"$(dirname \"$0\")/args\"\n");
        QFile::setPermissions(packer, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::WriteOwner);
        write_all(name(".blc"), "Exec 0 GLUL juego.ulx\n");
        open(".bxs", game());
        configure(*w, [&](TSettings& s) { s.Packer = packer; });
        for (const bool allowed : {false, true}) {
            configure(*w, [&](TSettings& s) { s.ExternalResources = allowed; });
            QVERIFY(build());
        }
        QCOMPARE(read_all(dir->filePath("args")),
                 (name(".blc") + ' ' + name(".blb") + "\n--permitir-recursos-externos " + name(".blc") + ' ' + name(".blb") + '\n').toUtf8());
    }

    // A packer that writes nothing: the build still succeeds with the story file, which the
    // clean-up keeps.
    void packing_fails() {
        write_all(name(".blc"), "Exec 0 GLUL juego.ulx\n");
        open(".bxs", game());
        configure(*w, [&](TSettings& s) { s.Packer = "/bin/true"; });
        QVERIFY(build());
        QCOMPARE(lines().mid(lines().size() - 2),
                 QStringList({"Aviso: Fallo en el empaquetado, fichero .blb no se ha creado.", "-- Aventura lista para jugar"}));
        QCOMPARE(w->Build()->gameFile(), name(".ulx"));
        QVERIFY(exists(".ulx"));
        QVERIFY(!exists(".blb"));
    }

    void compiler_error_is_shown_in_place() {
        open(".bxs", game().replace("CARRIED 1 LAMPARA", "CARRIED 1 NOEXISTE"));
        write_all(name(".ulx"), "stale");
        QVERIFY(!build());
        QCOMPARE(current_line(), lines().last());
        QVERIFY(current_line().startsWith(name(".sce") + ":32:S090: Error"));
        QCOMPARE(w->Pages()->Caption(page_control()->currentIndex()), QString("O&bjetos [2]"));
        int line = -1, column = -1;
        w->Pages()->Active()->getCursorPosition(&line, &column);
        QCOMPARE(line, 0);
        QCOMPARE(caret_line(w->Pages()->Active()), QColor(Qt::red));
        QVERIFY(!exists(".TMP"));
        QVERIFY(!exists(".ulx"));
        QVERIFY(compile_box()->isVisibleTo(w.get()));
        // In place too: the message under the line, the line underlined, until the next build.
        QsciScintilla* page = w->Pages()->Active();
        QCOMPARE(page->annotation(0), current_line());
        const auto underlined = [page] {
            page->SendScintilla(QsciScintilla::SCI_SETINDICATORCURRENT, 8);
            return page->SendScintilla(QsciScintilla::SCI_INDICATORVALUEAT, 8, 1) != 0;
        };
        QVERIFY(underlined());
        page->setText(page->text().replace("NOEXISTE", "LAMPARA"));
        QVERIFY(build());
        QCOMPARE(page->annotation(0), QString());
        QVERIFY(!underlined());
    }

    // An unknown setting without "=" makes the compiler fail without a diagnostic line: the build
    // must stop there instead of assembling the listing of an earlier build.
    void compiler_failure_without_diagnostic_stops_the_build() {
        open(".bxs", game().replace("$WINDOWWIDTH=80", "$NOEXISTE"));
        write_all(name(".ula"), "; an earlier build's listing\n");
        QVERIFY(!build());
        QCOMPARE(lines().last(), QString::fromUtf8("Error: la compilación ha fallado sin diagnóstico; no se ensambla."));
        QVERIFY(!exists(".ulx"));
    }

    // A dot and a digit in a directory name do not mislead the reading of the line number.
    void error_in_a_directory_with_dots() {
        QVERIFY(QDir(dir->path()).mkpath("juegos.v2/.local"));
        const QString file = dir->filePath("juegos.v2/.local/juego.bxs");
        write_all(file, game().replace("CARRIED 1 LAMPARA", "CARRIED 1 NOEXISTE"));
        QVERIFY(w->OpenDocument(file));
        QVERIFY(!build());
        QCOMPARE(w->Pages()->Caption(page_control()->currentIndex()), QString("O&bjetos [2]"));
    }

    void preprocessor_error_is_shown_in_place() {
        open(".bxs", game().replace(" GET LUZ", "#ifdef X\r\n GET LUZ"));
        QVERIFY(!build());
        const QStringList list = lines();
        QCOMPARE(compile_box()->currentRow(), list.size() - 9);
        QVERIFY(current_line().startsWith("36, ERROR"));
        QCOMPARE(w->Pages()->Caption(page_control()->currentIndex()), QString("Tabla &Respuestas"));
        int line = -1, column = -1;
        w->Pages()->Active()->getCursorPosition(&line, &column);
        QCOMPARE(line, 2);
        QVERIFY(!exists(".TMP"));
        QVERIFY(!list.join('\n').contains("-- Iniciando compilacion"));
    }

    // Without its nine summary lines the preprocessor has no status line to trust.
    void preprocessor_without_summary() {
        open(".bxs", game());
        configure(*w, [&](TSettings& s) { s.Preprocessor = "/bin/true"; });
        QVERIFY(!build());
        QCOMPARE(lines(), QStringList({"-- Iniciando preprocesado de " + name(".TMP"),
                                       "Preprocesado fallido: el preprocesador no dio su resumen."}));
        QVERIFY(!exists(".TMP"));
    }

    void missing_programs_data() {
        QTest::addColumn<QString>("stage");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("left");
        QTest::newRow("preprocessor") << "Preprocessor" << "No se encuentra el preprocesador." << ".TMP";
        QTest::newRow("compiler") << "Compiler" << "No se encuentra el compilador." << ".TMP";
        QTest::newRow("assembler") << "Assembler" << "No se encuentra el ensamblador." << ".ula";
        QTest::newRow("packer") << "Packer" << "No se encuentra el empaquetador." << ".ulx";
    }
    void missing_programs() {
        QFETCH(QString, stage);
        QFETCH(QString, message);
        QFETCH(QString, left);
        const QString missing = dir->filePath("no-such-program");
        QString TSettings::*setting = stage == "Preprocessor" ? &TSettings::Preprocessor
                                      : stage == "Compiler"   ? &TSettings::Compiler
                                      : stage == "Assembler"  ? &TSettings::Assembler
                                                              : &TSettings::Packer;
        write_all(name(".blc"), "Exec 0 GLUL juego.ulx\n");
        open(".bxs", game());
        configure(*w, [&](TSettings& s) { s.*setting = missing; });
        QVERIFY(!build());
        QCOMPARE(boxes.last(), message);
        QVERIFY(QFile::exists(name(qPrintable(left))));
    }

    // A program that is there but cannot be started stops the build with the system's reason.
    void a_program_that_cannot_start() {
        open(".bxs", game_without_directives());
        configure(*w, [&](TSettings& s) {
            s.UsePreprocessor = false;
            s.Compiler = fixture("game.sce");  // not executable
        });
        QVERIFY(!build());
        QVERIFY(boxes.last().startsWith("No se pudo ejecutar " + fixture("game.sce") + ": "));
        QVERIFY(!w->Build()->running());
        configure(*w, [&](TSettings& s) { s.Compiler = "/bin/true"; s.Assembler = "/bin/true"; });
        QVERIFY(!build());  // the next build runs again
        QVERIFY(lines().contains("-- Iniciando ensamblado de " + name(".ula")));
    }

    // The preprocessor writes NAME.sce: when that is the document itself, the author's file
    // keeps its directives, and the clean-up never removes it.
    void document_that_is_itself_a_sce() {
        open(".sce", game());
        QVERIFY(build());
        QCOMPARE(read_all(name(".sce")), game());
        QVERIFY(exists(".ulx"));
    }

    // The checker's findings follow a good build: in the list and under their line in its page,
    // and a click goes to the line. The game is still ready to play.
    void checker_findings_are_shown_after_a_build() {
        open(".bxs", game().replace("/1 SUR 0", "/1 SUR 0 NORTE 7"));
        QVERIFY(build());
        QVERIFY(lines().contains("-- Revisando " + name(".sce")));
        const qsizetype at = lines().indexOf(QRegularExpression("^" + QRegularExpression::escape(name(".sce")) + ":30:R202: error: .*"));
        QVERIFY(at > 0);
        QCOMPARE(lines().last(), QString("-- Aventura lista para jugar"));
        QVector<int> counts;
        for (int page = 0; page < w->Pages()->Count(); ++page) counts.append(PageLineCount(w->Pages()->Editor(page)->text()));
        const std::optional<TPageLine> target = MapLineToPage(counts, 30);
        QVERIFY(target);
        QCOMPARE(w->Pages()->Editor(target->page)->annotation(target->line - 1), lines()[at]);
        compile_box()->setCurrentRow(int(at));
        w->CompileBoxClick();
        QCOMPARE(page_control()->currentIndex(), target->page);
        int line = -1, column = -1;
        w->Pages()->Active()->getCursorPosition(&line, &column);
        QCOMPARE(line, target->line - 1);
        // Without the preprocessor (and its #define line) the compiler reads NAME.TMP, which is gone
        // after it: checked too.
        open(".bxs", game_without_directives().replace("/1 SUR 0", "/1 SUR 0 NORTE 7"));
        configure(*w, [&](TSettings& s) { s.UsePreprocessor = false; });
        QVERIFY(build());
        QVERIFY2(lines().indexOf(QRegularExpression("^" + QRegularExpression::escape(name(".TMP")) + ":29:R202: error: .*")) > 0,
                 qPrintable(lines().join('\n')));
    }

    // A preprocessor cut short (a full disk) leaves at most a cut copy: the document that is
    // itself NAME.sce is never its output, so the author's text stays whole.
    void a_cut_preprocessor_never_touches_a_sce_document() {
        open(".sce", game());
        const QString fake = dir->filePath("prexol-cortado");
        write_all(fake, "#!/bin/sh\nout=\"${2:-${1%.TMP}.sce}\"\nprintf 'cort' > \"$out\"\nexit 1\n");
        QFile::setPermissions(fake, QFile::permissions(fake) | QFileDevice::ExeOwner);
        configure(*w, [&](TSettings& s) { s.Preprocessor = fake; });
        QVERIFY(!build());
        QCOMPARE(read_all(name(".sce")), game());
        QCOMPARE(read_all(name("-preprocesado.sce")), QByteArray("cort"));
    }

    // NAME.TMP that cannot be written whole stops the build with the file and the reason,
    // before any tool reads a cut source.
    void a_cut_temporary_file_stops_the_build() {
        static const file_system_calls no_space{[](int, const void*, size_t) -> ssize_t { return 0; },
                                                real_file_system_calls().fsync, real_file_system_calls().rename};
        open(".bxs", game());
        w->SetFileCalls(&no_space);
        QVERIFY(!build());
        QCOMPARE(boxes, QStringList({QString::fromUtf8("No se puede guardar el fichero %1: %2")
                                         .arg(name(".TMP"), QString::fromLocal8Bit(strerror(ENOSPC)))}));
        QVERIFY(lines().isEmpty());
        QVERIFY(!exists(".TMP"));
    }

    // A NAME.sce the author wrote beside NAME.bxs is never overwritten nor removed by a
    // preprocessed build; one the preprocessor wrote in an earlier build is its to replace.
    void an_authors_sce_beside_the_source_is_kept() {
        open(".bxs", game());
        configure(*w, [&](TSettings& s) { s.DelTempFiles = false; });
        QVERIFY(build());
        QVERIFY(build());
        // The editor remembers it wrote it, in another session too.
        w = std::make_unique<TfMain>(dir->filePath("BrelandixED.ini"));
        w->FormShow({});
        open(".bxs", game());
        configure(*w, [&](TSettings& s) { s.DelTempFiles = false; });
        QVERIFY(build());
        write_all(name(".sce"), "; del autor\r\n");
        QVERIFY(!build());
        QVERIFY(boxes.last().startsWith(QString::fromUtf8("No se compila: %1 no lo escribió el preprocesador").arg(name(".sce"))));
        QVERIFY(!exists(".TMP"));
        configure(*w, [&](TSettings& s) { s.DelTempFiles = true; });
        QVERIFY(!build());
        QCOMPARE(read_all(name(".sce")), QByteArray("; del autor\r\n"));
        configure(*w, [&](TSettings& s) { s.UsePreprocessor = false; });
        open(".bxs", game_without_directives());
        configure(*w, [&](TSettings& s) { s.UsePreprocessor = false; });
        QVERIFY(build());
        QCOMPARE(read_all(name(".sce")), QByteArray("; del autor\r\n"));
    }

    void output_is_read_while_the_child_runs() {
        open(".bxs", game_without_directives());
        configure(*w, [&](TSettings& s) { s.UsePreprocessor = false; s.Compiler = fixture("chatty.sh"); });
        int ticks = 0;
        QTimer timer;
        connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        timer.start(5);
        QVERIFY(!build());
        QVERIFY(ticks > 0);  // the window went on processing events
        const QStringList list = lines();
        QCOMPARE(list[20001], QString("ultima sin salto"));
        QCOMPARE(list[20002], "-- Iniciando ensamblado de " + name(".ula"));
    }

    // The assembler's own words say why there is no story file; the old guess only when it said
    // nothing.
    void assembler_failure_data() {
        QTest::addColumn<QString>("assembler");
        QTest::addColumn<QString>("said");
        QTest::newRow("brxasm without a listing") << "brxasm" << "FATAL - Unable to open input file %1";
        QTest::newRow("a silent assembler") << "/bin/true"
                                            << QString::fromUtf8("Fichero ULX no generado, probablemente por conflictos "
                                                                 "con los plugins, o ficheros de librería bxl corruptos");
    }
    void assembler_failure() {
        QFETCH(QString, assembler);
        QFETCH(QString, said);
        open(".bxs", game_without_directives());
        configure(*w, [&](TSettings& s) {
            s.UsePreprocessor = false;
            s.Compiler = "/bin/true";
            s.Assembler = assembler;
        });
        QVERIFY(!build());
        QCOMPARE(lines().last(), said.arg(name(".ula")));
    }

    // A line wider than the list is read by scrolling sideways, whatever line came first.
    void long_lines_can_be_scrolled_to() {
        open(".bxs", game_without_directives());
        configure(*w, [&](TSettings& s) {
            s.UsePreprocessor = false;
            s.Compiler = fixture("wide.sh");
            s.Assembler = "no-such-assembler";
        });
        w->show();
        QVERIFY(!build());
        QCOMPARE(lines().mid(1, 2), QStringList({"corta", QString(600, '0')}));
        QCoreApplication::processEvents();
        const QListWidget* list = compile_box();
        QVERIFY(list->horizontalScrollBar()->maximum() + list->viewport()->width() >=
                list->fontMetrics().horizontalAdvance(QString(600, '0')));
    }

    // "Nuevo" with the default settings: the starter library beside the program becomes the new
    // document, goes to the recent files (the library itself stays out), and builds as it is.
    void new_adventure_from_init_lib_builds() {
        const QString library = QCoreApplication::applicationDirPath() + "/init.lib";
        if (!QFile::exists(library)) QSKIP("init.lib is not in this tree");
        SetFileHandler([this](const TFileDialogRequest&) { return name(".bxs"); });
        w->MNewClick();
        SetFileHandler({});
        QCOMPARE(w->DocumentPath(), name(".bxs"));
        QCOMPARE(read_all(name(".bxs")), read_all(library));
        QCOMPARE(w->Settings().RecentFiles, TRecentFiles({name(".bxs"), "", "", ""}));
        QVERIFY(build());
        QVERIFY(exists(".ulx"));
    }

    // While a build runs the window answers, but a second build and closing wait for it.
    void commands_wait_for_a_running_build() {
        open(".bxs", game_without_directives());
        configure(*w, [&](TSettings& s) { s.UsePreprocessor = false; s.Compiler = fixture("slow.sh"); });
        w->show();
        bool closed = true;
        QTimer::singleShot(200, [&] {
            w->Item("MCompile")->trigger();
            closed = w->close();
        });
        QVERIFY(!build());
        QVERIFY(!closed);
        QCOMPARE(boxes, QStringList({QString::fromUtf8("Espere a que termine la carga o la compilación en curso.")}));
        QCOMPARE(lines().filter("-- Iniciando compilacion").size(), 1);
    }

    // "Probar solución": each failing step with what was expected and what the game said; a
    // click on it opens the walkthrough.
    void testing_the_walkthrough() {
        open_example();
        const auto test = [this] { return wait_for_build(w->Build(), [this] { w->MTestWalkthroughClick(); }); };
        QVERIFY(!test());
        QCOMPARE(lines().last(), QString::fromUtf8("No hay solución que probar: falta %1 (\"Nueva solución\" la empieza).")
                                     .arg(name(".paseo")));
        write_all(name(".paseo"), "EL FARO DE PUNTA NEGRA\n> examina la concha\nUna concha nacarada\n> coge la concha\n"
                                  "No la coges.\n!Coges la concha\n");
        QVERIFY(!test());
        const std::vector<TWalkthroughFailure>& failures = w->Build()->walkthroughFailures();
        QCOMPARE(failures.size(), size_t(2));
        QCOMPARE(failures[0].line, 5);
        QCOMPARE(failures[0].command, QString("tras \"> coge la concha\""));
        QCOMPARE(failures[0].expected, QString("falta \"No la coges.\""));
        QVERIFY(failures[0].got.contains("Coges la concha nacarada."));
        QCOMPARE(failures[1].line, 6);
        QCOMPARE(lines().last(), QString("Pasos que fallan: 2"));
        const qsizetype step = lines().indexOf(QRegularExpression("^" + QRegularExpression::escape(name(".paseo")) + ":5: .*"));
        QVERIFY(step > 0);
        compile_box()->setCurrentRow(int(step));
        w->CompileBoxClick();
        QCOMPARE(opened, QStringList({name(".paseo")}));
        QCOMPARE(results_list()->count(), 2);
        QCOMPARE(results_list()->item(0)->text(), QString::fromUtf8("juego.paseo:5: tras \"> coge la concha\": falta \"No la "
                                                                "coges.\". El juego dijo: Coges la concha nacarada. >"));
        QVERIFY(w->findChild<QDockWidget*>("ResultsDock")->isVisibleTo(w.get()));
        results_list()->setCurrentRow(1);
        w->ResultsClick();
        QCOMPARE(opened, QStringList({name(".paseo"), name(".paseo")}));
        write_all(name(".paseo"), "EL FARO DE PUNTA NEGRA\n> examina la concha\nUna concha nacarada\n");
        QVERIFY(test());
        QCOMPARE(lines().last(), QString::fromUtf8("Solución superada: el juego responde lo que espera cada paso."));
    }

    // "Nueva solución" begins NAME.paseo with the first screen, which then passes as it is.
    void new_walkthrough_from_the_first_screen() {
        open_example();
        QVERIFY(wait_for_build(w->Build(), [this] { w->MNewWalkthroughClick(); }));
        QCOMPARE(lines().last(), "Solución empezada en " + name(".paseo"));
        QCOMPARE(opened, QStringList({name(".paseo")}));
        const QByteArray walkthrough = read_all(name(".paseo"));
        QVERIFY(walkthrough.startsWith("# Soluci\xc3\xb3n de juego.bxs"));
        QVERIFY(walkthrough.contains("\nEL FARO DE PUNTA NEGRA\n"));
        QVERIFY(wait_for_build(w->Build(), [this] { w->MTestWalkthroughClick(); }));
        // An existing walkthrough is begun again only when the author says so.
        boxes.clear();
        SetBoxHandler([this](TBoxKind, const QString&, const QString& text) {
            boxes << text;
            return false;
        });
        w->MNewWalkthroughClick();
        QVERIFY(!w->Build()->running());
        QCOMPARE(boxes, QStringList({QString::fromUtf8("Ya existe %1.\r\n¿Desea empezarla de nuevo?").arg(name(".paseo"))}));
        QCOMPARE(read_all(name(".paseo")), walkthrough);
    }

    // "Publicar para la web": the folder brxweb writes is shown and named in the build list.
    void publishing_for_the_web() {
        open(".bxs", game());
        configure(*w, [&](TSettings& s) { s.Publisher = fixture("fakeweb.sh"); });
        QVERIFY(wait_for_build(w->Build(), [this] { w->MPublishWebClick(); }));
        QCOMPARE(lines().last(), "Publicado para la web en " + name("-web"));
        QCOMPARE(opened, QStringList({name("-web")}));
        QVERIFY(read_all(name("-web") + "/index.html").contains("juego.ulx"));
        configure(*w, [&](TSettings& s) { s.Publisher = "/bin/false"; });
        QVERIFY(!wait_for_build(w->Build(), [this] { w->MPublishWebClick(); }));
        QCOMPARE(lines().last(), QString("No se ha podido publicar para la web."));
        QCOMPARE(opened.size(), 1);
        configure(*w, [&](TSettings& s) { s.Publisher = "no-such-brxweb"; });
        QVERIFY(!wait_for_build(w->Build(), [this] { w->MPublishWebClick(); }));
        QCOMPARE(boxes.last(), QString("No se encuentra brxweb."));
    }

    void build_and_run() {
        open(".bxs", game());
        configure(*w, [&](TSettings& s) { s.Interpreter = fixture("fakeplay.sh"); });
        QVERIFY(wait_for_build(w->Build(), [this] { w->MCompileAndRunClick(); }));
        QVERIFY(compile_box()->isVisibleTo(w.get()));  // read while playing
        QTRY_COMPARE(read_all(dir->filePath("played.txt")), name(".ulx").toUtf8() + '\n');
        configure(*w, [&](TSettings& s) { s.Interpreter = "no-such-interpreter"; });
        QVERIFY(wait_for_build(w->Build(), [this] { w->MCompileAndRunClick(); }));
        QCOMPARE(boxes.last(), QString::fromUtf8("Configuración errónea: no se encuentra el intérprete"));
    }
};

QTEST_MAIN(TestBuild)
#include "test_build.moc"
