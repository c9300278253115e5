#include "UHelpBrowser.h"

#include <Qsci/qsciscintilla.h>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QStyle>
#include <QTextBrowser>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

#include "HelpRules.h"

namespace {

QToolButton* nav_button(QWidget* bar, const char* name, QStyle::StandardPixmap icon, const char* hint) {
    auto* button = new QToolButton(bar);
    button->setObjectName(name);
    button->setIcon(bar->style()->standardIcon(icon));
    button->setIconSize({32, 32});
    button->setToolTip(QString::fromUtf8(hint));
    bar->layout()->addWidget(button);
    return button;
}

}  // namespace

TfHelp::TfHelp(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("fHelp");
    setWindowTitle("Ayuda");
    resize(989, 641);
    index_path_ = QCoreApplication::applicationDirPath() + "/help/CONTEXT.HLP";
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QWidget(this);
    bar->setFixedHeight(45);
    bar->setLayout(new QHBoxLayout);
    bar->layout()->setContentsMargins(4, 2, 4, 2);
    QToolButton* back = nav_button(bar, "SpeedButton1", QStyle::SP_ArrowBack, "Atrás");
    QToolButton* forward = nav_button(bar, "SpeedButton2", QStyle::SP_ArrowForward, "Adelante");
    static_cast<QHBoxLayout*>(bar->layout())->addStretch();
    LabelSearch = new QLabel(bar);
    LabelSearch->setObjectName("LabelSearch");
    bar->layout()->addWidget(LabelSearch);
    EditSearch = new QLineEdit(bar);
    EditSearch->setObjectName("EditSearch");
    EditSearch->setPlaceholderText(QString::fromUtf8("Buscar en la ayuda"));
    EditSearch->setClearButtonEnabled(true);
    EditSearch->setFixedWidth(240);
    bar->layout()->addWidget(EditSearch);
    connect(EditSearch, &QLineEdit::returnPressed, this, &TfHelp::EditSearchReturn);
    connect(back, &QToolButton::clicked, this, &TfHelp::SpeedButton1Click);
    connect(forward, &QToolButton::clicked, this, &TfHelp::SpeedButton2Click);
    WebBrowser = new QTextBrowser(this);
    WebBrowser->setObjectName("WebBrowser");
    WebBrowser->setOpenExternalLinks(true);
    layout->addWidget(bar);
    layout->addWidget(WebBrowser, 1);
}

void TfHelp::setHelpHome(const QString& home) { home_ = home; }

void TfHelp::GoToPage(const QString& address) {
    const QString target = address.isEmpty() ? home_ : address;
    web_page_ = is_web_address(target) ? QUrl(target) : QUrl();
    if (web_page_.isEmpty()) WebBrowser->setSource(QUrl::fromLocalFile(local_help_file(target)));
}

void TfHelp::MHelpContentsClick() {
    GoToPage(QString());
    show_help();
}

void TfHelp::show_help() {
    if (!web_page_.isEmpty()) {
        QDesktopServices::openUrl(web_page_);
        return;
    }
    setWindowState(windowState() & ~Qt::WindowMinimized);  // an open window is brought up
    show();
    raise();
    activateWindow();
}

void TfHelp::ContextHelp(QsciScintilla* editor) {
    if (!editor) return;
    int line = 0, index = 0;
    editor->getCursorPosition(&line, &index);
    QString text = editor->text(line);
    while (text.endsWith('\n') || text.endsWith('\r')) text.chop(1);
    if (text.isEmpty()) return MHelpContentsClick();
    const QString word = context_word(text, index + 1);
    QFile file(index_path_);
    if (!file.open(QIODevice::ReadOnly)) {
        QMessageBox::critical(this, "Brelandix",
                              QString::fromUtf8("No se puede leer el índice de ayuda %1: %2")
                                  .arg(index_path_, file.errorString()));
        return;
    }
    const QStringList pages = QString::fromLatin1(file.readAll()).remove('\r').split('\n');
    const int found = find_context_page(pages, word);
    if (found < 0) return MHelpContentsClick();
    GoToPage(help_address(home_, pages[found]));
    show_help();
}

void TfHelp::EditSearchReturn() {
    const QString words = EditSearch->text().trimmed();
    LabelSearch->clear();
    if (words.isEmpty() || WebBrowser->find(words)) return;
    const QString current = WebBrowser->source().toLocalFile();
    const QString folder = current.isEmpty() ? local_help_file(home_) : QFileInfo(current).absolutePath();
    const QString page = next_page_holding(QFileInfo(folder).isDir() ? folder : QFileInfo(folder).absolutePath(), current, words);
    if (page.isEmpty()) {
        LabelSearch->setText(QString::fromUtf8("No está en la ayuda."));
        return;
    }
    WebBrowser->setSource(QUrl::fromLocalFile(page));
    WebBrowser->moveCursor(QTextCursor::Start);
    WebBrowser->find(words);
}

void TfHelp::SpeedButton1Click() { WebBrowser->backward(); }

void TfHelp::SpeedButton2Click() { WebBrowser->forward(); }
