// The replace dialog: the search dialog with a replacement text and its history.
#pragma once

#include "dlgSearchText.h"

class TTextReplaceDialog : public TTextSearchDialog {
    Q_OBJECT
public:
    explicit TTextReplaceDialog(QWidget* parent = nullptr);

    QString ReplaceText() const;
    void setReplaceText(const QString& text);
    QString ReplaceTextHistory() const;
    void setReplaceTextHistory(const QString& history);

protected:
    void FormCloseQuery() override;

private:
    QComboBox* cbReplaceText;
};
