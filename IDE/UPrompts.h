// Every message box and file dialog of the editor goes through here, so that a test can answer
// them instead of a user.
#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "brx/version.h"

class QMessageBox;
class QWidget;

enum class TBoxKind { Information, Warning, Error, Question };

// Returns true for "yes" (and for any box that only informs).
using TBoxHandler = std::function<bool(TBoxKind kind, const QString& title, const QString& text)>;

struct TFileDialogRequest {
    bool save = false;
    QString title;
    QString filter;  // "description|pattern;pattern|description|pattern"
    QString defaultSuffix;
    QString directory;
    QString fileName;
};
// Returns the chosen path, empty when cancelled.
using TFileHandler = std::function<QString(const TFileDialogRequest& request)>;

// A line of text asked for; empty optional when cancelled.
using TTextHandler = std::function<std::optional<QString>(const QString& title, const QString& label)>;

// The answer to "save the changes?"; Save is the default button.
enum class TSaveAnswer { Save, Discard, Cancel };
using TSaveHandler = std::function<TSaveAnswer(const QString& text)>;

// An empty handler restores the real boxes and dialogs. Without a save handler, a box handler
// answers the save question too: yes discards, no cancels.
void SetBoxHandler(TBoxHandler handler);
void SetSaveHandler(TSaveHandler handler);
void SetFileHandler(TFileHandler handler);
void SetTextHandler(TTextHandler handler);

inline const QString AppTitle = QStringLiteral("Brelandix");
inline const QString WindowTitle = QString::fromLatin1(brx_title);

bool ShowBox(QWidget* parent, TBoxKind kind, const QString& title, const QString& text);
// The box ShowBox shows: the theme's picture of its kind, buttons in words only.
std::unique_ptr<QMessageBox> MakeBox(QWidget* parent, TBoxKind kind, const QString& title, const QString& text);
// Guardar / Descartar / Cancelar, Guardar the default.
std::unique_ptr<QMessageBox> MakeSaveBox(QWidget* parent, const QString& text);
TSaveAnswer AskSaveChanges(QWidget* parent, const QString& text);
inline void ShowMessage(QWidget* parent, const QString& text) {
    ShowBox(parent, TBoxKind::Information, AppTitle, text);
}
inline void ShowError(QWidget* parent, const QString& text) {
    ShowBox(parent, TBoxKind::Error, AppTitle, text);
}
inline bool AskYesNo(QWidget* parent, const QString& title, const QString& text) {
    return ShowBox(parent, TBoxKind::Question, title, text);
}
QString ChooseFile(QWidget* parent, const TFileDialogRequest& request);
std::optional<QString> AskText(QWidget* parent, const QString& title, const QString& label,
                               const QString& value = QString());
