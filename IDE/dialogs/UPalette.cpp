#include "UPalette.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

constexpr int action_role = Qt::UserRole;

QString plain(const QString& caption) {
    return QString(caption).replace("&&", "\x01").remove('&').replace('\x01', '&');
}

}  // namespace

QString PaletteKey(const QString& text) {
    QString key;
    for (QChar c : plain(text).normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing) key += c.toLower();
    return key;
}

TfPalette::TfPalette(QWidget* parent) : QDialog(parent) {
    setObjectName("fPalette");
    setWindowTitle(QString::fromUtf8("Paleta de órdenes"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    edFilter = new QLineEdit;
    edFilter->setObjectName("edFilter");
    edFilter->setPlaceholderText(QString::fromUtf8("Escriba parte del nombre de una orden"));
    edFilter->installEventFilter(this);
    lvCommands = new QListWidget;
    lvCommands->setObjectName("lvCommands");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(edFilter);
    layout->addWidget(lvCommands);
    resize(520, 360);
    connect(edFilter, &QLineEdit::textChanged, this, &TfPalette::filter);
    connect(edFilter, &QLineEdit::returnPressed, this, [this] {
        if (Chosen()) accept();
    });
    connect(lvCommands, &QListWidget::itemActivated, this, [this] {
        if (Chosen()) accept();
    });
}

void TfPalette::Prepare(const QMenuBar* bar) {
    commands_.clear();
    std::function<void(const QMenu*, const QString&)> walk = [&](const QMenu* menu, const QString& path) {
        for (QAction* a : menu->actions()) {
            if (a->isSeparator() || a->objectName().isEmpty()) continue;
            const QString shown = path + QString::fromUtf8(" › ") + plain(a->text());
            if (a->menu()) {
                walk(a->menu(), shown);
                continue;
            }
            commands_.push_back({a, shown, PaletteKey(shown)});
        }
    };
    for (QAction* top : bar->actions())
        if (top->menu()) walk(top->menu(), plain(top->text()));
    edFilter->clear();
    filter();
    edFilter->setFocus();
}

// Every word typed must be in the command's name and menu; the enabled commands come first.
void TfPalette::filter() {
    const QStringList words = PaletteKey(edFilter->text()).split(' ', Qt::SkipEmptyParts);
    lvCommands->clear();
    for (const bool enabled : {true, false})
        for (const TCommand& c : commands_) {
            if (c.action->isEnabled() != enabled) continue;
            if (!std::all_of(words.begin(), words.end(), [&](const QString& w) { return c.key.contains(w); })) continue;
            const QString shortcut = c.action->shortcut().toString(QKeySequence::NativeText);
            auto* item = new QListWidgetItem(shortcut.isEmpty() ? c.shown : c.shown + "    " + shortcut, lvCommands);
            item->setData(action_role, QVariant::fromValue(static_cast<QObject*>(c.action)));
            if (!enabled) item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
        }
    lvCommands->setCurrentRow(0);
}

QAction* TfPalette::Chosen() const {
    const QListWidgetItem* item = lvCommands->currentItem();
    if (!item || !(item->flags() & Qt::ItemIsEnabled)) return nullptr;
    return qobject_cast<QAction*>(item->data(action_role).value<QObject*>());
}

// Up and down move through the list while the typing stays in the box.
bool TfPalette::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edFilter && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            const int row = lvCommands->currentRow() + (key == Qt::Key_Down ? 1 : -1);
            if (row >= 0 && row < lvCommands->count()) lvCommands->setCurrentRow(row);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
