// The author's aids around the pages, wired into the main window in one place: completion and
// spelling in each page editor, the index dock and "Ir a la definición", the map dock, and
// the dock "Jugar aquí" that plays each new build.
#pragma once

#include <QObject>
#include <QPoint>
#include <QTimer>

#include <functional>
#include <memory>

#include "SourceIndex.h"
#include "UColouring.h"

class QAction;
class QDockWidget;
class QMainWindow;
class QMenu;
class QTabWidget;
class QsciScintilla;
class TDocumentPages;
class TIndexDock;
class TMapWindow;
class TPlayDock;
class TPlayTreeDock;
class TSpeller;

class TAuthorTools : public QObject {
    Q_OBJECT
public:
    // What the tools ask of the window, which owns the document and its build.
    struct THooks {
        std::function<void()> BuildForPlay;                      // builds the document
        std::function<QString(const QString& suffix)> BuildFile;  // its build file with a suffix
        std::function<QString()> Tester;  // brxtest, which replays the árbol de partidas after each build
    };
    TAuthorTools(QMainWindow* window, QTabWidget* tabs, TDocumentPages* pages, const QString& settingsPath,
                 const QString& programDir, THooks hooks);
    ~TAuthorTools() override;

    // "Índice", "Mapa", "Árbol de partidas" and "Revisar ortografía" go to the tools menu, "Jugar
    // aquí" to the run menu.
    void AddMenuItems(QMenu* tools, QMenu* run);
    // Every page editor, when it is made.
    void EditorMade(QsciScintilla* editor, TColouringKind kind);
    // The spelling items for the popup menu at a point of an editor; deleted once it closes.
    QList<QAction*> PopupItems(QsciScintilla* editor, const QPoint& at, QMenu* popup);
    void DocumentLoaded();
    void DocumentClosed();
    void PagesChanged();
    // A successful build: the game in "Jugar aquí" starts again.
    void BuildFinished(const QString& gameFile);

    // The definition named by the number at a position of an editor (F12, Ctrl+click).
    bool GoToDefinition(QsciScintilla* editor, int position);
    void GoTo(TPlace place);
    void ShowMap();
    void PlayHere();
    QVector<TSourcePage> SourcePages() const;

    TIndexDock* IndexDock() const { return index_dock_; }
    TMapWindow* MapWindow() const { return map_window_; }
    QDockWidget* MapDock() const { return map_dock_; }  // the map, docked beside the pages
    TPlayDock* PlayDock() const { return play_dock_; }  // none when built without Qt WebEngine
    TPlayTreeDock* TreeDock() const { return tree_dock_; }  // the games played in "Jugar aquí"
    QAction* SpellingAction() const { return spelling_action_; }

private:
    int page_of(const QsciScintilla* editor) const;
    QString kind_of(const QsciScintilla* editor) const;
    void attach_jump(QsciScintilla* editor);
    void underline_all();
    void read_vocabulary();
    void make_play_dock(const QString& programDir);
    void play(bool asked);
    void stop_play();
    bool eventFilter(QObject* watched, QEvent* event) override;

    QMainWindow* window_;
    QTabWidget* tabs_;
    TDocumentPages* pages_;
    THooks hooks_;
    TIndexDock* index_dock_;
    TMapWindow* map_window_;
    QDockWidget* map_dock_;
    TPlayDock* play_dock_ = nullptr;
    TPlayTreeDock* tree_dock_;
    QAction* spelling_action_;
    std::unique_ptr<TSpeller> speller_;
    QString last_game_;
    QStringList play_to_;  // the commands of a node of the tree, typed once its game plays
    QTimer map_timer_;
    QTimer vocabulary_timer_;
};
