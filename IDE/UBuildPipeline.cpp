#include "UBuildPipeline.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <climits>

#include "UBuildRules.h"
#include "brx/build_plan.h"
#include "brx/files.h"
#ifdef BRX_WITH_CHECKER
#include "checker.h"
#endif
#include "UCodepage.h"
#include "UFiles.h"

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

// Stands in for the assembler's own words when it produced no game and printed nothing.
const char* const no_ulx = "Fichero ULX no generado, probablemente por conflictos con los plugins, o ficheros de "
                           "librería bxl corruptos";

// brxtest names a failing expectation as "PASEO:LINE: tras ...: falta ..." and shows the answer
// it saw under it as "  | " lines.
const QRegularExpression walkthrough_failure(QStringLiteral("^(.*):(\\d+): (.*): (.*)$"));

// The stages' files and arguments come from the definition brx shares.
build_files planned_files(const TBuildJob& job, const QString& joined) {
    return plan_build(job.documentPath.toStdString(), joined.toStdString(), job.settings.UsePreprocessor);
}

QStringList planned_arguments(const build_files& files, build_stage stage) {
    QStringList arguments;
    for (const std::string& arg : command_for(stage, files).args) arguments << QString::fromStdString(arg);
    return arguments;
}

}  // namespace

// Parsing as long long separates size from syntax: "2147483648" parses and is then rejected for
// exceeding INT_MAX, while "12a" fails to parse. Empty text counts as readable, since a diagnostic
// may carry no number.
bool ReadableLineNumber(const QString& text) {
    bool ok = false;
    const long long n = text.toLongLong(&ok);
    return text.isEmpty() || (ok && n <= INT_MAX);
}

TBuildPipeline::TBuildPipeline(QObject* parent) : QObject(parent) {}

// The signals are disconnected before the kill, so the dying child cannot call child_finished() on
// an object that is being destroyed. The wait is bounded to one second; the QProcess itself is
// deleted as a QObject child of this one.
TBuildPipeline::~TBuildPipeline() {
    if (!child_) return;
    child_->disconnect(this);
    child_->kill();
    child_->waitForFinished(1000);
}

const std::vector<TBuildPipeline::TStage>& TBuildPipeline::stages_of(TBuildGoal goal) {
    using P = TBuildPipeline;
    // The order is the shared one (every stage listed; each decides whether it runs); what each
    // stage's result means to the window is the editor's.
    static const std::vector<TStage> build = [] {
        const auto window_side = [](build_stage stage) -> TStage {
            switch (stage) {
            case build_stage::preprocessor: return {&P::preprocessing, &P::preprocessor_command, &P::preprocessor_done};
            case build_stage::compiler: return {&P::always, &P::compiler_command, &P::compiler_done};
            case build_stage::assembler: return {&P::always, &P::assembler_command, &P::assembler_done};
            case build_stage::packer: return {&P::packing, &P::packer_command, &P::packer_done};
            }
            return {&P::always, &P::no_command, &P::ready};
        };
        std::vector<TStage> stages;
        for (build_stage stage : build_stages(true, true)) stages.push_back(window_side(stage));
        stages.push_back({&P::always, &P::no_command, &P::ready});
        return stages;
    }();
    static const std::vector<TStage> test = [] {
        auto stages = build;
        stages.push_back({&P::always, &P::walkthrough_command, &P::walkthrough_done});
        return stages;
    }();
    static const std::vector<TStage> first_screen = [] {
        auto stages = build;
        stages.push_back({&P::always, &P::first_screen_command, &P::first_screen_done});
        return stages;
    }();
    static const std::vector<TStage> web = [] {
        auto stages = build;
        stages.push_back({&P::always, &P::web_command, &P::web_done});
        return stages;
    }();
    switch (goal) {
    case TBuildGoal::TestWalkthrough: return test;
    case TBuildGoal::FirstScreen: return first_screen;
    case TBuildGoal::PublishWeb: return web;
    default: return build;
    }
}

QString TBuildPipeline::name(const char* ext) const {
    return BuildFileName(job_.documentPath, QString::fromLatin1(ext));
}

// Derived from game_file_, so it is meaningful once a build has produced a game.
QString TBuildPipeline::webFolder() const {
    return BuildFileName(game_file_, QStringLiteral("-web"));
}

void TBuildPipeline::start(const TBuildJob& job) {
    if (running_) return;
    job_ = job;
    stages_ = &stages_of(job.goal);
    stage_ = 0;
    lines_.clear();
    walkthrough_failures_.clear();
    first_screen_.clear();
    if (refuse_before_start()) {
        emit failed();
        return;
    }
    running_ = true;
    emit started();
    next_stage();
}

// Before any child runs: a document the build would write or delete, or an author's NAME.sce
// the preprocessor would overwrite, stops it; the old story files go, the text goes to NAME.TMP.
bool TBuildPipeline::refuse_before_start() {
    const QString document = QFileInfo(job_.documentPath).fileName();
    // Both refusals come before any deletion, so a refused document keeps its files and its
    // earlier game.
    if (DocumentIsBuildFile(job_.documentPath)) {
        emit message(TBoxKind::Error, u("No se puede compilar %1: la compilación escribe o borra un fichero con ese "
                                        "mismo nombre. Guarde la aventura con la extensión .bxs o .sce.")
                                          .arg(document));
        return true;
    }
    if (source_is_the_authors()) {
        emit message(TBoxKind::Error, u("No se compila: %1 no lo escribió el preprocesador y este lo sobrescribiría. "
                                        "Cámbielo de nombre o desactive el preprocesador en las opciones.")
                                          .arg(name(".sce")));
        return true;
    }
    // The old outputs go now because assembler_done() and packer_done() judge success by whether
    // the file exists; a leftover .ulx would pass for a new one.
    game_file_.clear();
    QFile::remove(name(".ulx"));
    QFile::remove(name(".blb"));
    QString reason;
    if (!ReplaceFileBytes(name(".TMP"), job_.source, &reason, *job_.fileCalls)) {
        emit message(TBoxKind::Error, u("No se puede guardar el fichero %1: %2").arg(name(".TMP"), reason));
        return true;
    }
    return false;
}

// A NAME.sce beside another document that the preprocessor did not write in this session.
bool TBuildPipeline::source_is_the_authors() const {
    const QString sce = name(".sce");
    if (!job_.settings.UsePreprocessor || sce == job_.documentPath) return false;
    const QFileInfo file(sce);
    if (!file.exists()) return false;
    for (const TStamp& stamp : written_sources_)
        if (stamp.path == sce && stamp.size == file.size() && stamp.time == file.lastModified().toMSecsSinceEpoch())
            return false;
    return true;
}

// Stamps the .sce as it stands right after the preprocessor ends, even if it reported an error, so
// that the next build may overwrite it. The document's own file is left out.
void TBuildPipeline::remember_written_source() {
    const QFileInfo file(name(".sce"));
    if (!file.exists() || file.absoluteFilePath() == QFileInfo(job_.documentPath).absoluteFilePath()) return;
    // The earlier stamp for this path is dropped first, which keeps one stamp per path.
    std::erase_if(written_sources_, [&](const TStamp& s) { return s.path == name(".sce"); });
    written_sources_.push_back({name(".sce"), file.size(), file.lastModified().toMSecsSinceEpoch()});
}

QStringList TBuildPipeline::writtenSources() const {
    QStringList sources;
    // The path is substituted last, so a "%1" inside it is not taken for a placeholder.
    for (const TStamp& s : written_sources_) sources << QString("%1;%2;%3").arg(s.size).arg(s.time).arg(s.path);
    return sources;
}

void TBuildPipeline::setWrittenSources(const QStringList& sources) {
    written_sources_.clear();
    for (const QString& source : sources) {
        // The path is the last field and may itself contain semicolons: "120;5000;/a;b.sce" splits
        // into four parts, and joining from the third gives back "/a;b.sce". Texts with fewer than
        // three parts are skipped.
        const QStringList parts = source.split(';');
        if (parts.size() < 3) continue;
        written_sources_.push_back({parts.mid(2).join(';'), parts[0].toLongLong(), parts[1].toLongLong()});
    }
}

// Skips unwanted stages and runs programless ones in the loop, then returns as soon as a child is
// launched; child_finished() resumes from there. stage_ still points at the running stage while
// its child lives.
void TBuildPipeline::next_stage() {
    while (stage_ < stages_->size()) {
        const TStage& stage = (*stages_)[stage_];
        if (!(this->*stage.wanted)()) {
            ++stage_;
            continue;
        }
        // Cleared per stage, so a failure message shows the output of its own stage and not that
        // of an earlier one.
        captured_.clear();
        if (stage.command == &TBuildPipeline::no_command) {
            // Advanced by hand here, because no child_finished() will do it for this stage.
            ++stage_;
            if (!(this->*stage.done)(false)) return stop();
            continue;
        }
        const std::optional<TCommand> command = (this->*stage.command)();
        // The command function has already told the user why it gave no command, so the build just
        // stops.
        if (!command) return stop();
        run_child(*command);
        return;
    }
    succeed();
}

void TBuildPipeline::run_child(const TCommand& command) {
    child_ = new QProcess(this);
    child_->setProcessChannelMode(QProcess::MergedChannels);
    child_->setStandardInputFile(QProcess::nullDevice());
    child_->setWorkingDirectory(QFileInfo(job_.documentPath).absolutePath());
    child_output_ = command.output;
    pending_.clear();
    // Draining as the child writes keeps a child with much output from blocking on a full pipe.
    connect(child_, &QProcess::readyReadStandardOutput, this, &TBuildPipeline::child_output);
    connect(child_, &QProcess::finished, this, &TBuildPipeline::child_finished);
    connect(child_, &QProcess::errorOccurred, this, &TBuildPipeline::child_error);
    child_->start(command.program, command.arguments);
}

void TBuildPipeline::child_output() {
    pending_ += child_->readAllStandardOutput();
    hand_lines(false);
}

// Cuts complete lines off the front of the pending output; at the end, what is left is a line
// too. The buffer is shortened once, so a large chunk costs its length, not its length times its
// lines.
void TBuildPipeline::hand_lines(bool atEnd) {
    const bool capture = child_output_.capture;
    const auto hand = [&](qsizetype from, qsizetype to) {
        if (to > from && pending_[to - 1] == '\r') --to;
        const QByteArray bytes = pending_.mid(from, to - from);
        const QString line = child_output_.utf8 ? QString::fromUtf8(bytes) : DecodeCp1252(bytes);
        if (capture)
            add_line(line);
        else
            captured_ << line;
    };
    qsizetype start = 0, newline;
    while ((newline = pending_.indexOf('\n', start)) >= 0) {
        hand(start, newline);
        start = newline + 1;
    }
    if (atEnd && start < pending_.size()) {
        hand(start, pending_.size());
        start = pending_.size();
    }
    pending_.remove(0, start);
}

void TBuildPipeline::child_finished(int exitCode, QProcess::ExitStatus status) {
    // Output that arrived after the last read signal is collected first, and a final line without
    // a newline is flushed, because the done functions inspect lines_ and captured_.
    pending_ += child_->readAllStandardOutput();
    hand_lines(true);
    // deleteLater() is needed because this slot runs inside a signal of that same process. child_
    // is cleared before the next stage creates its own.
    child_->deleteLater();
    child_ = nullptr;
    // stage_ moves on before done is called, so next_stage() continues with the following row. A
    // crash and a nonzero exit code both reach done as childFailed.
    const TStage& stage = (*stages_)[stage_++];
    if (!(this->*stage.done)(status != QProcess::NormalExit || exitCode != 0)) return stop();
    next_stage();
}

void TBuildPipeline::child_error(QProcess::ProcessError error) {
    if (error != QProcess::FailedToStart) return;  // a crash ends in child_finished
    // A program that could not start emits no finished signal, so this path reports the error and
    // ends the build itself, without calling the stage's done function.
    emit message(TBoxKind::Error, u("No se pudo ejecutar %1: %2").arg(child_->program(), child_->errorString()));
    child_->deleteLater();
    child_ = nullptr;
    stop();
}

void TBuildPipeline::add_line(const QString& line) {
    lines_ << line;
    emit lineAdded(line);
}

void TBuildPipeline::select_line(qsizetype index) {
    // An index outside the list, such as -1 for an empty one, selects nothing.
    if (index >= 0 && index < lines_.size()) emit lineSelected(int(index));
}

void TBuildPipeline::stop() {
    running_ = false;
    emit failed();
}

void TBuildPipeline::succeed() {
    running_ = false;
    emit finished();
}

// Returns the resolved path if it is an existing file; otherwise it shows the given message and
// returns nothing, which makes the calling stage stop the build.
std::optional<QString> TBuildPipeline::program(const QString& setting, const char* missing) {
    const QString path = ResolveProgram(setting, job_.programDir);
    if (QFileInfo(path).isFile()) return path;
    emit message(TBoxKind::Information, u(missing));
    return std::nullopt;
}

std::optional<TBuildPipeline::TCommand> TBuildPipeline::preprocessor_command() {
    add_line("-- Iniciando preprocesado de " + name(".TMP"));
    const std::optional<QString> path = program(job_.settings.Preprocessor, "No se encuentra el preprocesador.");
    if (!path) return std::nullopt;
    return TCommand{*path, planned_arguments(planned_files(job_, name(".TMP")), build_stage::preprocessor), {}};
}

// The exit code is ignored; the verdict comes from the status line. lines_ was emptied in start()
// and this is the first stage, so it holds just the heading and the preprocessor's output.
bool TBuildPipeline::preprocessor_done(bool) {
    remember_written_source();
    // The preprocessor ends with nine summary lines; without them there is no status to trust.
    const std::optional<qsizetype> status_index = PrexolStatusIndex(lines_.size());
    const qsizetype status = status_index.value_or(-1);
    if (!status_index) {
        add_line("Preprocesado fallido: el preprocesador no dio su resumen.");
        QFile::remove(name(".TMP"));
        return false;
    }
    select_line(status);
    const QString line = lines_[status];
    if (!MentionsError(line)) return true;
    emit diagnostic(line, true);
    // The .TMP is removed when the error's line number is absent or fits an int, and kept
    // otherwise.
    if (ReadableLineNumber(PreprocessorNumberText(line))) QFile::remove(name(".TMP"));
    return false;
}

std::optional<TBuildPipeline::TCommand> TBuildPipeline::compiler_command() {
    const build_files files = planned_files(job_, name(".TMP"));
    const QString source = QString::fromStdString(files.compiled);
    add_line("-- Iniciando compilacion de " + source);
    const std::optional<QString> path = program(job_.settings.Compiler, "No se encuentra el compilador.");
    if (!path) return std::nullopt;
    compiled_path_ = source;
    return TCommand{*path, planned_arguments(files, build_stage::compiler), {}};
}

bool TBuildPipeline::compiler_done(bool childFailed) {
    // Kept for the checker: NAME.TMP, compiled when the preprocessor is off, goes now.
    compiled_source_ = read_whole_file(compiled_path_.toStdString()).value_or(std::string());
    QFile::remove(name(".TMP"));
    select_line(lines_.size() - 1);
    if (MentionsError(lines_.last())) {
        emit diagnostic(lines_.last(), false);
        return false;
    }
    // Some failures of the compiler print no "Error" line (a listing that cannot be created, an
    // unknown setting); going on would assemble a listing left by an earlier build.
    if (childFailed) add_line(u("Error: la compilación ha fallado sin diagnóstico; no se ensambla."));
    return !childFailed;
}

std::optional<TBuildPipeline::TCommand> TBuildPipeline::assembler_command() {
    const build_files files = planned_files(job_, name(".TMP"));
    add_line("-- Iniciando ensamblado de " + QString::fromStdString(files.listing));
    const std::optional<QString> path = program(job_.settings.Assembler, "No se encuentra el ensamblador.");
    if (!path) return std::nullopt;
    return TCommand{*path, planned_arguments(files, build_stage::assembler), {false}};
}

// The assembler's output is not shown, unless it failed: then its own words say why.
bool TBuildPipeline::assembler_done(bool) {
    if (QFileInfo::exists(name(".ulx"))) {
        game_file_ = name(".ulx");
        return true;
    }
    // Blank lines are dropped first, so output made of nothing else counts as silence and gets the
    // stock explanation.
    captured_.removeAll(QString());
    if (captured_.isEmpty()) captured_ << u(no_ulx);
    for (const QString& line : captured_) add_line(line);
    return false;
}

// Packing is skipped without a control file, which the author is told in the build list: most
// games have no pictures, and a box would stop every build of them.
bool TBuildPipeline::packing() {
    if (QFileInfo::exists(name(".blc"))) return true;
    add_line(u("Aviso: No se encontró fichero BLC, empaquetado iblorb no realizado."));
    return false;
}

std::optional<TBuildPipeline::TCommand> TBuildPipeline::packer_command() {
    QFile::remove(name(".blb"));
    add_line("-- Iniciando empaquetado de " + name(".ulx"));
    const std::optional<QString> path = program(job_.settings.Packer, "No se encuentra el empaquetador.");
    if (!path) return std::nullopt;
    // Resources outside the game's folder only when the author allows them.
    const QStringList external = job_.settings.ExternalResources ? QStringList("--permitir-recursos-externos") : QStringList();
    return TCommand{*path, external + planned_arguments(planned_files(job_, name(".TMP")), build_stage::packer), {false}};
}

// A failed packing does not stop the build: game_file_ moves to the .blb if there is one and
// otherwise stays on the .ulx, which the following stages then use.
bool TBuildPipeline::packer_done(bool) {
    select_line(lines_.size() - 1);
    if (QFileInfo::exists(name(".blb"))) {
        game_file_ = name(".blb");
        add_line("Fichero .blb creado.");
    } else {
        add_line("Aviso: Fallo en el empaquetado, fichero .blb no se ha creado.");
    }
    return true;
}

// The checker reads the source the compiler read, with the plug-ins of the compiler's library;
// its findings join the build list only when there are any, and never stop the build.
void TBuildPipeline::check_built_game() {
#ifdef BRX_WITH_CHECKER
    const QString library = QFileInfo(ResolveProgram(job_.settings.Compiler, job_.programDir)).absolutePath();
    const check_result result = check_game_in_library(compiled_source_, compiled_path_.toStdString(), library.toStdString());
    if (!result.read || result.findings.empty()) return;
    add_line("-- Revisando " + compiled_path_);
    for (const ::finding& f : result.findings) {
        const QString line = QString::fromStdString(::finding_line(compiled_path_.toStdString(), f));
        add_line(line);
        emit finding(line, f.line, f.level == severity::error);
    }
#endif
}

bool TBuildPipeline::ready(bool) {
    check_built_game();
    add_line("-- Aventura lista para jugar");
    if (job_.settings.DelTempFiles) {
        for (const QString& file : CleanupFiles(job_.documentPath, game_file_, job_.settings.UsePreprocessor))
            QFile::remove(file);
        // The preprocessor's copy of a document that is itself NAME.sce, and its listing.
        const build_files files = planned_files(job_, name(".TMP"));
        if (files.compiled != files.input && QString::fromStdString(files.preprocessed) != name(".sce")) {
            QFile::remove(QString::fromStdString(files.preprocessed));
            QFile::remove(QString::fromStdString(files.listing));
        }
    }
    std::erase_if(written_sources_, [](const TStamp& s) { return !QFileInfo::exists(s.path); });
    select_line(lines_.size() - 1);
    return true;
}

std::optional<TBuildPipeline::TCommand> TBuildPipeline::walkthrough_command() {
    const QString walkthrough = name(".paseo");
    if (!QFileInfo(walkthrough).isFile()) {
        add_line(u("No hay solución que probar: falta %1 (\"Nueva solución\" la empieza).").arg(walkthrough));
        return std::nullopt;
    }
    add_line(u("-- Probando la solución ") + walkthrough);
    const std::optional<QString> path = program(job_.settings.Tester, "No se encuentra brxtest.");
    if (!path) return std::nullopt;
    return TCommand{*path, {game_file_, walkthrough}, {true, true}};
}

// Every failing expectation of brxtest becomes one failure; the answer shown under the failures
// of a step is what the game said to each of them.
bool TBuildPipeline::walkthrough_done(bool childFailed) {
    // Searching for the heading skips the output of the earlier stages, which is in the same list.
    const qsizetype first = lines_.lastIndexOf(u("-- Probando la solución ") + name(".paseo"));
    std::size_t step_start = 0;  // the first failure of the step whose answer comes next
    bool in_answer = false;
    for (qsizetype i = first + 1; first >= 0 && i < lines_.size(); ++i) {
        const QRegularExpressionMatch m = walkthrough_failure.match(lines_[i]);
        // Answer lines are tested first, so game text that happens to look like a failure is not
        // counted as one.
        if (lines_[i].startsWith(QLatin1String("  | "))) {
            in_answer = true;
            for (std::size_t f = step_start; f < walkthrough_failures_.size(); ++f)
                walkthrough_failures_[f].got += lines_[i].mid(4) + '\n';
        } else if (m.hasMatch() && m.captured(1) == name(".paseo")) {
            // A failure after an answer opens a new step. With failures A and B, an answer, then
            // failure C, step_start becomes 2, so the next answer goes to C alone, while the first
            // went to both A and B.
            if (in_answer) step_start = walkthrough_failures_.size();
            in_answer = false;
            walkthrough_failures_.push_back({m.captured(2).toInt(), m.captured(3), m.captured(4), QString()});
        }
    }
    // The exit status decides the verdict; the parsed failures supply the details.
    if (!childFailed) {
        add_line(u("Solución superada: el juego responde lo que espera cada paso."));
        return true;
    }
    if (walkthrough_failures_.empty()) add_line(u("La prueba de la solución no ha podido terminar."));
    else add_line(u("Pasos que fallan: %1").arg(walkthrough_failures_.size()));
    return false;
}

// A walkthrough that expects a text no game writes makes brxtest show the whole first screen.
std::optional<TBuildPipeline::TCommand> TBuildPipeline::first_screen_command() {
    add_line("-- Jugando la primera pantalla de " + game_file_);
    const std::optional<QString> path = program(job_.settings.Tester, "No se encuentra brxtest.");
    if (!path) return std::nullopt;
    probe_dir_ = std::make_unique<QTemporaryDir>();
    const QString probe = probe_dir_->filePath("primera.paseo");
    QString reason;
    if (!probe_dir_->isValid() || !ReplaceFileBytes(probe, "brx-primera-pantalla-sin-escribir\n", &reason)) {
        add_line(u("No se puede preparar la prueba de la primera pantalla: %1").arg(reason));
        return std::nullopt;
    }
    return TCommand{*path, {game_file_, probe}, {false, true}};
}

// The exit code is ignored, since the probe is meant to fail. Success means that at least one
// nonblank answer line was captured; blank ones are dropped and the four-character prefix is cut
// off.
bool TBuildPipeline::first_screen_done(bool) {
    probe_dir_.reset();
    for (const QString& line : captured_)
        if (line.startsWith(QLatin1String("  | ")) && !line.mid(4).trimmed().isEmpty()) first_screen_ << line.mid(4);
    if (!first_screen_.isEmpty()) return true;
    add_line(u("No se ha podido jugar la primera pantalla del juego:"));
    for (const QString& line : captured_) add_line(line);
    return false;
}

std::optional<TBuildPipeline::TCommand> TBuildPipeline::web_command() {
    add_line("-- Publicando para la web " + game_file_);
    const std::optional<QString> path = program(job_.settings.Publisher, "No se encuentra brxweb.");
    if (!path) return std::nullopt;
    return TCommand{*path, {game_file_}, {true, true}};
}

bool TBuildPipeline::web_done(bool childFailed) {
    // Both are required: a clean exit and the folder that webFolder() derives from the game file.
    if (childFailed || !QFileInfo(webFolder()).isDir()) {
        add_line(u("No se ha podido publicar para la web."));
        return false;
    }
    add_line(u("Publicado para la web en %1").arg(webFolder()));
    return true;
}
