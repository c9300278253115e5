// The build from the main window: the pipeline's signals wired to the build list, the run of
// the game, the walkthrough and web commands, and the way from a diagnostic to the line it names.
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QListWidget>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>
#include <Qsci/qsciscintilla.h>

#include "UBuildRules.h"
#include "TAuthorTools.h"
#include "UMain.h"
#include "UPages.h"
#include "URunDOS.h"

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

// The diagnostics shown in place: an annotation under the line and a wavy underline.
constexpr int diagnostic_indicator = 8;
constexpr int annotation_style = 250;
// The checker's findings: milder than a compiler error, and a click still goes to the line.
constexpr int finding_indicator = 9;
constexpr int finding_style = 251;

// brxtest names a failing step as "NAME.paseo:LINE: ..."; a walkthrough the editor began says
// where it comes from.
const QRegularExpression walkthrough_line(QStringLiteral("^(.*\\.paseo):(\\d+): "));

}  // namespace

void TfMain::WireBuild() {
    connect(build_, &TBuildPipeline::started, this, &TfMain::BuildStarted);
    connect(build_, &TBuildPipeline::lineAdded, this, &TfMain::AppendLine);
    connect(build_, &TBuildPipeline::lineSelected, this, &TfMain::SelectLine);
    connect(build_, &TBuildPipeline::message, this,
            [this](TBoxKind kind, const QString& text) { ShowBox(this, kind, AppTitle, text); });
    connect(build_, &TBuildPipeline::diagnostic, this, [this](const QString& line, bool preprocessorMode) {
        CheckError(line, preprocessorMode);
        MarkDiagnostic(line);
    });
    connect(build_, &TBuildPipeline::finding, this, &TfMain::MarkFinding);
    connect(build_, &TBuildPipeline::finished, this, &TfMain::BuildFinished);
    connect(build_, &TBuildPipeline::failed, this, [this] {
        KeepWrittenSources();
        after_build_ = TAfterBuild::Nothing;
        if (!build_->walkthroughFailures().empty()) ListWalkthroughFailures();
    });
}

// Each failing step in the results, with what was expected and what the game said; a click
// opens the walkthrough.
void TfMain::ListWalkthroughFailures() {
    Results->clear();
    const QString walkthrough = BuildFileName(document_path_, ".paseo");
    for (const TWalkthroughFailure& failure : build_->walkthroughFailures()) {
        const QString said = failure.got.simplified();
        auto* item = new QListWidgetItem(u("%1:%2: %3: %4. El juego dijo: %5")
                                             .arg(QFileInfo(walkthrough).fileName())
                                             .arg(failure.line)
                                             .arg(failure.command, failure.expected, said));
        item->setData(ResultFileRole, walkthrough);
        Results->addItem(item);
    }
    ResultsDock->setWindowTitle(u("Pasos de la solución que fallan"));
    ResultsDock->show();
}

void TfMain::AppendLine(const QString& line) {
    static const QSize item_size(40000, 16);
    auto* item = new QListWidgetItem(line);
    item->setSizeHint(item_size);
    CompileBox->addItem(item);
    // Scrolling after every line would lay the whole list out again each time.
    QTimer::singleShot(0, CompileBox, &QListWidget::scrollToBottom);
}

void TfMain::SelectLine(int index) {
    if (index >= 0 && index < CompileBox->count()) CompileBox->setCurrentRow(index);
}

void TfMain::Compile(TBuildGoal goal, TAfterBuild after) {
    after_build_ = after;
    TBuildJob job;
    job.documentPath = document_path_;
    job.settings = settings_;
    job.programDir = program_dir_;
    job.goal = goal;
    job.fileCalls = file_calls_;
    if (!DocumentIsBuildFile(document_path_)) job.source = Encoded(BuildFileName(document_path_, ".TMP"));
    build_->start(job);
}

void TfMain::BuildStarted() {
    ClearDiagnostics();
    CompileBox->clear();
    CompileBox->show();
}

// The preprocessor's outputs left beside the sources are remembered across sessions.
void TfMain::KeepWrittenSources() {
    const QStringList sources = build_->writtenSources();
    if (sources != ReadWrittenSources(settings_path_)) WriteWrittenSources(settings_path_, sources);
}

void TfMain::BuildFinished() {
    KeepWrittenSources();
    const TAfterBuild after = after_build_;
    after_build_ = TAfterBuild::Nothing;
    tools_->BuildFinished(build_->gameFile());
    switch (after) {
    case TAfterBuild::Run: RunGame(); break;
    case TAfterBuild::WriteWalkthrough: WriteWalkthrough(); break;
    case TAfterBuild::ShowWebFolder: open_external_(QUrl::fromLocalFile(build_->webFolder())); break;
    case TAfterBuild::Nothing: break;
    }
}

void TfMain::MCompileClick() {
    Compile(TBuildGoal::Build, TAfterBuild::Nothing);
}

void TfMain::MCompileAndRunClick() {
    Compile(TBuildGoal::Build, TAfterBuild::Run);
}

void TfMain::MTestWalkthroughClick() {
    Compile(TBuildGoal::TestWalkthrough, TAfterBuild::Nothing);
}

void TfMain::MNewWalkthroughClick() {
    const QString walkthrough = BuildFileName(document_path_, ".paseo");
    if (QFileInfo::exists(walkthrough) &&
        !AskYesNo(this, AppTitle, u("Ya existe %1.\r\n¿Desea empezarla de nuevo?").arg(walkthrough)))
        return;
    Compile(TBuildGoal::FirstScreen, TAfterBuild::WriteWalkthrough);
}

void TfMain::MPublishWebClick() {
    Compile(TBuildGoal::PublishWeb, TAfterBuild::ShowWebFolder);
}

void TfMain::WriteWalkthrough() {
    const QString walkthrough = BuildFileName(document_path_, ".paseo");
    QByteArray text = u("# Solución de %1, empezada desde la primera pantalla del juego.\n"
                        "# Debajo de cada \"> orden\", el texto que tiene que responder el juego.\n")
                          .arg(QFileInfo(document_path_).fileName())
                          .toUtf8();
    for (const QString& line : build_->firstScreen()) text += line.toUtf8() + '\n';
    QString reason;
    if (!ReplaceFileBytes(walkthrough, text, &reason, *file_calls_)) {
        ShowError(this, u("No se puede guardar el fichero %1: %2").arg(walkthrough, reason));
        return;
    }
    AppendLine(u("Solución empezada en %1").arg(walkthrough));
    open_external_(QUrl::fromLocalFile(walkthrough));
}

// The build list stays where it is: the author reads it while playing.
void TfMain::RunGame() {
    const QString interpreter = QFileInfo(ResolveProgram(settings_.Interpreter, program_dir_)).absoluteFilePath();
    if (!QFileInfo(interpreter).isFile()) {
        ShowMessage(this, u("Configuración errónea: no se encuentra el intérprete"));
        return;
    }
    const QString game = build_->gameFile();
    if (!LaunchProgram(interpreter, {game}, QFileInfo(game).absolutePath()))
        ShowError(this, u("No se pudo ejecutar el intérprete %1.").arg(interpreter));
}

bool TfMain::CheckError(const QString& line, bool preprocessorMode, bool* readable) {
    if (!MentionsError(line)) return false;
    const bool ok = GotoLine(line, preprocessorMode);
    if (readable) *readable = ok;
    return true;
}

bool TfMain::GotoLine(const QString& line, bool preprocessorMode) {
    const QString text =
        preprocessorMode ? PreprocessorNumberText(line) : CompilerNumberText(line, build_->compiledPath());
    if (!ReadableLineNumber(text)) {
        ShowError(this, u("'%1' no es un número de línea válido.").arg(text));
        return false;
    }
    if (!text.isEmpty()) pages_->ShowSourceLine(text.toLongLong(), Qt::red);
    return true;
}

// The message under the line the caret went to, and that line underlined, until the next build.
void TfMain::MarkDiagnostic(const QString& line) {
    QsciScintilla* editor = pages_->Active();
    if (!editor || pages_->Count() == 0) return;
    int row = 0, column = 0;
    editor->getCursorPosition(&row, &column);
    editor->SendScintilla(QsciScintilla::SCI_STYLESETBACK, annotation_style, QColor(255, 230, 230));
    editor->SendScintilla(QsciScintilla::SCI_STYLESETFORE, annotation_style, QColor(150, 0, 0));
    editor->annotate(row, line, annotation_style);
    editor->setAnnotationDisplay(QsciScintilla::AnnotationBoxed);
    editor->SendScintilla(QsciScintilla::SCI_INDICSETSTYLE, diagnostic_indicator, QsciScintilla::INDIC_SQUIGGLE);
    editor->SendScintilla(QsciScintilla::SCI_INDICSETFORE, diagnostic_indicator, QColor(Qt::red));
    editor->SendScintilla(QsciScintilla::SCI_SETINDICATORCURRENT, diagnostic_indicator);
    const long start = editor->positionFromLineIndex(row, 0);
    const long end = editor->SendScintilla(QsciScintilla::SCI_GETLINEENDPOSITION, row);
    editor->SendScintilla(QsciScintilla::SCI_INDICATORFILLRANGE, start, std::max(1L, end - start));
}

// Marked where it stands, without moving the caret: the author reads on where the build left.
void TfMain::MarkFinding(const QString& line, int sourceLine, bool error) {
    QVector<int> counts;
    for (int page = 0; page < pages_->Count(); ++page) counts.append(PageLineCount(pages_->Editor(page)->text()));
    const std::optional<TPageLine> target = MapLineToPage(counts, sourceLine);
    if (!target || sourceLine == 0) return;
    QsciScintilla* editor = pages_->Editor(target->page);
    const int row = target->line - 1;
    editor->SendScintilla(QsciScintilla::SCI_STYLESETBACK, finding_style, error ? QColor(255, 240, 215) : QColor(255, 250, 220));
    editor->SendScintilla(QsciScintilla::SCI_STYLESETFORE, finding_style, QColor(120, 80, 0));
    const QString before = editor->annotation(row);
    editor->annotate(row, before.isEmpty() ? line : before + '\n' + line, finding_style);
    editor->setAnnotationDisplay(QsciScintilla::AnnotationBoxed);
    editor->SendScintilla(QsciScintilla::SCI_INDICSETSTYLE, finding_indicator, QsciScintilla::INDIC_DOTS);
    editor->SendScintilla(QsciScintilla::SCI_INDICSETFORE, finding_indicator, QColor(200, 130, 0));
    editor->SendScintilla(QsciScintilla::SCI_SETINDICATORCURRENT, finding_indicator);
    const long start = editor->positionFromLineIndex(row, 0);
    const long end = editor->SendScintilla(QsciScintilla::SCI_GETLINEENDPOSITION, row);
    editor->SendScintilla(QsciScintilla::SCI_INDICATORFILLRANGE, start, std::max(1L, end - start));
}

void TfMain::ClearDiagnostics() {
    for (int page = 0; page < pages_->Count(); ++page) {
        QsciScintilla* editor = pages_->Editor(page);
        editor->clearAnnotations();
        for (int indicator : {diagnostic_indicator, finding_indicator}) {
            editor->SendScintilla(QsciScintilla::SCI_SETINDICATORCURRENT, indicator);
            editor->SendScintilla(QsciScintilla::SCI_INDICATORCLEARRANGE, 0, editor->length());
        }
    }
}

// A line with an error goes to its line; a failing step of a walkthrough opens the walkthrough.
void TfMain::CompileBoxClick() {
    const QListWidgetItem* current = CompileBox->currentItem();
    if (!current) return;
    const QRegularExpressionMatch step = walkthrough_line.match(current->text());
    if (step.hasMatch() && QFileInfo::exists(step.captured(1)))
        open_external_(QUrl::fromLocalFile(step.captured(1)));
    else if (MentionsError(current->text()) || !ParseToolLine(brx_tool::brxrevisa, current->text()).numberText.isEmpty())
        GotoLine(current->text(), false);
}
