// The dock "Índice": what the game defines, by group, and the lines that use each flag. It
// follows the pages: an edit asks for a new index, made once the typing pauses.
#pragma once

#include <QDockWidget>
#include <QTimer>

#include <functional>

#include "SourceIndex.h"

class QTreeWidget;
class QTreeWidgetItem;
class TCondactCatalog;

class TIndexDock : public QDockWidget {
    Q_OBJECT
public:
    using TPagesSource = std::function<QVector<TSourcePage>()>;
    TIndexDock(TPagesSource pages, const TCondactCatalog& catalog, QWidget* parent = nullptr);

    // The index is out of date: made again once no edit came for a moment while the dock is
    // shown, or when it is next asked for.
    void Schedule();
    void Reindex();
    const TSourceIndex& Index() const { return index_; }
    const TSourceIndex& Current();  // up to date
    QTreeWidget* Tree() const { return tree_; }
    static constexpr int DelayMs = 400;

signals:
    void Go(TPlace place);

private:
    void fill_tree();
    void ItemActivated(QTreeWidgetItem* item);

    TPagesSource pages_;
    const TCondactCatalog& catalog_;
    TSourceIndex index_;
    TIndexCache cache_;  // each page's part, so that an edit reads one page again
    QTreeWidget* tree_;
    QTimer timer_;
    bool stale_ = true;
};
