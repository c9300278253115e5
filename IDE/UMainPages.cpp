// The document pages of the main window: loading and saving, the page editors and their
// colourings, new adventure, new process and the interrupt mark.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QSaveFile>
#include <QTabWidget>
#include <Qsci/qsciscintilla.h>

#include "UBuildRules.h"
#include "UCodepage.h"
#include "UHelpBrowser.h"
#include "ULexer.h"
#include "UMain.h"
#include "UPages.h"

namespace {

const QColor gutter_colour(134, 183, 232);
const char* const loaded_property = "brxLoaded";

const char* colouring_file(TColouringKind kind) {
    switch (kind) {
    case TColouringKind::Code: return "CodeHighLight.ini";
    case TColouringKind::Vocabulary: return "VocHighLight.ini";
    default: return "DataHighLight.ini";
    }
}

QString file_name(const QString& path) {
    return QFileInfo(path).fileName();
}

}  // namespace

int TfMain::PageCount() const {
    return PageControl->count();
}

QString TfMain::PageCaption(int page) const {
    return PageControl->tabText(page);
}

QsciScintilla* TfMain::PageEditor(int page) const {
    return qobject_cast<QsciScintilla*>(PageControl->widget(page));
}

QsciScintilla* TfMain::ActiveEditor() const {
    return PageEditor(PageControl->currentIndex());
}

int TfMain::PageFontSize(int page) const {
    return EditorFont.pointSize() + int(PageEditor(page)->SendScintilla(QsciScintilla::SCI_GETZOOM));
}

void TfMain::SetTitle(const QString& path) {
    setWindowTitle(WindowTitle + " [" + file_name(path) + "]");
}

// The files in the working directory come first, as authors expect; the ones shipped beside the
// program are the fallback.
void TfMain::redefine_colourings() {
    for (TColouringKind kind : {TColouringKind::Code, TColouringKind::Data, TColouringKind::Vocabulary}) {
        TColouring& colouring = colourings_[int(kind)];
        colouring = BuiltInColouring(kind);
        for (const QString& dir : {QDir::currentPath(), program_dir_}) {
            const QString path = dir + '/' + colouring_file(kind);
            if (!QFileInfo::exists(path)) continue;
            QString error;
            if (!LoadColouringFile(path, colouring, &error)) ShowError(this, error);
            break;
        }
    }
}

void TfMain::SetLanguage(QsciScintilla* editor, TColouringKind kind) {
    QsciLexer* old = editor->lexer();
    if (kind == TColouringKind::None) {
        editor->setLexer(nullptr);
        editor->setFont(EditorFont);
        editor->setColor(Qt::black);
    } else {
        editor->setLexer(new TColouringLexer(colourings_[int(kind)], EditorFont, editor));
    }
    delete old;
    editor->setMarginsBackgroundColor(gutter_colour);
    editor->setMarginsFont(EditorFont);
}

QsciScintilla* TfMain::make_page_editor(TColouringKind kind, bool loaded) {
    auto* editor = new QsciScintilla;
    editor->setObjectName("SynMemo");
    editor->setUtf8(true);
    editor->setEolMode(QsciScintilla::EolUnix);
    editor->setCaretLineVisible(true);
    editor->setCaretLineBackgroundColor(Qt::white);
    // The red mark of an error must show while the focus is still on the build list.
    editor->SendScintilla(QsciScintilla::SCI_SETCARETLINEVISIBLEALWAYS, true);
    editor->setMarginType(0, QsciScintilla::NumberMargin);
    editor->setMarginLineNumbers(0, true);
    editor->setMarginWidth(1, 0);
    if (loaded) editor->setFrameStyle(QFrame::NoFrame);
    editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    editor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(editor, &QWidget::customContextMenuRequested, this,
            [this, editor](const QPoint& at) { PopupMenu->exec(editor->mapToGlobal(at)); });
    editor->addAction(Item("MFontUp"));
    editor->addAction(Item("MFontDown"));
    editor->setProperty(loaded_property, loaded);
    editor->installEventFilter(this);
    editor->viewport()->installEventFilter(this);
    SetLanguage(editor, kind);
    if (loaded) {
        editor->setMarginWidth(0, 40);
    } else {
        editor->setMarginWidth(0, QStringLiteral("0000"));
    }
    return editor;
}

void TfMain::add_page(const QString& caption, TColouringKind kind, const QString& text, bool loaded) {
    QsciScintilla* editor = make_page_editor(kind, loaded);
    editor->setText(text);  // in one operation, not line by line
    editor->SendScintilla(QsciScintilla::SCI_EMPTYUNDOBUFFER);
    // Any change of the text counts, so that pasted or deleted text is never lost without a prompt.
    connect(editor, &QsciScintilla::textChanged, this, [this] { Modified = true; });
    PageControl->addTab(editor, caption);
}

bool TfMain::LoadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowError(this, QString::fromUtf8("No se puede abrir el fichero %1: %2").arg(path, file.errorString()));
        return false;
    }
    const QByteArray bytes = file.readAll();
    // The editor component ends a text at a zero byte: such a file would come back cut short.
    if (bytes.contains('\0')) {
        ShowError(this, QString::fromUtf8("El fichero %1 no es un fuente de texto: contiene bytes nulos.").arg(path));
        return false;
    }
    const QString source = DecodeCp1252(bytes);
    busy_ = true;
    const QVector<TPageSource> pages = SplitSource(source, [] { QCoreApplication::processEvents(); });
    for (const TPageSource& page : pages) add_page(page.caption, ColouringOfKind(page.kind), page.text, true);
    busy_ = false;
    SetDocumentState(true);
    SetTitle(path);
    Modified = false;
    if (file_name(path) != Settings.Library) ActualizeRecentFiles(path, QString());
    return true;
}

bool TfMain::SaveFile(const QString& path) {
    QVector<TPageText> pages;
    for (int i = 0; i < PageCount(); ++i) pages.append({PageCaption(i), PageEditor(i)->text()});
    // A new file renamed over the old one: a failed write never destroys the document.
    qsizetype lost = 0;
    const QByteArray bytes = EncodeCp1252(JoinPages(pages), &lost);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) < 0 || !file.commit()) {
        ShowError(this, QString::fromUtf8("No se puede guardar el fichero %1: %2").arg(path, file.errorString()));
        return false;
    }
    if (lost > 0)
        ShowBox(this, TBoxKind::Warning, AppTitle,
                QString::fromUtf8("%1 caracteres no existen en Windows-1252 y se han guardado como \"?\" en %2.")
                    .arg(lost)
                    .arg(path));
    return true;
}

void TfMain::CloseFileEdited() {
    while (PageCount() > 0) delete PageControl->widget(PageCount() - 1);
    SetDocumentState(false);
    setWindowTitle("Brelandix Editor");
}

void TfMain::MNewClick() {
    const QString library = ResolveProgram(Settings.Library, program_dir_);
    if (!QFileInfo(library).isFile()) {
        ShowMessage(this, QString::fromUtf8("No se encontró la librería de inicio."));
        return;
    }
    TFileDialogRequest request = source_dialog(true, QString::fromUtf8("Indique el nombre con el que guardar la nueva aventura:"));
    const QString chosen = ChooseFile(this, request);
    if (chosen.isEmpty() || !LoadFile(library)) return;
    DocumentPath = chosen;
    if (SaveFile(DocumentPath)) Modified = false;
    SetTitle(chosen);
}

void TfMain::MNewProcClick() {
    if (!AskYesNo(this, "Nuevo Proceso", QString::fromUtf8("¿Desea crear un nuevo proceso?"))) return;
    const QString last = PageCaption(PageCount() - 1);
    const std::optional<int> number = NextProcessNumber(last);
    if (!number) {
        ShowError(this, QString::fromUtf8("No se puede numerar el nuevo proceso: la última página, \"%1\", no es un "
                                          "proceso con número.")
                            .arg(QString(last).remove('&')));
        return;
    }
    add_page(ProcessCaption(*number), TColouringKind::Code, NewProcessText(*number), false);
    Modified = true;  // a new page is a change like a typed one: closing must not drop it silently
    PageControl->setCurrentIndex(PageCount() - 1);
    ActiveEditor()->setFocus();
}

// The caption, not the item, says whether the page is marked: a click on a checkable item has
// already toggled its check before the handler runs.
void TfMain::MInterruptClick() {
    const int active = PageControl->currentIndex();
    if (PageCaption(active).contains(IntMark)) {
        PageControl->setTabText(active, WithoutIntMark(PageCaption(active)));
    } else if (!move_interrupt_mark_to(active)) {
        Item("MInterrupt")->setChecked(false);
        return;
    }
    Item("MInterrupt")->setChecked(PageCaption(active).contains(IntMark));
    Modified = true;  // the mark is saved with the document
}

bool TfMain::move_interrupt_mark_to(int page) {
    int marked = -1;
    for (int i = 0; i < PageCount() && marked < 0; ++i)
        if (PageCaption(i).contains(IntMark)) marked = i;
    if (marked >= 0) {
        const char* question = "Ya existe otro proceso interrupción,\r\nla activación del presente supone la "
                               "desactivación del otro.\r\n¿Está seguro?";
        if (!AskYesNo(this, AppTitle, QString::fromUtf8(question))) return false;
        PageControl->setTabText(marked, WithoutIntMark(PageCaption(marked)));
    }
    PageControl->setTabText(page, PageCaption(page) + ' ' + IntMark);
    return true;
}

void TfMain::MFontUpClick() {
    for (int i = 0; i < PageCount(); ++i) PageEditor(i)->zoomIn();
}

void TfMain::MFontDownClick() {
    for (int i = 0; i < PageCount(); ++i) PageEditor(i)->zoomOut();
}

void TfMain::HelpResponse(QsciScintilla* editor, int key) {
    editor->setCaretLineBackgroundColor(Qt::white);
    if (key == Qt::Key_F1) fHelp->ContextHelp(editor);
}

void TfMain::SynMemoClick(QsciScintilla* editor) {
    editor->setCaretLineBackgroundColor(Qt::white);
}

// Pages made by loading answer keys and clicks; pages made by "Nuevo Proceso" do not.
bool TfMain::eventFilter(QObject* watched, QEvent* event) {
    auto* editor = qobject_cast<QsciScintilla*>(watched);
    if (!editor && watched->parent()) editor = qobject_cast<QsciScintilla*>(watched->parent());
    if (!editor || !editor->property(loaded_property).toBool()) return QMainWindow::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress && watched == editor) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        HelpResponse(editor, key);
        if (key == Qt::Key_F1) return true;
    } else if (event->type() == QEvent::MouseButtonPress && watched != editor) {
        SynMemoClick(editor);
    }
    return QMainWindow::eventFilter(watched, event);
}
