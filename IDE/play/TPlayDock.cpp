#include "TPlayDock.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSplitter>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <unistd.h>

namespace {

// The brxweb output's last line that is not the written path: its message for the author.
QString last_message(const QString& output) {
    const QStringList lines = output.split('\n', Qt::SkipEmptyParts);
    return lines.isEmpty() ? QString() : lines.last().trimmed();
}

}  // namespace

TPlayDock::TPlayDock(const QString& brxweb, QWidget* parent)
    : QDockWidget(QString::fromUtf8("Jugar aquí"), parent), brxweb_(brxweb), split_(new QSplitter(Qt::Vertical)),
      transcript_(new QPlainTextEdit), status_(new QLabel) {
    setObjectName("PlayDock");
    transcript_->setObjectName("PlayTranscript");
    transcript_->setReadOnly(true);
    transcript_->setPlaceholderText(QString::fromUtf8("Transcripción de la partida"));
    status_->setObjectName("PlayStatus");
    split_->addWidget(transcript_);
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(status_);
    layout->addWidget(split_);
    setWidget(box);
    poll_.setInterval(TranscriptEveryMs);
    connect(&poll_, &QTimer::timeout, this, &TPlayDock::read_transcript);
    check_.setInterval(CheckEveryMs);
    connect(&check_, &QTimer::timeout, this, &TPlayDock::check_page);
    typing_.setInterval(CheckEveryMs);
    connect(&typing_, &QTimer::timeout, this, &TPlayDock::type_next);
    connect(this, &TPlayDock::Ready, this, [this](bool ok) {
        if (ok && !to_type_.isEmpty()) typing_.start();
    });
}

// The browser starts with the first game, so that an editor that never plays here never waits
// for it. Chromium will not start as root with its sandbox on; what it shows here is the
// author's own game in this system's player.
void TPlayDock::make_view() {
    if (view_) return;
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    view_ = new QWebEngineView;
    split_->insertWidget(0, view_);
    split_->setSizes({3 * split_->height(), split_->height()});
}

// Each game gets a page of its own: the old game ends with its page, and no navigation of the
// old page (a blank page, a load still under way) can answer for the new one.
void TPlayDock::fresh_page() {
    QWebEnginePage* old = view_->page();
    auto* page = new QWebEnginePage(old->profile(), view_);
    connect(page, &QWebEnginePage::renderProcessTerminated, this, [this] {
        poll_.stop();
        check_.stop();
        fail(QString::fromUtf8("El navegador de \"Jugar aquí\" se cerró; la partida se ha perdido."));
    });
    view_->setPage(page);
    if (old->parent() == view_) old->deleteLater();
}

// A publisher still running must not report to a dock half destroyed.
TPlayDock::~TPlayDock() {
    end_publisher();
}

QString TPlayDock::PagePath() const {
    return folder_.filePath("juego.html");
}

QString TPlayDock::StatusText() const {
    return status_->text();
}

QString TPlayDock::TranscriptText() const {
    return transcript_->toPlainText();
}

void TPlayDock::PlayTo(const QString& storyFile, const QStringList& commands) {
    Play(storyFile);
    to_type_ = commands;
}

// The player's line field gets the command and an Enter, once the game waits for a line.
void TPlayDock::type_next() {
    if (to_type_.isEmpty()) return typing_.stop();
    const QString command = QString::fromUtf8(QJsonDocument(QJsonArray{to_type_.first()}).toJson(QJsonDocument::Compact));
    const QString script = QStringLiteral(
        "(() => { if (!window.brelandix || window.brelandix.input() !== 'line') return false;"
        " const f = document.querySelector('input.brx-input'); if (!f) return false; f.value = %1[0];"
        " f.dispatchEvent(new KeyboardEvent('keydown', {key: 'Enter', bubbles: true})); return true; })()").arg(command);
    typing_.stop();  // one command at a time: the next is typed once this one is in
    QWebEnginePage* page = view_->page();
    page->runJavaScript(script, [this, page](const QVariant& typed) {
        if (page != view_->page() || to_type_.isEmpty()) return;
        if (typed.toBool()) to_type_.removeFirst();
        if (!to_type_.isEmpty()) QTimer::singleShot(typed.toBool() ? 4 * CheckEveryMs : CheckEveryMs, this, [this, page] {
                if (page == view_->page()) type_next();
            });
    });
}

void TPlayDock::Play(const QString& storyFile) {
    story_ = storyFile;
    to_type_.clear();
    typing_.stop();
    poll_.stop();
    check_.stop();
    answer(false);  // a game still being prepared is not played any more
    answered_ = false;
    make_view();
    fresh_page();
    transcript_->clear();
    end_publisher();
    if (!QFileInfo(brxweb_).isFile()) return fail(QString::fromUtf8("No se encontró brxweb (%1): no se puede jugar aquí.").arg(brxweb_));
    if (!folder_.isValid()) return fail(QString::fromUtf8("No se pudo crear la carpeta de la partida."));
    QFile::remove(PagePath());  // the page of the game before must not pass for this one's
    publisher_ = new QProcess(this);
    publisher_->setProcessChannelMode(QProcess::MergedChannels);
    connect(publisher_, &QProcess::finished, this, [this](int code) { published(code); });
    connect(publisher_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) fail(QString::fromUtf8("No se pudo ejecutar brxweb (%1).").arg(brxweb_));
    });
    status_->setText(QString::fromUtf8("Preparando %1...").arg(QFileInfo(storyFile).fileName()));
    publisher_->start(brxweb_, {"--un-fichero", "--salida", PagePath(), storyFile});
}

void TPlayDock::end_publisher() {
    if (!publisher_) return;
    publisher_->disconnect(this);  // the game it published is not played any more
    publisher_->kill();
    publisher_->waitForFinished(1000);
    delete publisher_;
    publisher_ = nullptr;
}

void TPlayDock::Stop() {
    to_type_.clear();
    typing_.stop();
    poll_.stop();
    check_.stop();
    answer(false);
    end_publisher();
    if (view_) fresh_page();
    story_.clear();
    transcript_->clear();
    status_->clear();
}

bool TPlayDock::Restart() {
    if (story_.isEmpty()) return false;
    Play(story_);
    return true;
}

void TPlayDock::published(int exitCode) {
    const QString output = QString::fromUtf8(publisher_->readAll());
    if (exitCode != 0 || publisher_->exitStatus() != QProcess::NormalExit) return fail(last_message(output));
    status_->setText(QFileInfo(story_).fileName());
    view_->page()->load(QUrl::fromLocalFile(PagePath()));
    checks_left_ = LoadWithinMs / CheckEveryMs;
    check_.start();
}

// The page itself says when it has loaded: its address is the game's page and its document is
// complete. No load signal is waited for, as one may never come.
void TPlayDock::check_page() {
    if (checks_left_-- <= 0) {
        check_.stop();
        return fail(QString::fromUtf8("El navegador no pudo abrir %1.").arg(PagePath()));
    }
    QWebEnginePage* page = view_->page();
    const QString expected = QUrl::fromLocalFile(PagePath()).toString();
    page->runJavaScript(QStringLiteral("location.href + ' ' + document.readyState"), [this, page, expected](const QVariant& v) {
        if (page != view_->page() || answered_) return;  // a page of an earlier game, or already told
        const QString state = v.toString();
        if (state == expected + " complete") {
            check_.stop();
            poll_.start();
            answer(true);
        } else if (state.startsWith("chrome-error:")) {
            check_.stop();
            fail(QString::fromUtf8("El navegador no pudo abrir %1.").arg(PagePath()));
        }
    });
}

// The page answers window.brelandix.transcript() once the game has started.
void TPlayDock::read_transcript() {
    view_->page()->runJavaScript(QStringLiteral("window.brelandix ? window.brelandix.transcript() : ''"),
                                 [this](const QVariant& text) {
                                     const QString now = text.toString();
                                     if (now == transcript_->toPlainText()) return;
                                     transcript_->setPlainText(now);
                                     emit TranscriptChanged(now);
                                 });
}

void TPlayDock::fail(const QString& message) {
    status_->setText(message);
    answer(false);
}

void TPlayDock::answer(bool ok) {
    if (answered_) return;
    answered_ = true;
    emit Ready(ok);
}
