// The about box.
#pragma once

#include <QDialog>
#include <QImage>

class QLabel;

// The program's logo drawn at size x size pixels: the about box shows it at 96, the desktop
// icons are made from it.
QImage brelandix_logo(int size);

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
