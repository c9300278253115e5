#include "TMapWindow.h"

#include <QBuffer>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QPainterPath>
#include <QToolBar>
#include <QVBoxLayout>

#include "brx/files.h"

TMapWindow::TMapWindow(TAskPath askPath, TReport report, QWidget* parent)
    : QWidget(parent, Qt::Window), ask_path_(std::move(askPath)), report_(std::move(report)),
      scene_(new QGraphicsScene(this)), view_(new QGraphicsView(scene_, this)) {
    setObjectName("fMap");
    setWindowTitle(QStringLiteral("Mapa"));
    auto* tools = new QToolBar(this);
    tools->addAction(QStringLiteral("Exportar PNG"), this, [this] { ExportClick("png"); })->setObjectName("MExportPng");
    tools->addAction(QStringLiteral("Exportar SVG"), this, [this] { ExportClick("svg"); })->setObjectName("MExportSvg");
    view_->setRenderHint(QPainter::Antialiasing);
    view_->setDragMode(QGraphicsView::ScrollHandDrag);
    view_->viewport()->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tools);
    layout->addWidget(view_);
    resize(800, 600);
}

TMapWindow::~TMapWindow() = default;

void TMapWindow::ShowMap(const TMapModel& model) {
    model_ = model;
    graph_ = std::make_unique<TMapGraph>(model_);
    if (!graph_->LaidOut()) report_(QString::fromUtf8("Graphviz no pudo calcular el mapa (¿falta el paquete libgvc6?)."));
    draw();
}

namespace {

QPainterPath curve_path(const QVector<QPointF>& points) {
    QPainterPath path(points.first());
    for (int i = 1; i + 2 < points.size(); i += 3) path.cubicTo(points[i], points[i + 1], points[i + 2]);
    return path;
}

QPolygonF arrow_head(QPointF from, QPointF tip) {
    const QLineF line(tip, from);
    QLineF side = line;
    side.setLength(8);
    QLineF left = side, right = side;
    left.setAngle(line.angle() + 25);
    right.setAngle(line.angle() - 25);
    return QPolygonF({tip, left.p2(), right.p2()});
}

}  // namespace

void TMapWindow::draw() {
    scene_->clear();
    const TMapLayout& layout = graph_->Layout();
    const QPen edge_pen(QColor(60, 60, 60));
    for (const TMapEdgeLayout& edge : layout.edges) {
        if (edge.curve.size() < 4) continue;
        scene_->addPath(curve_path(edge.curve), edge_pen);
        scene_->addPolygon(arrow_head(edge.curve.last(), edge.arrowTip), edge_pen, QBrush(QColor(60, 60, 60)));
        QGraphicsSimpleTextItem* word = scene_->addSimpleText(edge.word, QFont(QString(), 7));
        word->setPos(edge.labelAt - word->boundingRect().center());
    }
    for (const TMapNodeLayout& node : layout.nodes) {
        scene_->addRect(node.box, QPen(QColor(40, 70, 120)), QBrush(QColor(232, 240, 250)));
        const QStringList lines = node.label.split('\n');
        for (int i = 0; i < lines.size(); ++i) {
            QGraphicsSimpleTextItem* text = scene_->addSimpleText(lines[i], QFont(QString(), 8));
            const QRectF box = text->boundingRect();
            const qreal top = node.box.center().y() - box.height() * lines.size() / 2 + box.height() * i;
            text->setPos(node.box.center().x() - box.width() / 2, top);
        }
    }
    scene_->setSceneRect(layout.bounds.adjusted(-10, -10, 10, 10));
}

int TMapWindow::LocationAt(const QPointF& scenePoint) const {
    if (!graph_) return -1;
    for (const TMapNodeLayout& node : graph_->Layout().nodes)
        if (node.box.contains(scenePoint)) return node.number;
    return -1;
}

bool TMapWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const int number = LocationAt(view_->mapToScene(mouse->position().toPoint()));
        for (const TMapLocation& location : model_.locations)
            if (location.number == number) emit Go(location.place);
    }
    return QWidget::eventFilter(watched, event);
}

// PNG is the picture the window draws, at twice its size; SVG is Graphviz's own drawing.
QByteArray TMapWindow::png() const {
    const QSize size = (scene_->sceneRect().size() * 2).toSize();
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    scene_->render(&painter);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

bool TMapWindow::ExportTo(const QString& path, const char* format, QString* error) const {
    const QString kind = QString::fromLatin1(format);
    const QByteArray bytes = !graph_ ? QByteArray() : kind == "png" ? png() : kind == "svg" ? graph_->Svg() : QByteArray();
    if (bytes.isEmpty()) {
        *error = QString::fromUtf8("No se pudo dibujar el mapa en formato %1.").arg(kind.toUpper());
        return false;
    }
    std::string reason;
    if (replace_file(path.toStdString(), std::string_view(bytes.constData(), bytes.size()), &reason)) return true;
    *error = QString::fromUtf8("No se pudo escribir %1: %2").arg(path, QString::fromStdString(reason));
    return false;
}

void TMapWindow::ExportClick(const char* format) {
    const QString path = ask_path_(QString::fromLatin1(format));
    if (path.isEmpty()) return;
    QString error;
    if (!ExportTo(path, format, &error)) report_(error);
}
