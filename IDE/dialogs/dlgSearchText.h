// The search dialog "Buscar texto": the text, its history and the search options.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGridLayout;

// Histories are the combo box's entries joined with CR LF; at most 10 are read back.
QString combo_history(const QComboBox* box);
void set_combo_history(QComboBox* box, const QString& history);
// The text of the box goes to the top of its list, replacing an entry equal to it in any case.
void push_combo_text(QComboBox* box);

class TTextSearchDialog : public QDialog {
    Q_OBJECT
public:
    explicit TTextSearchDialog(QWidget* parent = nullptr);

    QString SearchText() const;
    void setSearchText(const QString& text);
    QString SearchTextHistory() const;
    void setSearchTextHistory(const QString& history);
    bool SearchCaseSensitive() const;
    void setSearchCaseSensitive(bool on);
    bool SearchWholeWords() const;
    void setSearchWholeWords(bool on);
    bool SearchFromCursor() const;
    void setSearchFromCursor(bool on);
    bool SearchSelectedOnly() const;
    void setSearchSelectedOnly(bool on);

    void done(int result) override;

protected:
    virtual void FormCloseQuery();
    QGridLayout* grid_ = nullptr;  // row 1 is left free for the replace text

    QComboBox* cbSearchText;
    QCheckBox* cbSearchCaseSensitive;
    QCheckBox* cbSearchWholeWords;
    QCheckBox* cbSearchFromCursor;
    QCheckBox* cbSearchSelectedOnly;
};
