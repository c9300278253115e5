// The main window: menus, toolbar and status bar wired to the pages of the open document
// (TDocumentPages), the build (TBuildPipeline) and the build list; the settings and recent files.
// Other docks are added to it with addDockWidget, other commands as rows of its menu table.
#pragma once

#include <QMainWindow>

#include <functional>
#include <memory>

#include "UBuildPipeline.h"
#include "UColouring.h"
#include "UDocumentPages.h"
#include "UFiles.h"
#include "UInifile.h"
#include "UPrompts.h"
#include "TextEdits.h"
#include "USearch.h"

class QAction;
class QDockWidget;
class QSplitter;
class QUrl;
class QLabel;
class QListWidget;
class QMenu;
class QsciPrinter;
class QsciScintilla;
class QTabWidget;
class QToolButton;
class TAuthorTools;
class TfAbout;
class TfCodeGen;
class TfHelp;
class TfOptions;
class TfReplaceAll;
class TfPalette;
class TPageEdits;

class TfMain : public QMainWindow {
    Q_OBJECT
public:
    // settingsPath empty: the settings file beside the program (or in the user's configuration).
    explicit TfMain(const QString& settingsPath = QString());
    ~TfMain() override;

    // Start-up: settings, colourings, the first argument that names a file, recent files, help.
    void FormShow(const QStringList& arguments);

    // The document: the file it is saved to, and whether it has changes not saved yet.
    const QString& DocumentPath() const { return document_path_; }
    bool IsModified() const { return modified_; }
    // Makes path the document's file and loads it; the path stays even when loading fails.
    bool OpenDocument(const QString& path);
    bool LoadFile(const QString& path);
    bool SaveFile(const QString& path);
    void CloseFileEdited();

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
    void MSearchAllClick();
    void MReplaceAllClick();
    void MRenameClick();
    void MBackClick();
    void MForwardClick();
    void MPaletteClick();
    void MGotoLineClick();
    void MCompileClick();
    void MCompileAndRunClick();
    void MTestWalkthroughClick();
    void MNewWalkthroughClick();
    void MPublishWebClick();
    void MCodeGenClick();
    void MHelpContentsClick();
    void MAboutClick();
    void MImportCodegenClick();
    void MInterruptClick();
    void MFontUpClick();
    void MFontDownClick();
    void PMHideClick();
    void PopupMenuPopup();
    void CompileBoxClick();
    void ResultsClick();

    // From a diagnostic to the line it names. readable, when given, is false when the line names
    // a number that cannot be read (reported in a box).
    bool CheckError(const QString& line, bool preprocessorMode, bool* readable = nullptr);

    // A menu or popup item by its name (MOpen, PMCopy, MInterrupt, ...).
    QAction* Item(const QString& name) const;
    QToolButton* Button(const QString& name) const;
    QMenu* Menu(const QString& name) const;  // MArchivo, MEdicion, MEjecutar, ...: where new items go
    QsciPrinter* Printer();

    // Tests fake a full disk, and see what the desktop is asked to show.
    void SetFileCalls(const file_system_calls* calls) { file_calls_ = calls; }
    void SetOpenExternal(std::function<bool(const QUrl&)> open) { open_external_ = std::move(open); }

    const QFont& EditorFont() const { return editor_font_; }

    // The settings: read at start-up, changed by the options dialog and the recent files.
    const TSettings& Settings() const { return settings_; }
    // Takes new settings as the options dialog's OK does: its fields, the settings file, the help
    // home and the recent files all follow.
    void ApplySettings(const TSettings& settings);

    // The parts the author tools, the docks and the tests work with.
    TDocumentPages* Pages() const { return pages_; }
    TAuthorTools* Tools() const { return tools_; }  // completion, spelling, index, map, "Jugar aquí"
    TBuildPipeline* Build() const { return build_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // window parts (UMain.cpp)
    void MakeMenus();
    void MakeToolbar();
    void MakePopups();
    void MakeCentral();
    void MakeStatusBar();
    void SetDocumentState(bool open);
    void SetModified(bool modified);
    void ShowPosition();
    void FormResize();
    bool ConfirmDiscard();
    bool FormCloseQuery();
    void FormClose();
    TFileDialogRequest SourceDialog(bool save, const QString& title) const;
    bool Busy() const;

    // settings and recent files
    void ReadSettings();
    void WriteSettings();
    void ActualizeRecentFiles(const QString& path, const QString& oldPath);
    void CreateRecentFilesMenu();
    void RecentFileClick(const QString& path);

    // What an item of the results holds: a page and its line (a match), or a file (a failing step).
    enum TResultRole { ResultPageRole = Qt::UserRole, ResultLineRole, ResultFileRole };

    // pages (UMainPages.cpp)
    void SetTitle(const QString& path);
    bool OfferConversion(const QString& path, const QByteArray& bytes, QString* source);
    QByteArray Encoded(const QString& path);
    void ShowResults(const QString& text);
    void ClearPanels();
    QStringList PageTexts() const;
    QStringList PageCaptions() const;
    // Shows the changes and makes the ticked ones; false when the author cancelled.
    bool EditPages(const QString& title, const TReplaceQuery& query, const TEditFinder& finder = {},
                   const TEditRefusal& refusal = {});

    // build (UMainBuild.cpp)
    enum class TAfterBuild { Nothing, Run, WriteWalkthrough, ShowWebFolder };
    void Compile(TBuildGoal goal, TAfterBuild after);
    void WireBuild();
    void BuildStarted();
    void BuildFinished();
    void KeepWrittenSources();
    void RunGame();
    void WriteWalkthrough();
    void ListWalkthroughFailures();
    void AppendLine(const QString& line);
    void SelectLine(int index);
    bool GotoLine(const QString& line, bool preprocessorMode);
    void MarkDiagnostic(const QString& line);
    void MarkFinding(const QString& line, int sourceLine, bool error);
    void ClearDiagnostics();

    // The window parts; each carries its name as object name, by which tests find it.
    QWidget* Panel;
    QSplitter* Splitter;  // the pages over the build list
    QTabWidget* PageControl;
    QListWidget* CompileBox;
    QDockWidget* ResultsDock;  // "Buscar en todas las páginas", the failing steps of a walkthrough
    QListWidget* Results;
    QLabel* ModifiedLabel;
    QLabel* PositionLabel;
    QMenu* PopupMenu;
    QMenu* CompileBoxPop;
    QMenu* MRecentFiles;
    TfOptions* fOptions;
    TfCodeGen* fCodeGen;
    TfHelp* fHelp;  // a window of its own
    TfReplaceAll* fReplaceAll;  // "Reemplazar en todas las páginas" and the renames
    TfPalette* fPalette;        // every menu command by name

    QList<QAction*> document_items_, no_document_items_;  // menu items enabled only with / without a document
    QLabel* Image;  // the logo, while no document is open
    TfAbout* fAbout;
    TPageEdits* PageEdits;
    QFont editor_font_;
    TSettings settings_;
    TDocumentPages* pages_ = nullptr;
    TAuthorTools* tools_;
    TBuildPipeline* build_;
    QString document_path_;
    bool modified_ = false;
    const file_system_calls* file_calls_ = &real_file_system_calls();
    std::function<bool(const QUrl&)> open_external_;  // a file or folder for the desktop to show
    QString settings_path_;
    QString program_dir_;
    std::unique_ptr<TSearchReplace> search_;
    std::unique_ptr<QsciPrinter> printer_;
    QString open_dir_;
    TAfterBuild after_build_ = TAfterBuild::Nothing;
    QString search_text_, replace_text_;
    bool whole_word_ = false, match_case_ = false;
};
