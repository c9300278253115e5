// The map of a game: its locations with their short names and the exits of the connections
// section, and its layout by Graphviz (dot) for drawing and for export.
#pragma once

#include <QMap>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVector>

#include <memory>

#include "SourceIndex.h"

struct TMapLocation {
    int number = 0;
    QString name;  // the name the game gives it, else a short label from its text, unique
    TPlace place;  // its text, or its connections line when it has no text
};

struct TMapExit {
    int from = 0;
    QString word;  // the direction word as written
    int to = 0;
};

struct TMapModel {
    QVector<TMapLocation> locations;
    QVector<TMapExit> exits;
};

// Locations come from the index (texts) and from the connections lines; an exit that leads to a
// location without text or connections line brings that location in too.
TMapModel ReadMap(const QVector<TSourcePage>& pages, const TSourceIndex& index);

// The names a game gives its locations: a process entry for a noun that sets the library's
// flag of the place the player named ("_ COCINA" with "LET 249 3") names location 3 "Cocina".
QMap<int, QString> NamedLocations(const QVector<TSourcePage>& pages);
// A short label from a location's text: its first words without "Estás en una" and the like,
// in sentence case ("EL FARO DE PUNTA NEGRA" -> "Faro de punta").
QString ShortLabel(const QString& text, int words);

// "3\nPie del faro": the number, and the name on a second line.
QString NodeLabel(const TMapLocation& location);

struct TMapNodeLayout {
    int number = 0;
    QString label;  // "3\nEstás al pie"
    QRectF box;     // in points, y growing downwards
};

struct TMapEdgeLayout {
    QString word;
    QVector<QPointF> curve;  // cubic Bézier: start, then three points per segment
    QPointF arrowTip;        // where the arrow ends; equal to the curve's end when there is none
    QPointF labelAt;
};

struct TMapLayout {
    QRectF bounds;
    QVector<TMapNodeLayout> nodes;
    QVector<TMapEdgeLayout> edges;
};

// Each plug-in package of Graphviz's configuration file (as in dir) and its library's path.
QMap<QString, QString> GraphvizPluginFiles(const QString& config, const QString& dir);

// A map laid out by Graphviz (dot, or sfdp for a map too large for dot); kept so that the same
// layout can be exported.
class TMapGraph {
public:
    explicit TMapGraph(const TMapModel& model);
    ~TMapGraph();
    TMapGraph(const TMapGraph&) = delete;
    TMapGraph& operator=(const TMapGraph&) = delete;

    const TMapLayout& Layout() const { return layout_; }
    bool LaidOut() const;
    // The map as Graphviz writes it in SVG; empty on failure.
    QByteArray Svg() const;

private:
    struct TGraphviz;
    std::unique_ptr<TGraphviz> graph_;
    TMapLayout layout_;
};
