// Build and run from the main window: the stages of the tool chain, the build list and the way
// from a diagnostic to the line it names.
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QSaveFile>
#include <QTabWidget>
#include <QTimer>
#include <Qsci/qsciscintilla.h>

#include <climits>

#include "UBuildRules.h"
#include "UMain.h"
#include "URunDOS.h"

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

// The preprocessor writes NAME.sce; when that is the document's own file, the author's text
// (directives included) is put back once the compiler has read the preprocessed copy.
class TOwnSourceGuard {
public:
    TOwnSourceGuard(const QString& sce, const QString& documentPath, bool preprocessing) {
        if (!preprocessing || QFileInfo(sce).absoluteFilePath() != QFileInfo(documentPath).absoluteFilePath()) return;
        QFile file(sce);
        if (file.open(QIODevice::ReadOnly)) {
            path_ = sce;
            bytes_ = file.readAll();
        }
    }
    ~TOwnSourceGuard() {
        if (path_.isEmpty()) return;
        QSaveFile file(path_);
        if (file.open(QIODevice::WriteOnly) && file.write(bytes_) == bytes_.size()) file.commit();
    }

private:
    QString path_;
    QByteArray bytes_;
};

}  // namespace

QString TfMain::resolved(const QString& setting) const {
    return ResolveProgram(setting, program_dir_);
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

bool TfMain::run_stage(const QString& programSetting, const QString& missing, const QStringList& arguments,
                       bool capture, const QString& workingDir, bool* failed) {
    const QString program = resolved(programSetting);
    if (!QFileInfo(program).isFile()) {
        ShowMessage(this, missing);
        return false;
    }
    const TRunResult result = RunDOS(program, arguments, capture, workingDir, [this](const QString& line) { AppendLine(line); });
    if (failed) *failed = result.failed;
    if (result.outcome == TRunOutcome::Ran) return true;
    if (result.outcome == TRunOutcome::NotStarted)
        ShowError(this, u("No se pudo ejecutar %1: %2").arg(program, result.error));
    else
        ShowError(this, result.error);
    return false;
}

bool TfMain::Compile() {
    if (DocumentIsBuildFile(DocumentPath)) {
        ShowError(this, u("No se puede compilar %1: la compilación escribe o borra un fichero con ese mismo nombre. "
                          "Guarde la aventura con la extensión .bxs o .sce.")
                            .arg(QFileInfo(DocumentPath).fileName()));
        return false;
    }
    busy_ = true;
    struct TIdle {
        bool& busy;
        ~TIdle() { busy = false; }
    } idle{busy_};
    GameFile.clear();
    QFile::remove(BuildFileName(DocumentPath, ".ulx"));
    QFile::remove(BuildFileName(DocumentPath, ".blb"));
    const QString temp = BuildFileName(DocumentPath, ".TMP");
    if (!SaveFile(temp)) return false;
    CompileBox->clear();
    CompileBox->show();
    const QString sce = BuildFileName(DocumentPath, ".sce");
    {
        const TOwnSourceGuard own_source(sce, DocumentPath, Settings.UsePreprocessor);
        if (Settings.UsePreprocessor && !preprocessor_stage(temp)) return false;
        if (!compiler_stage(Settings.UsePreprocessor ? sce : temp, temp)) return false;
    }
    if (!assembler_stage() || !packer_stage()) return false;
    AppendLine("-- Aventura lista para jugar");
    if (Settings.DelTempFiles) clean_up();
    SelectLine(CompileBox->count() - 1);
    return true;
}

bool TfMain::preprocessor_stage(const QString& tempFile) {
    AppendLine("-- Iniciando preprocesado de " + tempFile);
    if (!run_stage(Settings.Preprocessor, "No se encuentra el preprocesador.", {tempFile}, true,
                   QFileInfo(tempFile).absolutePath()))
        return false;
    // The preprocessor ends with nine summary lines; without them there is no status to trust.
    const int status = CompileBox->count() - 9;
    if (status < 0) {
        AppendLine("Preprocesado fallido: el preprocesador no dio su resumen.");
        QFile::remove(tempFile);
        return false;
    }
    SelectLine(status);
    bool readable = true;
    if (!CheckError(CompileBox->item(status)->text(), true, &readable)) return true;
    if (readable) QFile::remove(tempFile);
    return false;
}

bool TfMain::compiler_stage(const QString& source, const QString& tempFile) {
    AppendLine("-- Iniciando compilacion de " + source);
    bool failed = false;
    if (!run_stage(Settings.Compiler, "No se encuentra el compilador.", {source}, true, QString(), &failed))
        return false;
    compiled_path_ = source;
    const int last = CompileBox->count() - 1;
    SelectLine(last);
    QFile::remove(tempFile);
    if (CheckError(CompileBox->item(last)->text(), false)) return false;
    // Some failures of the compiler print no "Error" line (a listing that cannot be created, an
    // unknown setting); going on would assemble a listing left by an earlier build.
    if (failed) AppendLine(u("Error: la compilación ha fallado sin diagnóstico; no se ensambla."));
    return !failed;
}

bool TfMain::assembler_stage() {
    const QString ula = BuildFileName(DocumentPath, ".ula");
    const QString ulx = BuildFileName(DocumentPath, ".ulx");
    AppendLine("-- Iniciando ensamblado de " + ula);
    if (!run_stage(Settings.Assembler, "No se encuentra el ensamblador.", {"-i", ula, "-o", ulx}, false, QString()))
        return false;
    if (!QFileInfo::exists(ulx)) {
        AppendLine(u("Fichero ULX no generado, probablemente por conflictos con los plugins, o ficheros de librería "
                     "bxl corruptos"));
        return false;
    }
    GameFile = ulx;
    return true;
}

bool TfMain::packer_stage() {
    const QString blc = BuildFileName(DocumentPath, ".blc");
    const QString blb = BuildFileName(DocumentPath, ".blb");
    const QString ulx = BuildFileName(DocumentPath, ".ulx");
    if (!QFileInfo::exists(blc)) {
        ShowBox(this, TBoxKind::Warning, AppTitle, u("Aviso: No se encontró fichero BLC, empaquetado iblorb no realizado."));
        return true;
    }
    QFile::remove(blb);
    AppendLine("-- Iniciando empaquetado de " + ulx);
    if (!run_stage(Settings.Packer, "No se encuentra el empaquetador.", {blc, blb}, false, QString())) return false;
    SelectLine(CompileBox->count() - 1);
    if (QFileInfo::exists(blb)) {
        GameFile = blb;
        AppendLine("Fichero .blb creado.");
    } else {
        AppendLine("Aviso: Fallo en el empaquetado, fichero .blb no se ha creado.");
    }
    return true;
}

void TfMain::clean_up() {
    for (const QString& file : CleanupFiles(DocumentPath, GameFile, Settings.UsePreprocessor)) QFile::remove(file);
}

void TfMain::MCompileClick() {
    Compile();
}

void TfMain::MCompileAndRunClick() {
    if (Compile()) run_game();
}

void TfMain::run_game() {
    CompileBox->hide();
    const QString interpreter = QFileInfo(resolved(Settings.Interpreter)).absoluteFilePath();
    if (!QFileInfo(interpreter).isFile()) {
        ShowMessage(this, u("Configuración errónea: no se encuentra el interprete"));
        return;
    }
    if (!LaunchProgram(interpreter, {GameFile}, QFileInfo(GameFile).absolutePath()))
        ShowError(this, u("No se pudo ejecutar el intérprete %1.").arg(interpreter));
}

bool TfMain::CheckError(const QString& line, bool preprocessorMode, bool* readable) {
    if (!MentionsError(line)) return false;
    const bool ok = GotoLine(line, preprocessorMode);
    if (readable) *readable = ok;
    return true;
}

bool TfMain::GotoLine(const QString& line, bool preprocessorMode) {
    const QString text = preprocessorMode ? PreprocessorNumberText(line) : CompilerNumberText(line, compiled_path_);
    if (text.isEmpty()) return true;
    bool ok = false;
    const long long n = text.toLongLong(&ok);
    if (!ok || n > INT_MAX) {
        ShowError(this, u("'%1' no es un número de línea válido.").arg(text));
        return false;
    }
    QVector<int> counts;
    for (int i = 0; i < PageCount(); ++i) counts.append(PageLineCount(PageEditor(i)->text()));
    const std::optional<TPageLine> target = MapLineToPage(counts, n);
    if (!target) return true;
    QsciScintilla* editor = PageEditor(target->page);
    if (n == 0) {
        editor->setCursorPosition(0, 0);
        return true;
    }
    editor->setCursorPosition(target->line - 1, 0);
    PageControl->setCurrentIndex(target->page);
    editor->setCursorPosition(target->line - 1, 0);
    editor->ensureLineVisible(target->line - 1);
    editor->setCaretLineBackgroundColor(Qt::red);
    return true;
}

void TfMain::CompileBoxClick() {
    const QListWidgetItem* current = CompileBox->currentItem();
    if (current && MentionsError(current->text())) GotoLine(current->text(), false);
}
