// What the editor takes from the desktop it runs on: the icon theme and Qt's own texts in Spanish.
#pragma once

#include <QIcon>
#include <QString>

// The freedesktop icon of that name from the desktop's theme, or from Debian's Adwaita theme when
// the desktop names none; fallback only where no theme has the icon.
QIcon ThemeIcon(const QString& name, const QIcon& fallback);

// The Spanish translations of Qt's dialogs and of QScintilla's context menu, from the folder Qt
// keeps them in (or translationsDir). Returns the ones that could not be loaded.
QStringList LoadSpanishTranslations(const QString& translationsDir = QString());
