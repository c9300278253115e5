// The dock "Jugar aquí": the built game in the browser player, inside the editor. brxweb
// publishes the story as one self-contained page in a private folder, the page plays in Qt
// WebEngine, and the game's transcript is shown beside it. Each build starts the game afresh.
// Played up to a node of the árbol de partidas, the game is covered while its commands are
// typed, and shows itself from the node's command on.
#pragma once

#include <QDockWidget>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

class QLabel;
class QPlainTextEdit;
class QProcess;
class QSplitter;
class QWebEngineView;

class TPlayDock : public QDockWidget {
    Q_OBJECT
public:
    // brxweb: the program that publishes the page.
    explicit TPlayDock(const QString& brxweb, QWidget* parent = nullptr);
    ~TPlayDock() override;

    // Publishes storyFile and plays it; the game before it, if any, ends.
    void Play(const QString& storyFile);
    // Plays the story and types these commands out of sight, each once the game asks for a
    // line (a node of the árbol de partidas played up to); single keys the game asks for on the
    // way get a blank. The game ending, asking for a file, or not asking for the next line
    // within StepWithinMs stops it, with the reason in the status line.
    void PlayTo(const QString& storyFile, const QStringList& commands);
    // While the commands of PlayTo are being typed.
    bool PlayingTo() const { return total_ > 0; }
    void SetStepWithinMs(int ms) { step_within_ms_ = ms; }
    // Ends the game on show, if any, and forgets it: the dock is empty.
    void Stop();
    // Plays the last story again from its start; false when none was played yet.
    bool Restart();
    QString StatusText() const;
    // The transcript on show: after PlayTo, from the node's command on.
    QString TranscriptText() const;
    QString CoverText() const;
    QWebEngineView* View() const { return view_; }  // none before the first game
    QString PagePath() const;
    static constexpr int TranscriptEveryMs = 700;
    static constexpr int CheckEveryMs = 50;
    static constexpr int LoadWithinMs = 60000;
    static constexpr int StepWithinMs = 10000;

signals:
    // The page is loaded (ok) or the game could not be published or loaded (not ok): once for
    // every Play.
    void Ready(bool ok);
    // The game's transcript changed (read every TranscriptEveryMs): the whole game, the
    // commands PlayTo typed included.
    void TranscriptChanged(const QString& transcript);
    // PlayTo got to its last command's answer (ok), or stopped on the way.
    void ReachedNode(bool ok);

private:
    void make_view();
    void fresh_page();
    void end_publisher();
    void published(int exitCode);
    void check_page();
    void read_transcript();
    void fail(const QString& message);
    void answer(bool ok);
    void type_next();
    void typing_step(const QString& state);
    void reached(bool ok, const QString& problem);
    void show_transcript(const QString& whole);
    void end_play_to();

    QString brxweb_;
    QString story_;
    QTemporaryDir folder_;
    QProcess* publisher_ = nullptr;
    QSplitter* split_;
    QWebEngineView* view_ = nullptr;
    QPlainTextEdit* transcript_;
    QLabel* status_;
    QTimer poll_;
    QTimer check_;       // asks the page whether it has loaded
    int checks_left_ = 0;
    bool answered_ = true;  // Ready was sent for the game in front
    QStringList to_type_;   // commands still to type for PlayTo
    int total_ = 0;         // the commands of PlayTo; 0 when none are being typed
    int step_within_ms_ = StepWithinMs;
    QElapsedTimer step_clock_;  // since the last command typed
    QLabel* cover_;
    QString whole_;           // the game's whole transcript
    qsizetype shown_from_ = 0;  // where the transcript on show starts in it
    QTimer typing_;
};
