#include "MapModel.h"

#include <QMap>
#include <QSet>

#include <dlfcn.h>
#include <graphviz/gvc.h>

#include <string>
#include <vector>

namespace {

constexpr int name_words = 3;
// dot draws the tidiest maps, but its crossing reduction grows too fast beyond a few hundred
// exits; sfdp lays out a game of 256 locations with seven exits each in a fraction of a second.
constexpr int dot_most_exits = 300;

QStringList lines_of(const QString& text) {
    return text.split('\n');
}

void read_exits(TMapModel& map, QMap<int, TPlace>& lines, int page, const QString& text) {
    const QStringList all = lines_of(text);
    for (int i = 0; i < all.size(); ++i) {
        const auto from = EntryNumber(all[i]);
        if (!from) continue;
        lines.insert(*from, {page, i});
        const QStringList words = WithoutComment(all[i]).split(' ', Qt::SkipEmptyParts);
        for (int w = 1; w + 1 < words.size(); w += 2) {
            bool ok = false;
            const int to = words[w + 1].toInt(&ok);
            if (ok && to >= 0) map.exits.push_back({*from, words[w], to});
        }
    }
}

}  // namespace

QString NodeLabel(const TMapLocation& location) {
    const QString number = QString::number(location.number);
    return location.name.isEmpty() ? number : number + '\n' + location.name;
}

TMapModel ReadMap(const QVector<TSourcePage>& pages, const TSourceIndex& index) {
    TMapModel map;
    QMap<int, TPlace> connection_lines;
    for (int p = 0; p < pages.size(); ++p)
        if (pages[p].kind() == "CON") read_exits(map, connection_lines, p, pages[p].text);
    QSet<int> known;
    for (const TIndexEntry& entry : index.groups[int(TIndexGroup::Locations)]) {
        known.insert(entry.number);
        map.locations.push_back({entry.number, FirstWords(entry.label, name_words), entry.place});
    }
    auto add_unknown = [&](int number) {
        if (known.contains(number)) return;
        known.insert(number);
        map.locations.push_back({number, QString(), connection_lines.value(number)});
    };
    for (auto it = connection_lines.cbegin(); it != connection_lines.cend(); ++it) add_unknown(it.key());
    for (const TMapExit& exit : map.exits) add_unknown(exit.to);
    return map;
}

namespace {

// The plug-ins the map needs: the two layouts and the SVG writer.
constexpr const char* plugins[] = {"core", "dot_layout", "neato_layout"};

// Only these plug-ins are loaded, not Graphviz's whole list: the text plug-in that list would
// bring measures with the fonts of the machine (so the same game would lay out differently
// elsewhere), leaks fontconfig's memory and keeps a pointer into a freed context. Without it
// Graphviz measures labels with its own metrics of Helvetica. One context serves the whole run;
// a plug-in that is missing leaves its layout unknown and the map says so.
GVC_t* graphviz_context() {
    static std::vector<std::string> symbols;
    static std::vector<lt_symlist_t> builtins;
    static GVC_t* const context = [] {
        for (const char* plugin : plugins) {
            const std::string file = std::string(BRX_GRAPHVIZ_PLUGINS "/libgvplugin_") + plugin + ".so.6";
            symbols.push_back(std::string("gvplugin_") + plugin + "_LTX_library");
            void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
            void* library = handle ? dlsym(handle, symbols.back().c_str()) : nullptr;
            if (library) builtins.push_back({symbols.back().c_str(), library});
        }
        builtins.push_back({nullptr, nullptr});
        return gvContextPlugins(builtins.data(), 0);
    }();
    return context;
}

}  // namespace

// The graph of one map. Coordinates come back in points with y growing upwards; the layout
// turns them over once so that drawing needs no flip.
struct TMapGraph::TGraphviz {
    GVC_t* context = graphviz_context();
    Agraph_t* graph = nullptr;
    bool laid_out = false;
    ~TGraphviz() {
        if (laid_out) gvFreeLayout(context, graph);
        if (graph) agclose(graph);
    }
};

namespace {

void set(void* object, const char* name, const QString& value) {
    QByteArray bytes = value.toUtf8();
    agsafeset(object, const_cast<char*>(name), bytes.data(), const_cast<char*>(""));
}

Agraph_t* make_graph(const TMapModel& model, QHash<int, Agnode_t*>& nodes) {
    Agraph_t* graph = agopen(const_cast<char*>("mapa"), Agdirected, nullptr);
    if (model.exits.size() > dot_most_exits) {
        set(graph, "overlap", "prism");
        set(graph, "splines", "line");
    }
        agattr(graph, AGNODE, const_cast<char*>("shape"), const_cast<char*>("box"));
    agattr(graph, AGNODE, const_cast<char*>("style"), const_cast<char*>("rounded,filled"));
    agattr(graph, AGNODE, const_cast<char*>("fillcolor"), const_cast<char*>("#e8f0fa"));
    agattr(graph, AGNODE, const_cast<char*>("fontname"), const_cast<char*>("Helvetica"));
    agattr(graph, AGNODE, const_cast<char*>("fontsize"), const_cast<char*>("12"));
    agattr(graph, AGEDGE, const_cast<char*>("fontname"), const_cast<char*>("Helvetica"));
    agattr(graph, AGEDGE, const_cast<char*>("fontsize"), const_cast<char*>("10"));
    for (const TMapLocation& location : model.locations) {
        QByteArray id = QByteArray::number(location.number);
        Agnode_t* node = agnode(graph, id.data(), 1);
        set(node, "label", NodeLabel(location).replace('\\', QLatin1String("\\\\")).replace('\n', QLatin1String("\\n")));
        nodes.insert(location.number, node);
    }
    for (const TMapExit& exit : model.exits) {
        Agedge_t* edge = agedge(graph, nodes.value(exit.from), nodes.value(exit.to), nullptr, 1);
        set(edge, "label", exit.word);
    }
    return graph;
}

QPointF flipped(pointf p, double top) {
    return QPointF(p.x, top - p.y);
}

TMapEdgeLayout edge_layout(Agedge_t* edge, double top) {
    TMapEdgeLayout layout;
    layout.word = QString::fromUtf8(agget(edge, const_cast<char*>("label")));
    if (ED_spl(edge) && ED_spl(edge)->size > 0) {
        const bezier& curve = ED_spl(edge)->list[0];
        for (int i = 0; i < curve.size; ++i) layout.curve.push_back(flipped(curve.list[i], top));
        layout.arrowTip = curve.eflag ? flipped(curve.ep, top) : layout.curve.last();
    }
    if (ED_label(edge)) layout.labelAt = flipped(ED_label(edge)->pos, top);
    return layout;
}

TMapLayout read_layout(Agraph_t* graph, const TMapModel& model, const QHash<int, Agnode_t*>& nodes) {
    const boxf bb = GD_bb(graph);
    const double top = bb.UR.y;
    TMapLayout layout;
    layout.bounds = QRectF(QPointF(bb.LL.x, 0), QPointF(bb.UR.x, bb.UR.y - bb.LL.y));
    for (const TMapLocation& location : model.locations) {
        Agnode_t* node = nodes.value(location.number);
        const double w = ND_width(node) * 72, h = ND_height(node) * 72;
        const QPointF centre = flipped(ND_coord(node), top);
        layout.nodes.push_back({location.number, NodeLabel(location), QRectF(centre.x() - w / 2, centre.y() - h / 2, w, h)});
        for (Agedge_t* edge = agfstout(graph, node); edge; edge = agnxtout(graph, edge))
            layout.edges.push_back(edge_layout(edge, top));
    }
    return layout;
}

}  // namespace

TMapGraph::TMapGraph(const TMapModel& model) : graph_(std::make_unique<TGraphviz>()) {
    QHash<int, Agnode_t*> nodes;
    graph_->graph = make_graph(model, nodes);
    const char* engine = model.exits.size() > dot_most_exits ? "sfdp" : "dot";
    graph_->laid_out = gvLayout(graph_->context, graph_->graph, engine) == 0;
    if (graph_->laid_out) layout_ = read_layout(graph_->graph, model, nodes);
}

TMapGraph::~TMapGraph() = default;

bool TMapGraph::LaidOut() const {
    return graph_->laid_out;
}

QByteArray TMapGraph::Svg() const {
    if (!graph_->laid_out) return {};
    char* data = nullptr;
    unsigned int length = 0;
    if (gvRenderData(graph_->context, graph_->graph, "svg", &data, &length) != 0 || !data) return {};
    QByteArray bytes(data, length);
    gvFreeRenderData(data);
    return bytes;
}
