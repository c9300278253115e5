// The dock "Jugar aquí": the built game in the browser player, inside the editor. brxweb
// publishes the story as one self-contained page in a private folder, the page plays in Qt
// WebEngine, and the game's transcript is shown beside it. Each build starts the game afresh.
#pragma once

#include <QDockWidget>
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
    // Plays the story and types these commands as soon as the game asks for each (a node of
    // the árbol de partidas played up to).
    void PlayTo(const QString& storyFile, const QStringList& commands);
    // Ends the game on show, if any, and forgets it: the dock is empty.
    void Stop();
    // Plays the last story again from its start; false when none was played yet.
    bool Restart();
    QString StatusText() const;
    QString TranscriptText() const;
    QWebEngineView* View() const { return view_; }  // none before the first game
    QString PagePath() const;
    static constexpr int TranscriptEveryMs = 700;
    static constexpr int CheckEveryMs = 50;
    static constexpr int LoadWithinMs = 60000;

signals:
    // The page is loaded (ok) or the game could not be published or loaded (not ok): once for
    // every Play.
    void Ready(bool ok);
    // The game's transcript changed (read every TranscriptEveryMs).
    void TranscriptChanged(const QString& transcript);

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
    QTimer typing_;
};
