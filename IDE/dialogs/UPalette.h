// "Paleta de órdenes" (Ctrl+Shift+P): every menu command found by typing part of its name, in
// any case and with or without accents; Enter runs the one chosen.
#pragma once

#include <QDialog>

class QAction;
class QLineEdit;
class QListWidget;
class QMenuBar;

// The words of a caption as the palette compares them: no "&", lower case, no accents.
QString PaletteKey(const QString& text);

class TfPalette : public QDialog {
    Q_OBJECT
public:
    explicit TfPalette(QWidget* parent = nullptr);

    // Lists the commands of every menu of the bar, submenus included.
    void Prepare(const QMenuBar* bar);
    // The command chosen, run once the palette has closed; none when cancelled.
    QAction* Chosen() const;

private:
    QLineEdit* edFilter;
    QListWidget* lvCommands;

    void filter();
    bool eventFilter(QObject* watched, QEvent* event) override;

    struct TCommand {
        QAction* action;
        QString shown;
        QString key;
    };
    QVector<TCommand> commands_;
};
