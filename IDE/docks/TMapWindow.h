// The window "Mapa": the locations and exits of the game as Graphviz lays them out. A click on
// a location opens its text; the map exports to PNG and SVG.
#pragma once

#include <QWidget>

#include <functional>
#include <memory>

#include "MapModel.h"

class QGraphicsScene;
class QGraphicsView;

class TMapWindow : public QWidget {
    Q_OBJECT
public:
    // Asks where to export a map of this format ("png", "svg"); empty: cancelled.
    using TAskPath = std::function<QString(const QString& format)>;
    using TReport = std::function<void(const QString& message)>;
    TMapWindow(TAskPath askPath, TReport report, QWidget* parent = nullptr);
    ~TMapWindow() override;

    void ShowMap(const TMapModel& model);
    // Writes the map in format to path; false with the reason in *error.
    bool ExportTo(const QString& path, const char* format, QString* error) const;
    void ExportClick(const char* format);
    QGraphicsView* View() const { return view_; }
    const TMapGraph* Graph() const { return graph_.get(); }
    // The location drawn at a point of the scene, -1 when none.
    int LocationAt(const QPointF& scenePoint) const;

signals:
    void Go(TPlace place);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void draw();
    QByteArray png() const;

    TAskPath ask_path_;
    TReport report_;
    QGraphicsScene* scene_;
    QGraphicsView* view_;
    TMapModel model_;
    std::unique_ptr<TMapGraph> graph_;
};
