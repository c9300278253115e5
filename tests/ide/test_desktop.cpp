// Qt's own dialogs and QScintilla's context menu speak Spanish once the editor has started.
#include <QTest>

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
    void a_folder_without_them_is_said() {
        QCOMPARE(LoadSpanishTranslations("/no/such/folder"), QStringList({"qt_es", "qscintilla_es"}));
    }
};

QTEST_MAIN(TestDesktop)
#include "test_desktop.moc"
