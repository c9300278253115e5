// Qt's own dialogs and QScintilla's context menu speak Spanish once the editor has started.
#include <QAbstractButton>
#include <QFile>
#include <QMessageBox>
#include <QTest>

#include "UPrompts.h"

#include "UDesktop.h"

class TestDesktop : public QObject {
    Q_OBJECT
private slots:
    void spanish_translations_of_qt_and_qscintilla() {
        QCOMPARE(LoadSpanishTranslations(), QStringList());
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("Cancelar"));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QString("Ver en:"));
        QCOMPARE(QCoreApplication::translate("QsciScintilla", "&Undo"), QString("&Deshacer"));
    }
    // Boxes show the theme's picture of their kind; their buttons no picture at all.
    void message_boxes() {
        if (!QFile::exists("/usr/share/icons/Adwaita/index.theme")) QSKIP("Debian's Adwaita icon theme is not installed");
        const auto box = MakeBox(nullptr, TBoxKind::Question, "Brelandix", "?");
        QCOMPARE(box->buttons().size(), 2);
        for (QAbstractButton* button : box->buttons()) QVERIFY(button->icon().isNull());
        QCOMPARE(box->iconPixmap().size(), QSize(48, 48));
    }
    void a_folder_without_them_is_said() {
        QCOMPARE(LoadSpanishTranslations("/no/such/folder"), QStringList({"qt_es", "qscintilla_es"}));
    }
};

QTEST_MAIN(TestDesktop)
#include "test_desktop.moc"
