// Underlines the misspelt words of a page editor (a squiggle indicator) on the lines in view,
// again after each edit or scroll, and offers the suggestions of the word under the mouse.
#pragma once

#include <QList>
#include <QObject>
#include <QTimer>

#include <functional>

class QAction;
class QMenu;
class QsciScintilla;
class TSpeller;

class TSpellUnderliner : public QObject {
    Q_OBJECT
public:
    static constexpr int Indicator = 12;
    static constexpr int DelayMs = 250;
    // kind: the page's section kind, asked each time (a page can change its caption).
    TSpellUnderliner(QsciScintilla* editor, TSpeller& speller, std::function<QString()> kind);

    void Schedule();
    void Underline();  // the lines in view, now
    void UnderlineLines(int first, int last);
    // Puts the suggestions for the misspelt word at a position of the editor, and
    // "Añadir al diccionario", at the top of menu; none when the word there is spelt right. The
    // caller deletes them once the menu has closed.
    QList<QAction*> AddMenuItems(QMenu* menu, int position);

signals:
    // The author's word list changed: every page should look again.
    void WordAdded();
    void Failed(const QString& message);

private:
    QsciScintilla* editor_;
    TSpeller& speller_;
    std::function<QString()> kind_;
    QTimer timer_;
};
