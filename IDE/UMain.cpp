#include "UMain.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDockWidget>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QPrintDialog>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <Qsci/qsciprinter.h>
#include <Qsci/qsciscintilla.h>

#include "TAuthorTools.h"
#include "UBuildRules.h"
#include "UAbout.h"
#include "UCodeGen.h"
#include "UDesktop.h"
#include "UHelpBrowser.h"
#include "UOptions.h"
#include "TPageEdits.h"
#include "UPalette.h"
#include "UReplaceAll.h"

namespace {

enum class TAvail { Always, NoDocument, Document };

struct TMenuRow {
    const char* name;  // nullptr: a separator
    const char* caption;
    const char* shortcut;
    void (TfMain::*click)();
    TAvail avail;
    bool waits;  // refused while a load or a build runs
};

struct TMenuDef {
    const char* name;
    const char* caption;
    TAvail avail;
    std::vector<TMenuRow> rows;
};

const TMenuRow separator{nullptr, "-", "", nullptr, TAvail::Always, false};

const std::vector<TMenuDef>& main_menu() {
    using T = TfMain;
    using A = TAvail;
    static const std::vector<TMenuDef> menus = {
        {"MArchivo", "&Archivo", A::Always, {
            {"MNew", "&Nuevo", "", &T::MNewClick, A::NoDocument, true},
            {"MOpen", "&Abrir", "", &T::MOpenClick, A::NoDocument, true},
            {"MSave", "&Guardar", "Ctrl+S", &T::MSaveClick, A::Document, true},
            {"MSaveAs", "Guardar c&omo", "", &T::MSaveAsClick, A::Document, true},
            {"MClose", "&Cerrar", "", &T::MCloseClick, A::Document, true},
            {"MReload", "&Recargar", "", &T::MReloadClick, A::Document, true},
            separator,
            {"MNewProc", "Nuevo &proceso", "Ctrl+N", &T::MNewProcClick, A::Document, true},
            separator,
            {"MRecentFiles", "Archivos r&ecientes", "", nullptr, A::NoDocument, true},
            {"N5", "-", "", nullptr, A::Always, false},
            {"MPrinterSetup", "Configurar &impresora", "", &T::MPrinterSetupClick, A::Always, false},
            {"Mprint", "Imprimir", "Ctrl+P", &T::MprintClick, A::Document, false},
            separator,
            {"MQuit", "&Salir", "", &T::MQuitClick, A::Always, false},
        }},
        {"MOpciones", "&Opciones", A::Always, {
            {"MPreferences", "&Preferencias", "", &T::MPreferencesClick, A::Always, false},
        }},
        {"MEdicion", "&Edición", A::Document, {
            {"MCopy", "Copiar", "Ctrl+C", &T::MCopyClick, A::Document, false},
            {"MCut", "Cortar", "Ctrl+X", &T::MCutClick, A::Document, false},
            {"MPaste", "Pegar", "Ctrl+V", &T::MPasteClick, A::Document, false},
            separator,
            {"MUndo", "Des&hacer", "Ctrl+Z", &T::MUndoClick, A::Document, false},
            {"MRedo", "&Rehacer", "Shift+Ctrl+Z", &T::MRedoClick, A::Document, false},
            separator,
            {"MSearch", "Buscar", "Ctrl+B", &T::MSearchClick, A::Document, false},
            {"MSearchNext", "Buscar &siguiente", "F3", &T::MSearchNextClick, A::Document, false},
            {"MReplace", "Reemplazar", "Ctrl+R", &T::MReplaceClick, A::Document, false},
            separator,
            {"MSearchAll", "Buscar en &todas las páginas", "Ctrl+Shift+F", &T::MSearchAllClick, A::Document, false},
            {"MReplaceAll", "Reemplazar en todas las pá&ginas", "Ctrl+Shift+R", &T::MReplaceAllClick, A::Document,
             true},
            {"MGotoLine", "&Ir a la línea", "Ctrl+G", &T::MGotoLineClick, A::Document, false},
            {"MRename", "Re&nombrar", "F2", &T::MRenameClick, A::Document, true},
            {"MBack", "&Volver", "Alt+Left", &T::MBackClick, A::Document, false},
            {"MForward", "Ade&lante", "Alt+Right", &T::MForwardClick, A::Document, false},
        }},
        {"MEjecutar", "E&jecutar", A::Document, {
            {"MCompile", "&Compilar", "Ctrl+F5", &T::MCompileClick, A::Document, true},
            {"MCompileAndRun", "Compilar y &ejecutar", "F5", &T::MCompileAndRunClick, A::Document, true},
            separator,
            {"MTestWalkthrough", "&Probar solución", "", &T::MTestWalkthroughClick, A::Document, true},
            {"MNewWalkthrough", "&Nueva solución", "", &T::MNewWalkthroughClick, A::Document, true},
            separator,
            {"MPublishWeb", "Publicar para la &web", "", &T::MPublishWebClick, A::Document, true},
        }},
        {"MHerramientas", "&Herramientas", A::Document, {
            {"MCodeGen", "&Generador automático de código", "", &T::MCodeGenClick, A::Document, false},
        }},
        {"MAyuda", "Ay&uda", A::Always, {
            {"MHelpContents", "&Ayuda", "Ctrl+F1", &T::MHelpContentsClick, A::Always, false},
            {"MAbout", "A&cerca de", "", &T::MAboutClick, A::Always, false},
            separator,
            {"MPalette", "&Paleta de órdenes", "Ctrl+Shift+P", &T::MPaletteClick, A::Always, false},
        }},
    };
    return menus;
}

const std::vector<TMenuRow>& editor_popup() {
    using T = TfMain;
    using A = TAvail;
    static const std::vector<TMenuRow> rows = {
        {"PMCopy", "&Copiar", "Ctrl+C", &T::MCopyClick, A::Always, false},
        {"PMCut", "Cortar", "Ctrl+X", &T::MCutClick, A::Always, false},
        {"Pegar1", "Pegar", "Ctrl+V", &T::MPasteClick, A::Always, false},
        separator,
        {"MImportCodegen", "&Importar código autogenerado", "", &T::MImportCodegenClick, A::Always, false},
        separator,
        {"MInterrupt", "In&terrupción", "", &T::MInterruptClick, A::Always, false},
        separator,
        {"MFontUp", "Aumentar fuente", "F7", &T::MFontUpClick, A::Always, false},
        {"MFontDown", "Disminuir fuente", "F8", &T::MFontDownClick, A::Always, false},
    };
    return rows;
}

struct TButtonRow {
    const char* name;
    const char* hint;
    const char* item;
    const char* icon;  // freedesktop icon name
    QStyle::StandardPixmap fallback;
};

constexpr TButtonRow toolbar[] = {
    {"BNew", "Nuevo", "MNew", "document-new", QStyle::SP_FileIcon},
    {"BOpen", "Abrir", "MOpen", "document-open", QStyle::SP_DialogOpenButton},
    {"Bsave", "Guardar", "MSave", "document-save", QStyle::SP_DialogSaveButton},
    {"BPrint", "Imprimir", "Mprint", "document-print", QStyle::SP_ComputerIcon},
    {"BCut", "Cortar", "MCut", "edit-cut", QStyle::SP_DialogDiscardButton},
    {"BCopy", "Copiar", "MCopy", "edit-copy", QStyle::SP_FileDialogContentsView},
    {"BPaste", "Pegar", "MPaste", "edit-paste", QStyle::SP_DialogApplyButton},
    {"BUndo", "Deshacer", "MUndo", "edit-undo", QStyle::SP_ArrowBack},
    {"BRedo", "Rehacer", "MRedo", "edit-redo", QStyle::SP_ArrowForward},
    {"BSearch", "Buscar", "MSearch", "edit-find", QStyle::SP_FileDialogDetailedView},
    {"BReplace", "Reemplazar", "MReplace", "edit-find-replace", QStyle::SP_BrowserReload},
    {"BCompile", "Compilar", "MCompile", "system-run", QStyle::SP_DialogOkButton},
    {"BRun", "Compilar y ejecutar", "MCompileAndRun", "media-playback-start", QStyle::SP_MediaPlay},
    {"BHelpContents", "Ayuda", "MHelpContents", "help-contents", QStyle::SP_MessageBoxQuestion},
};

const char* const unsaved_prompt = "Hay cambios sin guardar en %1.\r\n¿Desea guardarlos?";

// A logo drawn by the program itself, so that no picture file has to travel with it.
QPixmap draw_logo() {
    QPixmap logo(360, 120);
    logo.fill(Qt::transparent);
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(134, 183, 232));
    painter.setFont(QFont("Serif", 40, QFont::Bold));
    painter.drawText(logo.rect(), Qt::AlignCenter, "Brelandix");
    return logo;
}

QString u(const char* text) {
    return QString::fromUtf8(text);
}

}  // namespace

TfMain::TfMain(const QString& settingsPath)
    : editor_font_("Courier New", 12),
      settings_path_(settingsPath.isEmpty() ? SettingsFilePath(QCoreApplication::applicationFilePath()) : settingsPath),
      program_dir_(QCoreApplication::applicationDirPath()) {
    setObjectName("fMain");
    setWindowTitle(WindowTitle);
    editor_font_.setStyleHint(QFont::TypeWriter);
    MakeCentral();
    MakePopups();
    MakeMenus();
    MakeToolbar();
    MakeStatusBar();
    pages_ = new TDocumentPages(PageControl, editor_font_,
                                {PopupMenu, {Item("MFontUp"), Item("MFontDown")},
                                 [this](QsciScintilla* editor) { fHelp->ContextHelp(editor); },
                                 [this](QsciScintilla* editor, TColouringKind kind) { tools_->EditorMade(editor, kind); },
                                 [this](QsciScintilla* editor, const QPoint& at) { return tools_->PopupItems(editor, at, PopupMenu); }},
                               this);
    tools_ = new TAuthorTools(this, PageControl, pages_, settings_path_, program_dir_,
                              {[this] { MCompileClick(); },
                               [this](const QString& suffix) {
                                   return pages_->Count() == 0 || document_path_.isEmpty()
                                              ? QString()
                                              : BuildFileName(document_path_, suffix);
                               },
                               [this] { return ResolveProgram(settings_.Tester, program_dir_); }});
    tools_->AddMenuItems(Menu("MHerramientas"), Menu("MEjecutar"));
    connect(pages_, &TDocumentPages::changed, this, [this] { SetModified(true); });
    connect(pages_, &TDocumentPages::changed, tools_, &TAuthorTools::PagesChanged);
    connect(pages_, &TDocumentPages::cursorMoved, this, &TfMain::ShowPosition);
    build_ = new TBuildPipeline(this);
    WireBuild();
    open_external_ = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    fOptions = new TfOptions(program_dir_, this);
    fAbout = new TfAbout(this);
    fCodeGen = new TfCodeGen(this);
    fHelp = new TfHelp(nullptr);
    search_ = std::make_unique<TSearchReplace>(this);
    fReplaceAll = new TfReplaceAll(this);
    fPalette = new TfPalette(this);
    PageEdits = new TPageEdits(this);
    SetDocumentState(false);
    setWindowTitle(WindowTitle);
}

TfMain::~TfMain() {
    delete fHelp;
}

void TfMain::MakeCentral() {
    auto* central = new QWidget;
    Image = new QLabel(central);
    Image->setObjectName("Image");
    Image->setPixmap(draw_logo());
    Image->resize(Image->pixmap().size());
    Image->setAttribute(Qt::WA_TranslucentBackground);
    Panel = new QWidget;
    Panel->setObjectName("Panel");
    Panel->setFixedHeight(33);
    PageControl = new QTabWidget;
    PageControl->setObjectName("PageControl");
    PageControl->setUsesScrollButtons(true);  // Qt has no rows of tabs
    connect(PageControl, &QTabWidget::currentChanged, this, &TfMain::ShowPosition);
    CompileBox = new QListWidget;
    CompileBox->setObjectName("CompileBox");
    // Items of one size keep a long build quick; AppendLine gives each the fixed width the list
    // scrolls over, since a view of uniform items measures only one of them.
    CompileBox->setUniformItemSizes(true);
    CompileBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QFont list_font = editor_font_;
    list_font.setPointSize(9);  // fits the 16-pixel items
    CompileBox->setFont(list_font);
    CompileBox->setContextMenuPolicy(Qt::CustomContextMenu);
    CompileBox->hide();
    connect(CompileBox, &QListWidget::itemClicked, this, [this] { CompileBoxClick(); });
    // The author sizes the build list against the pages; it starts at about four lines.
    Splitter = new QSplitter(Qt::Vertical);
    Splitter->setObjectName("Splitter");
    Splitter->addWidget(PageControl);
    Splitter->addWidget(CompileBox);
    Splitter->setStretchFactor(0, 1);
    Splitter->setChildrenCollapsible(false);
    Splitter->setSizes({400, 80});
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel);
    layout->addWidget(Splitter, 1);
    setCentralWidget(central);
    Results = new QListWidget;
    Results->setObjectName("Results");
    connect(Results, &QListWidget::itemClicked, this, [this] { ResultsClick(); });
    ResultsDock = new QDockWidget(u("Resultados de la búsqueda"), this);
    ResultsDock->setObjectName("ResultsDock");
    ResultsDock->setWidget(Results);
    addDockWidget(Qt::BottomDockWidgetArea, ResultsDock);
    ResultsDock->hide();
}

void TfMain::MakeStatusBar() {
    auto* status = new QStatusBar;
    status->setObjectName("StatusBar");
    ModifiedLabel = new QLabel;
    ModifiedLabel->setObjectName("ModifiedLabel");
    PositionLabel = new QLabel;
    PositionLabel->setObjectName("PositionLabel");
    status->addWidget(ModifiedLabel);
    status->addWidget(PositionLabel);
    setStatusBar(status);
}

void TfMain::SetModified(bool modified) {
    modified_ = modified;
    ModifiedLabel->setText(modified ? "Modificado" : "");
}

void TfMain::ShowPosition() {
    QsciScintilla* editor = pages_ ? pages_->Active() : nullptr;
    if (!editor) {
        PositionLabel->clear();
        return;
    }
    int line = 0, column = 0;
    editor->getCursorPosition(&line, &column);
    PositionLabel->setText(u("%1, línea %2, columna %3")
                               .arg(QString(pages_->Caption(PageControl->currentIndex())).remove('&'))
                               .arg(line + 1)
                               .arg(column + 1));
}

bool TfMain::Busy() const {
    return build_->running();
}

void TfMain::MakeMenus() {
    const auto keep_avail = [this](QAction* action, TAvail avail) {
        if (avail == TAvail::Document) document_items_ << action;
        if (avail == TAvail::NoDocument) no_document_items_ << action;
    };
    for (const TMenuDef& def : main_menu()) {
        QMenu* menu = menuBar()->addMenu(u(def.caption));
        menu->setObjectName(def.name);
        menu->menuAction()->setObjectName(QString(def.name) + "Item");
        keep_avail(menu->menuAction(), def.avail);
        for (const TMenuRow& row : def.rows) {
            QAction* action;
            if (row.click == nullptr && row.name && QString(row.name) == "MRecentFiles") {
                MRecentFiles = menu->addMenu(u(row.caption));
                MRecentFiles->setObjectName("MRecentFilesMenu");
                action = MRecentFiles->menuAction();
            } else if (!row.click) {
                action = menu->addSeparator();
            } else {
                action = menu->addAction(u(row.caption));
                action->setShortcut(QKeySequence(row.shortcut));
                const auto click = row.click;
                const bool waits = row.waits;
                connect(action, &QAction::triggered, this, [this, click, waits] {
                    if (!(waits && Busy())) (this->*click)();
                });
            }
            if (row.name) action->setObjectName(row.name);
            keep_avail(action, row.avail);
        }
    }
}

void TfMain::MakePopups() {
    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName("PopupMenu");
    connect(PopupMenu, &QMenu::aboutToShow, this, &TfMain::PopupMenuPopup);
    for (const TMenuRow& row : editor_popup()) {
        if (!row.name) {
            PopupMenu->addSeparator();
            continue;
        }
        QAction* action = PopupMenu->addAction(u(row.caption));
        action->setObjectName(row.name);
        action->setShortcut(QKeySequence(row.shortcut));
        // The shortcuts act in the page editors; copy, cut and paste are the main menu's there.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        const auto click = row.click;
        connect(action, &QAction::triggered, this, [this, click] { (this->*click)(); });
    }
    Item("MInterrupt")->setCheckable(true);
    CompileBoxPop = new QMenu(this);
    CompileBoxPop->setObjectName("CompileBoxPop");
    QAction* hide = CompileBoxPop->addAction("&Ocultar");
    hide->setObjectName("PMHide");
    connect(hide, &QAction::triggered, this, &TfMain::PMHideClick);
    connect(CompileBox, &QListWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { CompileBoxPop->exec(CompileBox->viewport()->mapToGlobal(at)); });
}

void TfMain::MakeToolbar() {
    auto* layout = new QHBoxLayout(Panel);
    layout->setContentsMargins(2, 0, 7, 0);
    layout->setSpacing(1);
    for (const TButtonRow& row : toolbar) {
        auto* button = new QToolButton(Panel);
        button->setObjectName(row.name);
        button->setToolTip(row.hint);
        button->setAutoRaise(true);
        button->setFixedSize(33, 33);
        button->setIconSize({22, 22});
        button->setIcon(ThemeIcon(row.icon, style()->standardIcon(row.fallback)));
        QAction* item = Item(row.item);
        connect(button, &QToolButton::clicked, item, &QAction::trigger);
        if (QString(row.name) == "BHelpContents") layout->addStretch();
        layout->addWidget(button);
    }
}

QAction* TfMain::Item(const QString& name) const {
    return findChild<QAction*>(name);
}

QMenu* TfMain::Menu(const QString& name) const {
    return menuBar()->findChild<QMenu*>(name);
}

QToolButton* TfMain::Button(const QString& name) const {
    return Panel->findChild<QToolButton*>(name);
}

void TfMain::SetDocumentState(bool open) {
    for (QAction* action : document_items_) action->setEnabled(open);
    for (QAction* action : no_document_items_) action->setEnabled(!open);
    // A button is available when the item it triggers is.
    for (const TButtonRow& row : toolbar) Button(row.name)->setEnabled(Item(row.item)->isEnabled());
    PageControl->setVisible(open);
    Image->setVisible(!open);
    ShowPosition();
}

void TfMain::FormShow(const QStringList& arguments) {
    ReadSettings();
    open_dir_ = program_dir_;
    QStringList errors;
    pages_->ReadColourings(program_dir_, &errors);
    for (const QString& error : errors) ShowError(this, error);
    pages_->SetLanguage(fCodeGen->codeMemo(), TColouringKind::Code);  // the puzzle code is process text
    for (const QString& argument : arguments) {
        if (!QFileInfo(argument).isFile()) continue;
        if (OpenDocument(QFileInfo(argument).absoluteFilePath())) break;
    }
    CreateRecentFilesMenu();
    FormResize();
    fHelp->setHelpHome(settings_.Help);
    fHelp->GoToPage(QString());
}

void TfMain::FormResize() {
    const QWidget* area = centralWidget();
    Image->move(area->width() / 2 - Image->width() / 2, area->height() / 2 - Image->height() / 2);
}

void TfMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    FormResize();
}

// With no page open there is nothing left to save: saving then would write an empty file over
// the author's.
bool TfMain::ConfirmDiscard() {
    if (!modified_ || pages_->Count() == 0) return true;
    switch (AskSaveChanges(this, u(unsaved_prompt).arg(QFileInfo(document_path_).fileName()))) {
    case TSaveAnswer::Save: MSaveClick(); return !modified_;
    case TSaveAnswer::Discard: return true;
    case TSaveAnswer::Cancel: return false;
    }
    return false;
}

bool TfMain::FormCloseQuery() {
    if (Busy()) {
        ShowMessage(this, u("Espere a que termine la carga o la compilación en curso."));
        return false;
    }
    return ConfirmDiscard();
}

void TfMain::FormClose() {
    PageControl->hide();
    while (PageControl->count() > 0) delete PageControl->widget(PageControl->count() - 1);
    fHelp->close();
}

void TfMain::closeEvent(QCloseEvent* event) {
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

TFileDialogRequest TfMain::SourceDialog(bool save, const QString& title) const {
    TFileDialogRequest request;
    request.save = save;
    request.title = title;
    // Both kinds of source are listed first, so that a new adventure is found where it was saved.
    request.filter = save ? u("Aventuras Brelandix (*.BXS, *.SCE)|*.BXS;*.SCE|Archivos Brelandix|*.BXS|Archivos SCE (*.SCE)|*.SCE|"
                              "Todos los archivos (*.*)|*")
                          : u("Aventuras Brelandix (*.BXS, *.SCE)|*.bxs;*.sce|Archivos Brelandix (*.BXS)|*.bxs|Archivos SCE "
                              "(*.SCE)|*.sce|Todos los archivos (*.*)|*");
    // NAME.sce is also what the preprocessor writes: a new source is best a .bxs.
    request.defaultSuffix = "bxs";
    // A new name is asked for beside the document (or where the editor was started), not in the
    // program's directory, which an installed editor cannot write.
    const QString document_dir = document_path_.isEmpty() ? QDir::currentPath() : QFileInfo(document_path_).absolutePath();
    request.directory = save ? document_dir : open_dir_;
    request.fileName = save ? QString() : document_path_;
    return request;
}

bool TfMain::OpenDocument(const QString& path) {
    document_path_ = path;
    return LoadFile(path);
}

void TfMain::MOpenClick() {
    if (!ConfirmDiscard()) return;
    const QString chosen = ChooseFile(this, SourceDialog(false, u("Abrir")));
    if (chosen.isEmpty()) return;
    OpenDocument(chosen);
}

void TfMain::MSaveClick() {
    if (SaveFile(document_path_)) SetModified(false);
}

void TfMain::MSaveAsClick() {
    const QString old_path = document_path_;
    const QString chosen = ChooseFile(this, SourceDialog(true, u("Guardar como")));
    if (chosen.isEmpty() || !SaveFile(chosen)) return;
    SetModified(false);
    document_path_ = chosen;
    SetTitle(chosen);
    ActualizeRecentFiles(chosen, old_path);
}

void TfMain::MCloseClick() {
    if (ConfirmDiscard()) CloseFileEdited();
}

void TfMain::MReloadClick() {
    if (!ConfirmDiscard()) return;
    CloseFileEdited();
    LoadFile(document_path_);
}

void TfMain::MQuitClick() {
    close();
}

void TfMain::MPreferencesClick() {
    if (fOptions->exec() != QDialog::Accepted) return;
    TSettings chosen = settings_;
    fOptions->TakeFields(chosen);
    ApplySettings(chosen);
}

void TfMain::ApplySettings(const TSettings& settings) {
    settings_ = settings;
    fOptions->SetFields(settings_);
    WriteSettings();
    fHelp->setHelpHome(settings_.Help);
    CreateRecentFilesMenu();
}

QsciPrinter* TfMain::Printer() {
    if (!printer_) printer_ = std::make_unique<QsciPrinter>();
    return printer_.get();
}

void TfMain::MPrinterSetupClick() {
    QPrintDialog dialog(Printer(), this);
    dialog.setWindowTitle("Configurar impresora");
    dialog.exec();
}

void TfMain::MprintClick() {
    QsciScintilla* editor = pages_->Active();
    if (!editor) return;
    QsciPrinter* printer = Printer();
    printer->setDocName(AppTitle);
    printer->setWrapMode(QsciScintilla::WrapWord);
    // The whole page is printed, whatever range the printer set-up dialog left behind.
    printer->setPrintRange(QPrinter::AllPages);
    printer->setFromTo(0, 0);
    const long mode = editor->SendScintilla(QsciScintilla::SCI_GETPRINTCOLOURMODE);
    editor->SendScintilla(QsciScintilla::SCI_SETPRINTCOLOURMODE, QsciScintilla::SC_PRINT_BLACKONWHITE);
    const bool printed = printer->printRange(editor) >= 0;
    editor->SendScintilla(QsciScintilla::SCI_SETPRINTCOLOURMODE, mode);
    if (!printed) ShowError(this, u("No se pudo imprimir: compruebe la impresora en Configurar impresora."));
}

void TfMain::MCopyClick() {
    if (QsciScintilla* editor = pages_->Active()) editor->copy();
}

void TfMain::MCutClick() {
    if (QsciScintilla* editor = pages_->Active()) editor->cut();
}

void TfMain::MPasteClick() {
    if (QsciScintilla* editor = pages_->Active()) editor->paste();
}

void TfMain::MUndoClick() {
    if (QsciScintilla* editor = pages_->Active()) editor->undo();
}

void TfMain::MRedoClick() {
    if (QsciScintilla* editor = pages_->Active()) editor->redo();
}

// The command runs once the palette has closed, so that its own dialogs open over the window.
void TfMain::MPaletteClick() {
    fPalette->Prepare(menuBar());
    if (fPalette->exec() != QDialog::Accepted) return;
    if (QAction* chosen = fPalette->Chosen()) chosen->trigger();
}

void TfMain::MBackClick() {
    pages_->GoBack();
}

void TfMain::MForwardClick() {
    pages_->GoForward();
}

void TfMain::MSearchClick() {
    search_->MSearchClick(pages_->Active());
}

void TfMain::MSearchNextClick() {
    search_->MSearchNextClick(pages_->Active());
}

void TfMain::MReplaceClick() {
    search_->MReplaceClick(pages_->Active());
}

void TfMain::MCodeGenClick() {
    fCodeGen->exec();
}

void TfMain::MImportCodegenClick() {
    if (QsciScintilla* editor = pages_->Active()) fCodeGen->MImportCodegenClick(editor);
}

void TfMain::MHelpContentsClick() {
    fHelp->MHelpContentsClick();
}

void TfMain::MAboutClick() {
    fAbout->exec();
}

void TfMain::PMHideClick() {
    CompileBox->hide();
}

void TfMain::PopupMenuPopup() {
    const QString caption = pages_->Caption(PageControl->currentIndex());
    const bool process = caption.left(2) == "P&";
    Item("MInterrupt")->setVisible(process);
    Item("MInterrupt")->setChecked(caption.contains(IntMark));
    Item("MImportCodegen")->setVisible(import_codegen_visible(caption));
}

void TfMain::ReadSettings() {
    settings_ = ReadSettingsFile(settings_path_, program_dir_);
    build_->setWrittenSources(ReadWrittenSources(settings_path_));
    fOptions->SetFields(settings_);
}

// The fields of the options dialog are not read here: what was typed there and cancelled stays
// out of the file.
void TfMain::WriteSettings() {
    if (!WriteSettingsFile(settings_path_, settings_, editor_font_))
        ShowError(this, u("No se pudo guardar la configuración en %1.").arg(settings_path_));
}

// A renamed document takes its old entry's place; one the list did not have is added (a new
// adventure, a copy saved under a new name), so that the author finds it again.
void TfMain::ActualizeRecentFiles(const QString& path, const QString& oldPath) {
    const bool listed = std::find(settings_.RecentFiles.begin(), settings_.RecentFiles.end(), oldPath) != settings_.RecentFiles.end();
    if (!oldPath.isEmpty() && listed)
        RenameRecentFile(settings_.RecentFiles, oldPath, path);
    else if (!AddRecentFile(settings_.RecentFiles, path))
        return;
    WriteSettings();
    CreateRecentFilesMenu();
}

void TfMain::CreateRecentFilesMenu() {
    MRecentFiles->clear();
    for (const QString& path : settings_.RecentFiles) {
        if (path.isEmpty()) continue;
        // The path travels as data: an "&" in it stays part of the name.
        QAction* entry = MRecentFiles->addAction(QString(path).replace("&", "&&"));
        connect(entry, &QAction::triggered, this, [this, path] {
            if (!Busy()) RecentFileClick(path);
        });
    }
    const bool shown = !settings_.RecentFiles[0].isEmpty();
    MRecentFiles->menuAction()->setVisible(shown);
    Item("N5")->setVisible(shown);
}

void TfMain::RecentFileClick(const QString& path) {
    const QFileInfo file(path);
    if (!file.isFile()) {
        if (!AskYesNo(this, AppTitle, u("El fichero %1 ya no existe.\r\n¿Desea quitarlo de Archivos recientes?").arg(path)))
            return;
        RemoveRecentFile(settings_.RecentFiles, path);
        WriteSettings();
        CreateRecentFilesMenu();
        return;
    }
    OpenDocument(path);
}
