/*
 * Plays a story by a chain of asynchronous steps: Play() starts brxweb, its end leads to
 * published(), which loads the written page, and page_loaded() starts the timer that copies the
 * game's transcript into the text box. A step that fails goes to fail(), which shows the reason
 * and emits Ready(false). The view, the page path and the process object are shared by successive
 * games, so Play() first stops what the last one left running.
 */
#include "TPlayDock.h"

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
    // QMainWindow recognises a dock by its object name when it saves and restores its layout.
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
}

// The browser starts with the first game, so that an editor that never plays here never waits
// for it. Chromium will not start as root with its sandbox on; what it shows here is the
// author's own game in this system's player.
void TPlayDock::make_view() {
    // The view is made once and kept, so its signals are connected a single time.
    if (view_) return;
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    view_ = new QWebEngineView;
    split_->insertWidget(0, view_);
    // QSplitter shares out its space in proportion to these sizes: three parts for the game, one
    // for the transcript.
    split_->setSizes({3 * split_->height(), split_->height()});
    connect(view_, &QWebEngineView::loadFinished, this, &TPlayDock::page_loaded);
    connect(view_->page(), &QWebEnginePage::renderProcessTerminated, this, [this] {
        // Without this the timer would go on questioning a page whose process has ended.
        poll_.stop();
        fail(QString::fromUtf8("El navegador de \"Jugar aquí\" se cerró; la partida se ha perdido."));
    });
}

TPlayDock::~TPlayDock() {
    // brxweb may still be writing into folder_, whose directory is removed when the members are
    // destroyed.
    if (publisher_) publisher_->kill();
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

// The story is stored before the checks, so Restart() can try again after a failure. Emptying the
// view ends the old game at once instead of leaving it playable while brxweb works.
void TPlayDock::Play(const QString& storyFile) {
    story_ = storyFile;
    poll_.stop();
    make_view();
    view_->setHtml(QString());
    transcript_->clear();
    if (!QFileInfo(brxweb_).isFile()) return fail(QString::fromUtf8("No se encontró brxweb (%1): no se puede jugar aquí.").arg(brxweb_));
    if (!folder_.isValid()) return fail(QString::fromUtf8("No se pudo crear la carpeta de la partida."));
    // The old run and the new one write to the same PagePath(), so the old one is ended first.
    if (publisher_) publisher_->kill();
    delete publisher_;
    publisher_ = new QProcess(this);
    // Error output joins the normal output, so published() finds the reason for a failure in one
    // readAll().
    publisher_->setProcessChannelMode(QProcess::MergedChannels);
    connect(publisher_, &QProcess::finished, this, [this](int code) { published(code); });
    // A program that fails to start emits no finished(), so it is reported here. A crash does emit
    // it and is left to published(); reporting it here too would emit Ready(false) twice.
    connect(publisher_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) fail(QString::fromUtf8("No se pudo ejecutar brxweb (%1).").arg(brxweb_));
    });
    status_->setText(QString::fromUtf8("Preparando %1...").arg(QFileInfo(storyFile).fileName()));
    publisher_->start(brxweb_, {"--un-fichero", "--salida", PagePath(), storyFile});
}

// Publishes the story file again rather than reloading the page, so a file built since then is the
// one played.
bool TPlayDock::Restart() {
    if (story_.isEmpty()) return false;
    Play(story_);
    return true;
}

void TPlayDock::published(int exitCode) {
    const QString output = QString::fromUtf8(publisher_->readAll());
    // After a crash the exit code means nothing, hence the second test.
    if (exitCode != 0 || publisher_->exitStatus() != QProcess::NormalExit) return fail(last_message(output));
    status_->setText(QFileInfo(story_).fileName());
    view_->load(QUrl::fromLocalFile(PagePath()));
}

void TPlayDock::page_loaded(bool ok) {
    // Emptying the view in Play() also ends in loadFinished. Passing it on would start the timer
    // and emit Ready(true) before brxweb has written the page.
    if (view_->url().isEmpty() || view_->url().scheme() != "file") return;  // the blank page of a restart
    if (!ok) return fail(QString::fromUtf8("El navegador no pudo abrir %1.").arg(PagePath()));
    poll_.start();
    emit Ready(true);
}

// The page answers window.brelandix.transcript() once the game has started.
void TPlayDock::read_transcript() {
    // The answer comes later through the callback. Until the page has defined its object the
    // script yields an empty text instead of an error.
    view_->page()->runJavaScript(QStringLiteral("window.brelandix ? window.brelandix.transcript() : ''"),
                                 [this](const QVariant& text) {
                                     const QString now = text.toString();
                                     // Setting the text resets the scroll position and the
                                     // selection, so an unchanged transcript is left alone.
                                     if (now != transcript_->toPlainText()) transcript_->setPlainText(now);
                                 });
}

// Leaves poll_ as it is; a caller that can run while the timer is active stops it first, as the
// handler for an ended browser process does.
void TPlayDock::fail(const QString& message) {
    status_->setText(message);
    emit Ready(false);
}
