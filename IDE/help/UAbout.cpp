#include "UAbout.h"

#include <QDesktopServices>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QUrl>

#include "brx/version.h"

const char* const brelandix_site = "https://brelandix.org/";

namespace {

const char* const credits[] = {
    "Editor BrelandixED: el equipo de Brelandix, licencia GPL 3.",
    "Ensamblador brxasm: el equipo de Brelandix, licencia GPL 3.",
    "Preprocesador prexol: el equipo de Brelandix, licencia GPL 3.",
    "Compilador brxc: el equipo de Brelandix, licencia GPL 3.",
    "Logotipo: el equipo de Brelandix, licencia CC BY-SA 4.0.",
};

QLabel* text_label(QWidget* parent, const QString& text, int points, bool bold = false) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPointSize(points);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

}  // namespace

QImage brelandix_logo(int size) {
    QImage picture(size, size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 96.0, size / 96.0);
    QLinearGradient fill(0, 0, 96, 96);
    fill.setColorAt(0, QColor(40, 90, 160));
    fill.setColorAt(1, QColor(134, 183, 232));
    painter.setBrush(fill);
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(4, 4, 88, 88, 16, 16);
    painter.setPen(Qt::white);
    QFont font("Serif", 40, QFont::Bold);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, 96, 96), Qt::AlignCenter, "Bx");
    return picture;
}

TfAbout::TfAbout(QWidget* parent) : QDialog(parent) {
    setObjectName("fAbout");
    setWindowTitle("Acerca de");
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);
    setFixedSize(400, 183);
    auto* grid = new QGridLayout(this);
    auto* picture = new QLabel(this);
    picture->setObjectName("Image");
    picture->setPixmap(QPixmap::fromImage(brelandix_logo(96)));
    grid->addWidget(picture, 0, 0, 3, 1, Qt::AlignTop);
    grid->addWidget(text_label(this, brx_title, 18, true), 0, 1);
    grid->addWidget(text_label(this, "Noviembre 2009", 7), 1, 1);
    QString lines;
    for (const char* credit : credits) lines += QString::fromUtf8(credit) + "\n";
    auto* credit_label = text_label(this, lines.trimmed(), 7);
    credit_label->setObjectName("LabelCredits");
    grid->addWidget(credit_label, 2, 1);
    LabelURL = new QLabel(QString("<u>%1</u>").arg(brelandix_site), this);
    LabelURL->setObjectName("LabelURL");
    LabelURL->setStyleSheet("color: blue;");
    LabelURL->setCursor(Qt::PointingHandCursor);
    LabelURL->installEventFilter(this);
    grid->addWidget(LabelURL, 3, 0, 1, 2, Qt::AlignCenter);
}

bool TfAbout::eventFilter(QObject* watched, QEvent* event) {
    if (watched == LabelURL && event->type() == QEvent::MouseButtonRelease) {
        LabelURLClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfAbout::LabelURLClick() {
    QDesktopServices::openUrl(QUrl(brelandix_site));
    close();
}
