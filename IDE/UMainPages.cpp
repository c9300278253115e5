// The document of the main window: loading and saving, new adventure, new process, the
// interrupt mark, and the commands that act on every page (search everywhere, go to a line).
#include <QAction>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QUrl>
#include <Qsci/qsciscintilla.h>

#include "UBuildRules.h"
#include "UCodepage.h"
#include "TAuthorTools.h"
#include "CondactCatalog.h"
#include "EditorLine.h"
#include "Renames.h"
#include "UMain.h"
#include "TPageEdits.h"
#include "UReplaceAll.h"

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

QString file_name(const QString& path) {
    return QFileInfo(path).fileName();
}

// The characters Windows-1252 cannot hold, each with its line, the first few.
QStringList described(const QList<unmappable_char>& lost) {
    constexpr qsizetype shown = 10;
    QStringList lines;
    for (const unmappable_char& c : lost.mid(0, shown))
        lines << u("línea %1: %2").arg(c.line).arg(QString::fromUcs4(&c.code, 1));
    if (lost.size() > shown) lines << u("y %1 más").arg(lost.size() - shown);
    return lines;
}

struct TMatch {
    int page;
    int line;  // 0-based
    QString text;
};

QVector<TMatch> matches_in(const TDocumentPages& pages, const QString& text) {
    QVector<TMatch> found;
    for (int page = 0; page < pages.Count(); ++page) {
        const QStringList lines = SplitLines(pages.Editor(page)->text());
        for (int line = 0; line < lines.size(); ++line)
            if (lines[line].contains(text, Qt::CaseInsensitive)) found.append({page, line, lines[line]});
    }
    return found;
}

}  // namespace

void TfMain::SetTitle(const QString& path) {
    setWindowTitle(WindowTitle + " [" + file_name(path) + "]");
}

// A source saved as UTF-8 would compile into a game that prints two letters for each accented
// one: the author may take it as UTF-8 now, and it is saved as Windows-1252.
bool TfMain::OfferConversion(const QString& path, const QByteArray& bytes, QString* source) {
    if (!IsUtf8Text(bytes)) return false;
    const TCp1252Conversion conversion = Utf8ToCp1252(bytes);
    QString question = u("El fichero %1 está en UTF-8, pero las aventuras se escriben en Windows-1252. ¿Desea "
                         "convertirlo a Windows-1252?")
                           .arg(path);
    if (!conversion.lost.isEmpty())
        question += u("\r\nEstos caracteres no existen en Windows-1252 y se cambiarán por \"?\":\r\n") +
                    described(conversion.lost).join("\r\n");
    if (!AskYesNo(this, AppTitle, question)) return false;
    *source = DecodeCp1252(conversion.bytes);
    return true;
}

bool TfMain::LoadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowError(this, u("No se puede abrir el fichero %1: %2").arg(path, file.errorString()));
        return false;
    }
    const QByteArray bytes = file.readAll();
    // The editor component ends a text at a zero byte: such a file would come back cut short.
    if (bytes.contains('\0')) {
        ShowError(this, u("El fichero %1 no es un fuente de texto: contiene bytes nulos.").arg(path));
        return false;
    }
    QString source;
    const bool converted = OfferConversion(path, bytes, &source);
    ClearPanels();
    pages_->SetSource(converted ? source : DecodeCp1252(bytes));
    SetDocumentState(true);
    pages_->Active()->setFocus();  // typing goes to the page at once
    tools_->DocumentLoaded();
    SetTitle(path);
    SetModified(converted);  // the file itself is converted when it is saved
    if (file_name(path) != settings_.Library) ActualizeRecentFiles(path, QString());
    return true;
}

// The joined pages as Windows-1252 bytes; characters it cannot hold are said, and so are section
// headers inside a page, which would cut the page in two when the file is opened again.
QByteArray TfMain::Encoded(const QString& path) {
    const QVector<THeaderInPage> headers = HeadersInPages(PageTexts());
    if (!headers.isEmpty()) {
        QStringList lines;
        for (const THeaderInPage& h : headers)
            lines << u("%1, línea %2: %3").arg(QString(pages_->Caption(h.page)).remove('&')).arg(h.line).arg(h.header);
        ShowBox(this, TBoxKind::Warning, AppTitle,
                u("Estas líneas son cabeceras de sección dentro de una página. Se guardan tal cual, pero al abrir "
                  "%1 de nuevo cada una empezará una página propia, aunque ya exista otra de esa sección:\r\n")
                        .arg(file_name(path)) +
                    lines.join("\r\n"));
    }
    qsizetype lost = 0;
    const QByteArray bytes = EncodeCp1252(pages_->Joined(), &lost);
    if (lost > 0)
        ShowBox(this, TBoxKind::Warning, AppTitle,
                u("%1 caracteres no existen en Windows-1252 y se han guardado como \"?\" en %2.").arg(lost).arg(path));
    return bytes;
}

bool TfMain::SaveFile(const QString& path) {
    QString reason;
    if (!ReplaceFileBytes(path, Encoded(path), &reason, *file_calls_)) {
        ShowError(this, u("No se puede guardar el fichero %1: %2").arg(path, reason));
        return false;
    }
    return true;
}

// The build list and the search results belong to the document they came from.
void TfMain::ClearPanels() {
    Results->clear();
    ResultsDock->hide();
    CompileBox->clear();
    CompileBox->hide();
}

void TfMain::CloseFileEdited() {
    ClearPanels();
    pages_->Clear();
    SetDocumentState(false);
    tools_->DocumentClosed();
    setWindowTitle("Brelandix Editor");
}

void TfMain::MNewClick() {
    const QString library = ResolveProgram(settings_.Library, program_dir_);
    if (!QFileInfo(library).isFile()) {
        ShowMessage(this, u("No se encontró la librería de inicio."));
        return;
    }
    TFileDialogRequest request = SourceDialog(true, u("Indique el nombre con el que guardar la nueva aventura:"));
    const QString chosen = ChooseFile(this, request);
    if (chosen.isEmpty()) return;
    const QString before = document_path_;
    document_path_ = chosen;  // the aids that keep files beside the document open the new one's
    if (!LoadFile(library)) {
        document_path_ = before;
        return;
    }
    if (SaveFile(document_path_)) SetModified(false);
    SetTitle(chosen);
    ActualizeRecentFiles(chosen, QString());
}

void TfMain::MNewProcClick() {
    if (!AskYesNo(this, "Nuevo Proceso", u("¿Desea crear un nuevo proceso?"))) return;
    QString reason;
    if (!pages_->AddProcess(&reason)) {
        ShowError(this, reason);
        return;
    }
    SetModified(true);  // a new page is a change like a typed one: closing must not drop it silently
    pages_->Active()->setFocus();
}

// The caption, not the item, says whether the page is marked: a click on a checkable item has
// already toggled its check before the handler runs.
void TfMain::MInterruptClick() {
    const bool was_marked = pages_->Caption(PageControl->currentIndex()).contains(IntMark);
    const bool marked = pages_->ToggleInterrupt([this] {
        return AskYesNo(this, AppTitle,
                        u("Ya existe otro proceso interrupción,\r\nla activación del presente supone la "
                          "desactivación del otro.\r\n¿Está seguro?"));
    });
    Item("MInterrupt")->setChecked(marked);
    if (marked != was_marked) SetModified(true);  // the mark is saved with the document
}

void TfMain::MFontUpClick() {
    pages_->Zoom(1);
}

void TfMain::MFontDownClick() {
    pages_->Zoom(-1);
}

void TfMain::ShowResults(const QString& text) {
    Results->clear();
    for (const TMatch& match : matches_in(*pages_, text)) {
        auto* item = new QListWidgetItem(u("%1: %2: %3")
                                             .arg(QString(pages_->Caption(match.page)).remove('&'))
                                             .arg(match.line + 1)
                                             .arg(match.text.trimmed()));
        item->setData(ResultPageRole, match.page);
        item->setData(ResultLineRole, match.line);
        Results->addItem(item);
    }
    if (Results->count() == 0) Results->addItem(u("No se encontró \"%1\" en ninguna página.").arg(text));
    ResultsDock->setWindowTitle(u("Resultados de la búsqueda"));
    ResultsDock->show();
}

void TfMain::MSearchAllClick() {
    const std::optional<QString> text = AskText(this, u("Buscar en todas las páginas"), u("Texto a buscar:"), search_text_);
    if (!text || text->isEmpty()) return;
    search_text_ = *text;
    ShowResults(*text);
}

QStringList TfMain::PageTexts() const {
    QStringList texts;
    for (int page = 0; page < pages_->Count(); ++page) texts << pages_->Editor(page)->text();
    return texts;
}

QStringList TfMain::PageCaptions() const {
    QStringList captions;
    for (int page = 0; page < pages_->Count(); ++page) captions << pages_->Caption(page);
    return captions;
}

bool TfMain::EditPages(const QString& title, const TReplaceQuery& query, const TEditFinder& finder,
                       const TEditRefusal& refusal) {
    fReplaceAll->Prepare(title, PageCaptions(), PageTexts(), query, finder, refusal);
    if (fReplaceAll->exec() != QDialog::Accepted) return false;
    const QVector<TTextEdit> edits = fReplaceAll->Chosen();
    QVector<QsciScintilla*> editors;
    for (int page = 0; page < pages_->Count(); ++page) editors << pages_->Editor(page);
    const int pages = PageEdits->Apply(editors, edits);
    if (!edits.isEmpty()) SetModified(true);
    statusBar()->showMessage(u("%1 cambios en %2 páginas.").arg(edits.size()).arg(pages));
    return true;
}

// Every change is shown before it is made, and all of them are undone as one step.
void TfMain::MReplaceAllClick() {
    TReplaceQuery query{search_text_, replace_text_, whole_word_, match_case_};
    if (!EditPages(u("Reemplazar en todas las páginas"), query)) return;
    query = fReplaceAll->Query();
    search_text_ = query.search;
    replace_text_ = query.replacement;
    whole_word_ = query.wholeWord;
    match_case_ = query.matchCase;
}

// A vocabulary word, a flag or a user message under the caret, renamed in every page in one
// step after the changes are shown.
void TfMain::MRenameClick() {
    QsciScintilla* editor = pages_->Active();
    int line = 0, column = 0;
    editor->getCursorPosition(&line, &column);
    const TCondactCatalog& catalog = TCondactCatalog::BuiltIn();
    const auto kind_of = [this](int page) { return CaptionToHeader(pages_->Caption(page)).left(3); };
    const std::optional<TRenameTarget> target = RenameTargetAt(kind_of(PageControl->currentIndex()), EditorLine(editor, line), column, catalog);
    if (!target) {
        ShowMessage(this, u("Ponga el cursor sobre una palabra del vocabulario, un número de flag o un número de mensaje "
                            "para renombrarlo."));
        return;
    }
    static const char* const titles[] = {"Renombrar la palabra %1", "Renombrar el flag %1", "Renombrar el mensaje %1"};
    QStringList kinds;
    for (int page = 0; page < pages_->Count(); ++page) kinds << kind_of(page);
    const QStringList texts = PageTexts();
    EditPages(u(titles[int(target->kind)]).arg(target->name), {target->name, target->name},
              [=, &catalog](const TReplaceQuery& query) {
                  if (!RenameRefusal(*target, query.replacement).isEmpty() || query.replacement == target->name)
                      return QVector<TTextEdit>();
                  return RenameEdits(kinds, texts, *target, query.replacement, catalog);
              },
              [target](const TReplaceQuery& query) { return RenameRefusal(*target, query.replacement); });
}

void TfMain::ResultsClick() {
    const QListWidgetItem* item = Results->currentItem();
    if (item && item->data(ResultFileRole).isValid()) {
        open_external_(QUrl::fromLocalFile(item->data(ResultFileRole).toString()));
        return;
    }
    if (!item || !item->data(ResultPageRole).isValid()) return;
    const int page = item->data(ResultPageRole).toInt();
    if (page >= pages_->Count()) return;
    pages_->RememberPlace();
    PageControl->setCurrentIndex(page);
    pages_->Editor(page)->setCursorPosition(item->data(ResultLineRole).toInt(), 0);
    pages_->Editor(page)->setFocus();
}

// "12": line 12 of the page in front; "juego.sce:120" (as the compiler names a line, with or
// without the folder): line 120 of the compiled file, in whichever page holds it.
void TfMain::MGotoLineClick() {
    const std::optional<QString> answer =
        AskText(this, u("Ir a la línea"), u("Línea de la página, o línea del fichero compilado (%1:N):")
                                              .arg(file_name(BuildFileName(document_path_, ".sce"))));
    if (!answer) return;
    const QString text = answer->trimmed();
    const qsizetype colon = text.lastIndexOf(':', text.endsWith(':') ? -2 : -1);
    const QString number = QString(colon < 0 ? text : text.mid(colon + 1)).remove(':');
    bool ok = false;
    const int n = number.toInt(&ok);
    if (!ok || n < 1) {
        ShowError(this, u("'%1' no es un número de línea válido.").arg(text));
        return;
    }
    if (colon >= 0) {
        if (!pages_->ShowSourceLine(n, Qt::white)) ShowError(this, u("El fichero compilado no tiene línea %1.").arg(n));
        return;
    }
    QsciScintilla* editor = pages_->Active();
    if (n > editor->lines()) {
        ShowError(this, u("La página tiene %1 líneas.").arg(editor->lines()));
        return;
    }
    pages_->RememberPlace();
    editor->setCursorPosition(n - 1, 0);
    editor->ensureLineVisible(n - 1);
    editor->setFocus();
}
