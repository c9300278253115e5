// The build of a document as a chain of child programs run one after another without blocking
// the window: each stage is a row of a table (whether it runs, the command it starts, what it
// makes of the result). Every child gets the document's folder as its working directory; the
// editor's own never changes.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "UFiles.h"
#include "UInifile.h"
#include "UPrompts.h"

// What a build goes on to do once the story file is ready.
enum class TBuildGoal { Build, TestWalkthrough, FirstScreen, PublishWeb };

struct TBuildJob {
    QString documentPath;  // absolute
    QByteArray source;     // the joined pages, as NAME.TMP must hold them
    TSettings settings;
    QString programDir;
    TBuildGoal goal = TBuildGoal::Build;
    const file_system_calls* fileCalls = &real_file_system_calls();  // tests fake a full disk
};

// A line number as a diagnostic gives it: none, or an integer the pages can hold.
bool ReadableLineNumber(const QString& text);

// One step of a walkthrough that brxtest reported as failing.
struct TWalkthroughFailure {
    int line = 0;  // of NAME.paseo
    QString command, expected, got;
};

class TBuildPipeline : public QObject {
    Q_OBJECT
public:
    explicit TBuildPipeline(QObject* parent = nullptr);
    ~TBuildPipeline() override;

    // Starts a build; refused builds say why through message() and failed().
    void start(const TBuildJob& job);
    bool running() const { return running_; }

    const QString& gameFile() const { return game_file_; }
    const QString& compiledPath() const { return compiled_path_; }
    const QStringList& lines() const { return lines_; }
    const std::vector<TWalkthroughFailure>& walkthroughFailures() const { return walkthrough_failures_; }
    QString webFolder() const;
    // The game's first screen, as brxtest saw it (FirstScreen).
    const QStringList& firstScreen() const { return first_screen_; }

    // The NAME.sce files this editor had the preprocessor write and left behind, by their size and
    // time: any other NAME.sce beside a document is the author's and is never overwritten. Kept in
    // the settings between sessions as "size;time;path" texts.
    QStringList writtenSources() const;
    void setWrittenSources(const QStringList& sources);

signals:
    void started();  // the build list is emptied and shown
    void lineAdded(const QString& line);
    void lineSelected(int index);
    void message(TBoxKind kind, const QString& text);
    // A line naming a line of the source; preprocessorMode tells how it names it.
    void diagnostic(const QString& line, bool preprocessorMode);
    // A finding of the game checker on a line of the compiled source (its lines are the document's).
    void finding(const QString& line, int sourceLine, bool error);
    void failed();
    void finished();

private:
    // How the lines a child writes are read.
    struct TOutput {
        bool capture = true;  // shown in the build list; otherwise kept for a failure message
        bool utf8 = false;    // our own tools speak UTF-8; the compilers Windows-1252
    };
    struct TCommand {
        QString program;
        QStringList arguments;
        TOutput output;
    };
    struct TStage {
        bool (TBuildPipeline::*wanted)();
        // Empty when the stage runs no program (or could not start one: then the build stops).
        std::optional<TCommand> (TBuildPipeline::*command)();
        bool (TBuildPipeline::*done)(bool childFailed);  // false: the build stops here
    };
    static const std::vector<TStage>& stages_of(TBuildGoal goal);

    bool refuse_before_start();
    void next_stage();
    void run_child(const TCommand& command);
    void child_output();
    void child_finished(int exitCode, QProcess::ExitStatus status);
    void child_error(QProcess::ProcessError error);
    void hand_lines(bool atEnd);
    void add_line(const QString& line);
    void select_line(qsizetype index);
    void stop();
    void succeed();
    std::optional<QString> program(const QString& setting, const char* missing);
    QString name(const char* ext) const;
    void remember_written_source();
    bool source_is_the_authors() const;

    // the stages, in their order
    bool always() { return true; }
    bool preprocessing() { return job_.settings.UsePreprocessor; }
    bool packing();
    std::optional<TCommand> preprocessor_command();
    bool preprocessor_done(bool childFailed);
    std::optional<TCommand> compiler_command();
    bool compiler_done(bool childFailed);
    std::optional<TCommand> assembler_command();
    bool assembler_done(bool childFailed);
    std::optional<TCommand> packer_command();
    bool packer_done(bool childFailed);
    std::optional<TCommand> no_command() { return std::nullopt; }
    bool ready(bool childFailed);
    void check_built_game();
    std::optional<TCommand> walkthrough_command();
    bool walkthrough_done(bool childFailed);
    std::optional<TCommand> first_screen_command();
    bool first_screen_done(bool childFailed);
    std::optional<TCommand> web_command();
    bool web_done(bool childFailed);

    TBuildJob job_;
    const std::vector<TStage>* stages_ = nullptr;
    std::size_t stage_ = 0;
    bool running_ = false;
    QProcess* child_ = nullptr;
    TOutput child_output_;  // of the running child
    QByteArray pending_;
    QStringList captured_;  // the output of a stage that is not shown
    QStringList lines_;
    QString game_file_;
    QString compiled_path_;
    std::string compiled_source_;  // what the compiler read, for the checker
    struct TStamp {
        QString path;
        qint64 size;
        qint64 time;
    };
    std::vector<TStamp> written_sources_;
    std::vector<TWalkthroughFailure> walkthrough_failures_;
    QStringList first_screen_;
    std::unique_ptr<QTemporaryDir> probe_dir_;
};
