// The main window: the pages of the open document, the build list, the menus and toolbar, the
// settings, and the build and run of the game.
#pragma once

#include <QMainWindow>

#include <memory>

#include "UColouring.h"
#include "UInifile.h"
#include "UPrompts.h"
#include "USearch.h"

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QsciPrinter;
class QsciScintilla;
class QTabWidget;
class QToolButton;
class TfAbout;
class TfCodeGen;
class TfHelp;
class TfOptions;

class TfMain : public QMainWindow {
    Q_OBJECT
public:
    // settingsPath empty: the settings file beside the program (or in the user's configuration).
    explicit TfMain(const QString& settingsPath = QString());
    ~TfMain() override;

    // Start-up: settings, colourings, the first argument that names a file, recent files, help.
    void FormShow(const QStringList& arguments);

    // Document pages
    bool LoadFile(const QString& path);
    bool SaveFile(const QString& path);
    void CloseFileEdited();
    int PageCount() const;
    QString PageCaption(int page) const;
    QsciScintilla* PageEditor(int page) const;
    QsciScintilla* ActiveEditor() const;  // target of clipboard, undo, print, search and navigation

    // Commands of the menus, toolbar and popup menus
    void MNewClick();
    void MOpenClick();
    void MSaveClick();
    void MSaveAsClick();
    void MCloseClick();
    void MReloadClick();
    void MNewProcClick();
    void MPrinterSetupClick();
    void MprintClick();
    void MQuitClick();
    void MPreferencesClick();
    void MCopyClick();
    void MCutClick();
    void MPasteClick();
    void MUndoClick();
    void MRedoClick();
    void MSearchClick();
    void MSearchNextClick();
    void MReplaceClick();
    void MCompileClick();
    void MCompileAndRunClick();
    void MCodeGenClick();
    void MHelpContentsClick();
    void MAboutClick();
    void MImportCodegenClick();
    void MInterruptClick();
    void MFontUpClick();
    void MFontDownClick();
    void PMHideClick();
    void PopupMenuPopup();

    // Build and run
    bool Compile();
    // readable, when given, is false when the line names a number that cannot be read.
    bool CheckError(const QString& line, bool preprocessorMode, bool* readable = nullptr);
    // False when the number the line names cannot be read as an integer (reported in a box).
    bool GotoLine(const QString& line, bool preprocessorMode);
    void CompileBoxClick();

    // Settings and recent files
    void ReadSettings();
    void WriteSettings();
    void ActualizeRecentFiles(const QString& path, const QString& oldPath);
    void CreateRecentFilesMenu();
    void RecentFileClick(const QString& path);

    // A menu or popup item by its name (MOpen, PMCopy, MInterrupt, ...).
    QAction* Item(const QString& name) const;
    QToolButton* Button(const QString& name) const;
    QsciPrinter* Printer();
    int PageFontSize(int page) const;  // points

    QString DocumentPath;
    bool Modified = false;
    TSettings Settings;
    QString GameFile;
    QFont EditorFont;

    QWidget* Panel;
    QTabWidget* PageControl;
    QListWidget* CompileBox;
    QLabel* Image;
    QMenu* PopupMenu;
    QMenu* CompileBoxPop;
    QMenu* MRecentFiles;
    TfOptions* fOptions;
    TfAbout* fAbout;
    TfCodeGen* fCodeGen;
    TfHelp* fHelp;  // a window of its own

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // window parts (UMain.cpp)
    void make_menus();
    void make_toolbar();
    void make_popups();
    void make_central();
    void SetDocumentState(bool open);
    void FormResize();
    bool ConfirmDiscard();
    bool FormCloseQuery();
    void FormClose();
    TFileDialogRequest source_dialog(bool save, const QString& title) const;

    // pages (UMainPages.cpp)
    QsciScintilla* make_page_editor(TColouringKind kind, bool loaded);
    void add_page(const QString& caption, TColouringKind kind, const QString& text, bool loaded);
    void SetLanguage(QsciScintilla* editor, TColouringKind kind);
    void HelpResponse(QsciScintilla* editor, int key);
    void SynMemoClick(QsciScintilla* editor);
    void SetTitle(const QString& path);
    bool move_interrupt_mark_to(int page);
    void redefine_colourings();

    // build (UMainBuild.cpp)
    bool preprocessor_stage(const QString& tempFile);
    bool compiler_stage(const QString& source, const QString& tempFile);
    bool assembler_stage();
    bool packer_stage();
    void clean_up();
    void run_game();
    bool run_stage(const QString& programSetting, const QString& missing, const QStringList& arguments,
                   bool capture, const QString& workingDir, bool* failed = nullptr);
    QString resolved(const QString& setting) const;
    void AppendLine(const QString& line);
    void SelectLine(int index);

    QString settings_path_;
    QString program_dir_;
    QString compiled_path_;  // the path the compiler was given, to read its diagnostics
    std::array<TColouring, 3> colourings_;
    std::unique_ptr<TSearchReplace> search_;
    std::unique_ptr<QsciPrinter> printer_;
    QString open_dir_;
    bool busy_ = false;  // loading or building: commands that change the document wait
};
