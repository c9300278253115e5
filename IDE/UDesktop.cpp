/*
 * Connects the editor to the desktop's icon themes and to the translation catalogues of its
 * toolkit. Both functions change application-wide Qt state, and the translations need the
 * application object to exist first.
 */
#include "UDesktop.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QStandardPaths>
#include <QTranslator>

namespace {

const char* const debian_theme = "Adwaita";

// Without a desktop session Qt looks for themes in its resources only; the system's icon
// folders are where Debian puts them.
void add_system_icon_folders() {
    QStringList paths = QIcon::themeSearchPaths();
    for (const QString& dir : QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, "icons",
                                                         QStandardPaths::LocateDirectory))
        if (!paths.contains(dir)) paths << dir;
    QIcon::setThemeSearchPaths(paths);
}

}  // namespace

QIcon ThemeIcon(const QString& name, const QIcon& fallback) {
    add_system_icon_folders();
    // "hicolor" is the bare fallback theme of the icon standard, so it is treated like no theme. A
    // real theme stays in charge and Adwaita fills its gaps.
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
        // installTranslator() takes no ownership, so the application object is made the parent.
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
