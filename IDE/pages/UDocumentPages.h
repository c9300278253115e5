// The pages of the open document as editors in the tab control: made from a source, joined back,
// their colourings, the interrupt mark, new process pages, the font size, and the way from a line
// of the joined file to its page.
#pragma once

#include <QFont>
#include <QObject>
#include <QVector>

#include <array>
#include <functional>
#include <optional>

#include "UColouring.h"
#include "UPages.h"

class QAction;
class QMenu;
class QTabWidget;
class QsciScintilla;

// What the pages borrow from the window: the popup menu of an editor, the actions that act in
// every page (font size), and F1.
struct TPageHooks {
    QMenu* popup = nullptr;
    QList<QAction*> pageActions;
    std::function<void(QsciScintilla*)> contextHelp;
    // The author's aids: told of every new editor, and adding items to its popup menu for a
    // point (deleted when the menu closes).
    std::function<void(QsciScintilla*, TColouringKind)> editorMade;
    std::function<QList<QAction*>(QsciScintilla*, const QPoint&)> popupItems;
};

class TDocumentPages : public QObject {
    Q_OBJECT
public:
    TDocumentPages(QTabWidget* tabs, const QFont& font, TPageHooks hooks, QObject* parent);

    int Count() const;
    QString Caption(int page) const;
    QsciScintilla* Editor(int page) const;
    QsciScintilla* Active() const;  // target of clipboard, undo, print, search and navigation
    int FontSize(int page) const;   // points

    // The files in the working directory come first, then the ones beside the program; an
    // unreadable file is reported in errors and left out.
    void ReadColourings(const QString& programDir, QStringList* errors);
    void SetLanguage(QsciScintilla* editor, TColouringKind kind);

    // Replaces the pages by those of a source.
    void SetSource(const QString& source);
    QString Joined() const;
    void Clear();

    // False, with the reason, when the last page is not a numbered process.
    bool AddProcess(QString* reason);
    // Whether the active page holds the mark afterwards; ask says yes to moving another page's.
    bool ToggleInterrupt(const std::function<bool()>& ask);
    void Zoom(int steps);  // one step larger (1) or smaller (-1)

    // A line of the joined file: its page made active with the caret there. False when the line
    // lies beyond the document; line 0 is the top of the first page.
    bool ShowSourceLine(long long line, const QColor& mark);
    // Where the caret was before a jump (to a line, a definition, a search result), to go back
    // to and forward again; false when there is nowhere to go.
    void RememberPlace();
    bool GoBack();
    bool GoForward();

    // The line of the joined file where a page line lies (both 1-based).
    long long SourceLineOf(int page, int line) const;

signals:
    void changed();
    void cursorMoved();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QsciScintilla* make_editor(TColouringKind kind, bool loaded);
    void add_page(const QString& caption, TColouringKind kind, const QString& text, bool loaded);
    bool move_interrupt_mark_to(int page, const std::function<bool()>& ask);

    struct TCaret {
        int page, line, column;
    };
    TCaret caret() const;
    void go_to(const TCaret& place);
    bool step(QVector<TCaret>& from, QVector<TCaret>& to);

    QTabWidget* tabs_;
    QVector<TCaret> back_, forward_;
    QFont font_;
    TPageHooks hooks_;
    std::array<TColouring, 3> colourings_;
};
