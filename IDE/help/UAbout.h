// The about box.
#pragma once

#include <QDialog>

class QLabel;

extern const char* const brelandix_site;

class TfAbout : public QDialog {
    Q_OBJECT
public:
    explicit TfAbout(QWidget* parent = nullptr);

    void LabelURLClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* LabelURL;
};
