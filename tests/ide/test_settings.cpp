// The settings file: key-by-key writing, defaults and booleans, and the recent-files list.
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "UInifile.h"
#include "test_files.h"

// Checks the settings code against real files on disk, each made in a temporary directory of its
// own, so the tests share no state and can run in any order. The lower layer, TIniFile, is tested
// by comparing the whole file byte for byte after single-key writes. Above it, ReadSettingsFile
// and WriteSettingsFile are tested for fallbacks, boolean parsing, a full round trip and a failed
// write. The recent-files functions are tested purely in memory.
class TestSettings : public QObject {
    Q_OBJECT
private slots:
    void writing_a_key_leaves_the_rest_of_the_file() {
        QTemporaryDir dir;
        const QString path = dir.filePath("BrelandixED.ini");
        // The lower-case section and key, the spaces around the equals sign, the comment and the
        // blank line are all deliberate: each is something a careless rewrite would lose.
        write_all(path, "; mis ajustes\n[config]\ncompiler = /opt/brxc\nOtra=1\n\n[Otra]\nx=y\n");
        TIniFile ini(path);
        QCOMPARE(ini.ReadString("CONFIG", "Compiler", "-"), QString("/opt/brxc"));
        QVERIFY(ini.WriteString("CONFIG", "Compiler", "brxc"));
        QVERIFY(ini.WriteString("CONFIG", "Packer", "blc"));
        QVERIFY(ini.WriteString("EDITOR", "FontSize", "12"));
        // Lookup ignores case, so [config] keeps its spelling while the compiler line is replaced
        // in place using the caller's spelling. Packer goes after the section's last key, before
        // the blank line, and the absent EDITOR section is appended at the end.
        QCOMPARE(read_all(path), QByteArray("; mis ajustes\n[config]\nCompiler=brxc\nOtra=1\nPacker=blc\n\n[Otra]\nx=y\n"
                                            "[EDITOR]\nFontSize=12\n"));
    }

    void defaults_when_missing() {
        QTemporaryDir dir;
        const TSettings s = ReadSettingsFile(dir.filePath("none.ini"), "/opt/brelandix");
        const QStringList values = {s.Interpreter, s.Compiler, s.Library, s.Assembler, s.Preprocessor, s.Help, s.Packer};
        // Only the help path depends on the second argument: /opt/brelandix becomes
        // /opt/brelandix/help/.
        QCOMPARE(values, QStringList({"brxplay", "brxc", "init.lib", "brxasm", "prexol", "/opt/brelandix/help/", "blc"}));
        QVERIFY(s.UsePreprocessor && s.DelTempFiles);
        QVERIFY(std::all_of(s.RecentFiles.begin(), s.RecentFiles.end(), [](const QString& f) { return f.isEmpty(); }));
    }

    void booleans_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("use");
        QTest::newRow("0") << QByteArray("0") << false;
        QTest::newRow("1") << QByteArray("1") << true;
        QTest::newRow("any other integer") << QByteArray("7") << true;
        // A missing key means true here, so "yes" and the empty value give true through the
        // default, not through their text.
        QTest::newRow("not an integer counts as missing") << QByteArray("yes") << true;
        QTest::newRow("empty counts as missing") << QByteArray("") << true;
    }
    void booleans() {
        QFETCH(QByteArray, value);
        QFETCH(bool, use);
        QTemporaryDir dir;
        const QString path = dir.filePath("s.ini");
        write_all(path, "[CONFIG]\nUsePreprocessor=" + value + "\nDelTempFiles=0\n");
        const TSettings s = ReadSettingsFile(path, "/p");
        QCOMPARE(s.UsePreprocessor, use);
        QVERIFY(!s.DelTempFiles);
    }

    void written_settings_read_back() {
        QTemporaryDir dir;
        const QString path = dir.filePath("s.ini");
        TSettings s = ReadSettingsFile(path, "/p");
        s.Compiler = "/usr/local/bin/brxc";
        s.UsePreprocessor = false;
        s.ExternalResources = true;
        // The ñ checks that non-ASCII paths survive the round trip; the two empty strings fill the
        // unused slots of the four-entry list.
        s.RecentFiles = {"/a/uno.sce", "/b/dos ñ.sce", "", ""};
        QVERIFY(WriteSettingsFile(path, s, QFont("Courier New", 12)));
        const TSettings back = ReadSettingsFile(path, "/p");
        QCOMPARE(back.Compiler, s.Compiler);
        QCOMPARE(back.UsePreprocessor, false);
        QVERIFY(back.ExternalResources);
        QVERIFY(!ReadSettingsFile(dir.filePath("none.ini"), "/p").ExternalResources);  // refused unless allowed
        QCOMPARE(back.RecentFiles, s.RecentFiles);
        const QByteArray text = read_all(path);
        QVERIFY(text.startsWith("[CONFIG]\nInterpreter=brxplay\nCompiler=/usr/local/bin/brxc\nLibrary=init.lib\n"));
        QVERIFY(text.contains("[EDITOR]\nFontName=Courier New\nFontSize=12\n[RecentFiles]\nFile0=/a/uno.sce\n"));
        // Empty slots are written too, so a shorter list overwrites entries left by a longer one.
        QVERIFY(text.endsWith("File2=\nFile3=\n"));
    }

    void unwritable_file_is_reported() {
        TSettings s;
        // On Linux, /proc refuses new directories and files, even to root, so the write has to
        // fail.
        QVERIFY(!WriteSettingsFile("/proc/brelandix-no/s.ini", s, QFont()));
    }

    void recent_files() {
        TRecentFiles files;
        for (const char* path : {"/1", "/2", "/3", "/4"}) QVERIFY(AddRecentFile(files, path));
        QCOMPARE(files, TRecentFiles({"/4", "/3", "/2", "/1"}));
        QVERIFY(!AddRecentFile(files, "/2"));  // a listed file does not move to the top
        QCOMPARE(files, TRecentFiles({"/4", "/3", "/2", "/1"}));
        QVERIFY(AddRecentFile(files, "/5"));  // the fifth drops the oldest
        QCOMPARE(files, TRecentFiles({"/5", "/4", "/3", "/2"}));
        RenameRecentFile(files, "/3", "/tres");
        QCOMPARE(files, TRecentFiles({"/5", "/4", "/tres", "/2"}));
        RenameRecentFile(files, "/no", "/nuevo");
        QCOMPARE(files, TRecentFiles({"/5", "/4", "/tres", "/2"}));
    }
};

QTEST_APPLESS_MAIN(TestSettings)
#include "test_settings.moc"
