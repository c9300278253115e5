// "Confirmar reemplazar": asks, match by match, whether a replace should change it.
#pragma once

#include <QDialog>

class QLabel;

enum class ReplaceAnswer { Yes, No, Cancel, YesToAll };

class TConfirmReplaceDialog : public QDialog {
    Q_OBJECT
public:
    explicit TConfirmReplaceDialog(QWidget* parent = nullptr);

    ReplaceAnswer Ask(const QString& search, const QString& replacement);

private:
    QLabel* lblConfirmation;
};
