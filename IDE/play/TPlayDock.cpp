#include "TPlayDock.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSplitter>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <unistd.h>

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

// One step of PlayTo in the page: the command typed when the game asks for a line (cmd null:
// none left), a blank when it asks for a key; else what the game is doing.
const char* const typing_step_script = R"(((cmd) => {
    const b = window.brelandix;
    const state = b && b.input ? b.input() : 'busy';
    const field = document.querySelector('input.brx-input');
    if (!field || (state !== 'line' && state !== 'char') || (state === 'line' && cmd === null)) return state;
    if (state === 'line') field.value = cmd;
    field.dispatchEvent(new KeyboardEvent('keydown', {key: state === 'line' ? 'Enter' : ' ', bubbles: true}));
    return state === 'line' ? 'typed' : 'key';
})(%1[0]))";

// The node reached: the paragraphs before its command's echo are hidden, the window shows its
// end, and the field has the focus.
const char* const show_node_script = R"((() => {
    const pars = [...document.querySelectorAll('.brx-buffer .brx-par')];
    let last = -1;
    pars.forEach((p, i) => { if (p.querySelector('.Style_input')) last = i; });
    for (let i = 0; i < last; i++) pars[i].style.display = 'none';
    for (const w of document.querySelectorAll('.brx-buffer')) {
        w.scrollTop = w.scrollHeight;
        w.dispatchEvent(new Event('scroll'));
    }
    document.querySelector('input.brx-input')?.focus();
    return window.brelandix ? window.brelandix.transcript() : '';
})())";

// Where the transcript's k-th command line starts (1-based); 0 when it has fewer.
qsizetype command_line_at(const QString& transcript, int k) {
    int seen = 0;
    for (qsizetype at = 0; at < transcript.size();) {
        if (transcript.at(at) == '>' && ++seen == k) return at;
        const qsizetype end = transcript.indexOf('\n', at);
        if (end < 0) break;
        at = end + 1;
    }
    return 0;
}

// The brxweb output's last line that is not the written path: its message for the author.
QString last_message(const QString& output) {
    const QStringList lines = output.split('\n', Qt::SkipEmptyParts);
    return lines.isEmpty() ? QString() : lines.last().trimmed();
}

}  // namespace

TPlayDock::TPlayDock(const QString& brxweb, QWidget* parent)
    : QDockWidget(QString::fromUtf8("Jugar aquí"), parent), brxweb_(brxweb), split_(new QSplitter(Qt::Vertical)),
      transcript_(new QPlainTextEdit), status_(new QLabel), cover_(new QLabel) {
    setObjectName("PlayDock");
    transcript_->setObjectName("PlayTranscript");
    transcript_->setReadOnly(true);
    transcript_->setPlaceholderText(QString::fromUtf8("Transcripción de la partida"));
    status_->setObjectName("PlayStatus");
    split_->addWidget(transcript_);
    cover_->setObjectName("PlayCover");
    cover_->setAlignment(Qt::AlignCenter);
    cover_->setWordWrap(true);
    cover_->setAutoFillBackground(true);
    cover_->setFocusPolicy(Qt::StrongFocus);  // keys typed meanwhile go nowhere, not into the game
    // The cover lies over the game, which goes on playing beneath it as if in view.
    auto* game = new QWidget;
    auto* stack = new QStackedLayout(game);
    stack->setStackingMode(QStackedLayout::StackAll);
    stack->addWidget(split_);
    stack->addWidget(cover_);
    cover_->hide();
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(status_);
    layout->addWidget(game);
    setWidget(box);
    poll_.setInterval(TranscriptEveryMs);
    connect(&poll_, &QTimer::timeout, this, &TPlayDock::read_transcript);
    check_.setInterval(CheckEveryMs);
    connect(&check_, &QTimer::timeout, this, &TPlayDock::check_page);
    typing_.setInterval(CheckEveryMs);
    connect(&typing_, &QTimer::timeout, this, &TPlayDock::type_next);
    typing_.setSingleShot(true);
    connect(this, &TPlayDock::Ready, this, [this](bool ok) {
        if (!PlayingTo()) return;
        if (!ok) return end_play_to();
        step_clock_.start();
        typing_.start();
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

QString TPlayDock::CoverText() const {
    return cover_->isVisible() ? cover_->text() : QString();
}

void TPlayDock::PlayTo(const QString& storyFile, const QStringList& commands) {
    Play(storyFile);
    to_type_ = commands;
    total_ = int(commands.size());
    if (!PlayingTo()) return;
    cover_->setText(u("Reproduciendo la partida hasta el nodo… (0 de %1)").arg(total_));
    cover_->show();
    cover_->raise();
    cover_->setFocus();
}

void TPlayDock::type_next() {
    const QJsonArray next{to_type_.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(to_type_.first())};
    const QString argument = QString::fromUtf8(QJsonDocument(next).toJson(QJsonDocument::Compact));
    const QString script = QString::fromUtf8(typing_step_script).arg(argument);
    QWebEnginePage* page = view_->page();
    page->runJavaScript(script, [this, page](const QVariant& state) {
        if (page == view_->page() && PlayingTo()) typing_step(state.toString());
    });
}

// The last command's answer is in once the game asks for a line again, or has ended.
void TPlayDock::typing_step(const QString& state) {
    const int typed = total_ - int(to_type_.size());
    if (state == "typed") {
        to_type_.removeFirst();
        step_clock_.restart();
        cover_->setText(u("Reproduciendo la partida hasta el nodo… (%1 de %2)").arg(typed + 1).arg(total_));
    } else if (state == "line" || (state == "fin" && to_type_.isEmpty())) {  // the node's own command may end the game
        return reached(true, QString());
    } else if (state == "fin") {
        return reached(false, u("La partida terminó tras %1 de %2 órdenes: no se llegó al nodo.").arg(typed).arg(total_));
    } else if (state == "file") {
        return reached(false,
                       u("El juego pidió un fichero tras %1 de %2 órdenes: la reproducción se detiene.").arg(typed).arg(total_));
    } else if (step_clock_.elapsed() > step_within_ms_) {
        return reached(false, u("El juego no pidió otra orden en %1 s tras %2 de %3 órdenes: la reproducción se detiene.")
                                  .arg(step_within_ms_ / 1000.0).arg(typed).arg(total_));
    }
    typing_.start(CheckEveryMs / 5);
}

// Stopped on the way, the game shows everything up to where it stopped.
void TPlayDock::reached(bool ok, const QString& problem) {
    const int typed = total_ - int(to_type_.size());
    end_play_to();
    if (!ok) {
        status_->setText(problem);
        view_->setFocus();
        emit ReachedNode(false);
        return;
    }
    QWebEnginePage* page = view_->page();
    page->runJavaScript(QString::fromUtf8(show_node_script), [this, page, typed](const QVariant& transcript) {
        if (page != view_->page()) return;
        shown_from_ = command_line_at(transcript.toString(), typed);
        show_transcript(transcript.toString());
        view_->setFocus();
        emit ReachedNode(true);
    });
}

void TPlayDock::end_play_to() {
    to_type_.clear();
    total_ = 0;
    typing_.stop();
    cover_->hide();
}

void TPlayDock::show_transcript(const QString& whole) {
    if (!PlayingTo() && whole.mid(shown_from_) != transcript_->toPlainText()) transcript_->setPlainText(whole.mid(shown_from_));
    if (whole == whole_) return;
    whole_ = whole;
    emit TranscriptChanged(whole);
}

void TPlayDock::Play(const QString& storyFile) {
    story_ = storyFile;
    end_play_to();
    poll_.stop();
    check_.stop();
    answer(false);  // a game still being prepared is not played any more
    answered_ = false;
    make_view();
    fresh_page();
    transcript_->clear();
    whole_.clear();
    shown_from_ = 0;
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
    end_play_to();
    poll_.stop();
    check_.stop();
    answer(false);
    end_publisher();
    if (view_) fresh_page();
    story_.clear();
    transcript_->clear();
    whole_.clear();
    shown_from_ = 0;
    status_->clear();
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
    QWebEnginePage* page = view_->page();
    page->runJavaScript(QStringLiteral("window.brelandix ? window.brelandix.transcript() : ''"), [this, page](const QVariant& text) {
        if (page == view_->page()) show_transcript(text.toString());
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
