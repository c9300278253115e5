// The accepted answer of a step of the árbol de partidas beside the one the game gives now, line
// by line: the lines removed, added and changed in colour, and in a changed line the words that
// changed. Read-only; the author may accept the new answer from here.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTextEdit;

class TfAnswerDiff : public QDialog {
    Q_OBJECT
public:
    // command: the step's command, empty for the game's opening. before: the answer on the left,
    // the accepted one, or where none is accepted the one the game gave before (beforeAccepted
    // false).
    TfAnswerDiff(const QString& command, const QString& before, const QString& now, bool beforeAccepted = true,
                 QWidget* parent = nullptr);

    QLabel* lblStep;
    QTextEdit* txDiff;          // a table: the accepted answer's lines left, the new ones right
    QPushButton* btnAccept;     // closes the dialog as accepted
    QPushButton* btnClose;
};
