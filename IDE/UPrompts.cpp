#include "UPrompts.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QAbstractButton>
#include <QMessageBox>

#include <map>

#include "UDesktop.h"

namespace {

TBoxHandler box_handler;
TSaveHandler save_handler;
TFileHandler file_handler;
TTextHandler text_handler;

// Linux file names are case-sensitive: a pattern such as *.bxs must also find JUEGO.BXS.
QString both_cases(const QString& patterns) {
    QStringList all;
    for (const QString& p : patterns.split(';', Qt::SkipEmptyParts)) {
        all << p.toLower();
        if (p.toUpper() != p.toLower()) all << p.toUpper();
    }
    all.removeDuplicates();
    return all.join(' ');
}

// "desc|pattern|desc|pattern" to Qt's "desc (patterns);;desc (patterns)".
QString qt_filter(const QString& filter) {
    const QStringList parts = filter.split('|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) filters << parts[i] + " (" + both_cases(parts[i + 1]) + ')';
    return filters.join(";;");
}

}  // namespace

void SetBoxHandler(TBoxHandler handler) {
    box_handler = std::move(handler);
}

void SetSaveHandler(TSaveHandler handler) {
    save_handler = std::move(handler);
}

void SetFileHandler(TFileHandler handler) {
    file_handler = std::move(handler);
}

void SetTextHandler(TTextHandler handler) {
    text_handler = std::move(handler);
}

std::optional<QString> AskText(QWidget* parent, const QString& title, const QString& label, const QString& value) {
    if (text_handler) return text_handler(title, label);
    bool ok = false;
    const QString text = QInputDialog::getText(parent, title, label, QLineEdit::Normal, value, &ok);
    if (!ok) return std::nullopt;
    return text;
}

std::unique_ptr<QMessageBox> MakeBox(QWidget* parent, TBoxKind kind, const QString& title, const QString& text) {
    struct TLook {
        QMessageBox::Icon icon;
        const char* themeIcon;
        QMessageBox::StandardButtons buttons;
    };
    static const std::map<TBoxKind, TLook> looks = {
        {TBoxKind::Information, {QMessageBox::Information, "dialog-information", QMessageBox::Ok}},
        {TBoxKind::Warning, {QMessageBox::Warning, "dialog-warning", QMessageBox::Ok}},
        {TBoxKind::Error, {QMessageBox::Critical, "dialog-error", QMessageBox::Ok}},
        {TBoxKind::Question, {QMessageBox::Question, "dialog-question", QMessageBox::Yes | QMessageBox::No}},
    };
    const TLook& look = looks.at(kind);
    auto box = std::make_unique<QMessageBox>(look.icon, title, text, look.buttons, parent);
    const QIcon icon = ThemeIcon(look.themeIcon, QIcon());
    if (!icon.isNull()) box->setIconPixmap(icon.pixmap(48, 48));
    // Buttons say what they do in words; the style's pictures (a green tick for every one) do not.
    for (QAbstractButton* button : box->buttons()) button->setIcon(QIcon());
    return box;
}

bool ShowBox(QWidget* parent, TBoxKind kind, const QString& title, const QString& text) {
    if (box_handler) return box_handler(kind, title, text);
    const std::unique_ptr<QMessageBox> box = MakeBox(parent, kind, title, text);
    return box->exec() != QMessageBox::No;
}

std::unique_ptr<QMessageBox> MakeSaveBox(QWidget* parent, const QString& text) {
    std::unique_ptr<QMessageBox> box = MakeBox(parent, TBoxKind::Question, AppTitle, text);
    box->setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    box->button(QMessageBox::Save)->setText(QString::fromUtf8("&Guardar"));
    box->button(QMessageBox::Discard)->setText(QString::fromUtf8("&Descartar"));
    box->button(QMessageBox::Cancel)->setText(QString::fromUtf8("Cancelar"));
    for (QAbstractButton* button : box->buttons()) button->setIcon(QIcon());
    box->setDefaultButton(QMessageBox::Save);
    box->setEscapeButton(QMessageBox::Cancel);
    return box;
}

TSaveAnswer AskSaveChanges(QWidget* parent, const QString& text) {
    if (save_handler) return save_handler(text);
    if (box_handler) return box_handler(TBoxKind::Question, AppTitle, text) ? TSaveAnswer::Discard : TSaveAnswer::Cancel;
    const std::unique_ptr<QMessageBox> box = MakeSaveBox(parent, text);
    box->exec();
    if (box->clickedButton() == box->button(QMessageBox::Save)) return TSaveAnswer::Save;
    if (box->clickedButton() == box->button(QMessageBox::Discard)) return TSaveAnswer::Discard;
    return TSaveAnswer::Cancel;
}

QString ChooseFile(QWidget* parent, const TFileDialogRequest& request) {
    if (file_handler) return file_handler(request);
    QFileDialog dialog(parent, request.title, request.directory, qt_filter(request.filter));
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(request.defaultSuffix);
    // Each choice shows its description as written; the patterns of both cases stay behind it.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    if (!request.fileName.isEmpty()) dialog.selectFile(request.fileName);
    if (request.save) dialog.setOption(QFileDialog::ReadOnly, false);
    dialog.setSizeGripEnabled(true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().first();
}
