#include "UDesktop.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

const char* const debian_theme = "Adwaita";

}  // namespace

QIcon ThemeIcon(const QString& name, const QIcon& fallback) {
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == "hicolor")
        QIcon::setThemeName(debian_theme);
    else if (QIcon::fallbackThemeName() != debian_theme)
        QIcon::setFallbackThemeName(debian_theme);
    return QIcon::fromTheme(name, fallback);
}

QStringList LoadSpanishTranslations(const QString& translationsDir) {
    const QString dir = translationsDir.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : translationsDir;
    QStringList missing;
    for (const char* catalogue : {"qt_es", "qscintilla_es"}) {
        auto* translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(catalogue, dir)) {
            QCoreApplication::installTranslator(translator);
        } else {
            missing << catalogue;
            delete translator;
        }
    }
    return missing;
}
