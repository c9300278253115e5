#include "TIndexDock.h"

#include <QHeaderView>
#include <QSet>
#include <QTreeWidget>

namespace {

constexpr int place_role = Qt::UserRole;

const char* const group_captions[] = {"Localidades", "Objetos", "Mensajes de usuario", "Mensajes del sistema",
                                      "Procesos"};
const char* const flags_caption = "Flags";

QTreeWidgetItem* leaf(QTreeWidgetItem* parent, const QString& text, TPlace place) {
    auto* item = new QTreeWidgetItem(parent, {text});
    item->setData(0, place_role, QVariant::fromValue(QPoint(place.page, place.line)));
    return item;
}

}  // namespace

TIndexDock::TIndexDock(TPagesSource pages, const TCondactCatalog& catalog, QWidget* parent)
    : QDockWidget(QString::fromUtf8("Índice"), parent), pages_(std::move(pages)), catalog_(catalog),
      tree_(new QTreeWidget(this)) {
    setObjectName("IndexDock");
    tree_->setObjectName("IndexTree");
    tree_->setHeaderHidden(true);
    setWidget(tree_);
    timer_.setSingleShot(true);
    timer_.setInterval(DelayMs);
    connect(&timer_, &QTimer::timeout, this, &TIndexDock::Reindex);
    connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { ItemActivated(item); });
    connect(this, &QDockWidget::visibilityChanged, this, [this](bool shown) {
        if (shown && stale_) Reindex();
    });
    connect(tree_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) { ItemActivated(item); });
}

void TIndexDock::Schedule() {
    stale_ = true;
    if (isVisible()) timer_.start();
}

void TIndexDock::Reindex() {
    timer_.stop();
    stale_ = false;
    index_ = BuildIndex(pages_(), catalog_, &cache_);
    fill_tree();
}

const TSourceIndex& TIndexDock::Current() {
    if (stale_) Reindex();
    return index_;
}

// The groups the author had open stay open.
void TIndexDock::fill_tree() {
    QSet<QString> open;
    for (int i = 0; i < tree_->topLevelItemCount(); ++i)
        if (tree_->topLevelItem(i)->isExpanded()) open.insert(tree_->topLevelItem(i)->text(0).section(' ', 0, 0));
    tree_->setUpdatesEnabled(false);
    tree_->clear();
    auto group = [&](const QString& caption, int size) {
        auto* item = new QTreeWidgetItem(tree_, {QStringLiteral("%1 (%2)").arg(caption).arg(size)});
        item->setExpanded(open.contains(caption.section(' ', 0, 0)));
        return item;
    };
    for (int g = 0; g < int(TIndexGroup::Count); ++g) {
        QTreeWidgetItem* parent = group(QString::fromUtf8(group_captions[g]), index_.groups[g].size());
        for (const TIndexEntry& entry : index_.groups[g])
            leaf(parent, QStringLiteral("%1  %2").arg(entry.number).arg(entry.label), entry.place);
    }
    QTreeWidgetItem* flags = group(QString::fromUtf8(flags_caption), index_.flags.size());
    for (auto it = index_.flags.cbegin(); it != index_.flags.cend(); ++it) {
        auto* flag = new QTreeWidgetItem(flags, {QStringLiteral("%1  (%2)").arg(it.key()).arg(it->size())});
        for (const TFlagUse& use : *it)
            leaf(flag, QString::fromUtf8("P%1, línea %2: %3").arg(use.process).arg(use.place.line + 1).arg(use.text), use.place);
    }
    tree_->setUpdatesEnabled(true);
}

void TIndexDock::ItemActivated(QTreeWidgetItem* item) {
    const QVariant place = item->data(0, place_role);
    if (!place.isValid()) return;
    const QPoint at = place.toPoint();
    emit Go(TPlace{at.x(), at.y()});
}
