#include "MapModel.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <dlfcn.h>
#include <graphviz/graphviz_version.h>
#include <graphviz/gvc.h>

#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int name_words = 3;
constexpr int most_name_words = 6;  // when the first words of two texts are alike
constexpr int named_place_flag = 249;  // the library's flag of the location the player named

// The openings of a location's text that every location shares, and the words a label does not
// end on.
const QStringList openings = {"estás en", "estás al", "estás ante", "estás junto a", "estás sobre", "te encuentras en",
                              "te hallas en", "te encuentras ante", "estás"};
const QStringList leading = {"el", "la", "los", "las", "un", "una", "unos", "unas", "lo"};
const QStringList trailing = {"de", "del", "a", "al", "y", "e", "o", "en", "con", "entre", "por", "para", "que",
                              "el", "la", "los", "las", "un", "una", "sobre", "hacia"};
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

// The opening lines of each location's text in the locations pages.
QMap<int, QString> location_texts(const QVector<TSourcePage>& pages) {
    constexpr int enough = 160;  // characters: more than a label ever takes
    QMap<int, QString> texts;
    for (const TSourcePage& page : pages) {
        if (page.kind() != "LTX") continue;
        std::optional<int> current;
        for (const QString& line : lines_of(page.text)) {
            if (const auto n = EntryNumber(line)) current = n;
            else if (current && texts[*current].size() < enough) texts[*current] += line + ' ';
        }
    }
    return texts;
}

// Each unnamed location's short label, with more words where two would look alike.
void unique_labels(QVector<TMapLocation>& locations, const QMap<int, QString>& texts, const QMap<int, QString>& named) {
    for (int words = name_words; words < most_name_words; ++words) {
        QMap<QString, int> seen;
        for (const TMapLocation& l : locations) seen[l.name.toLower()] += 1;
        bool alike = false;
        for (TMapLocation& l : locations)
            if (!l.name.isEmpty() && seen[l.name.toLower()] > 1 && !named.contains(l.number)) {
                l.name = ShortLabel(texts.value(l.number), words + 1);
                alike = true;
            }
        if (!alike) return;
    }
}

}  // namespace

QMap<int, QString> NamedLocations(const QVector<TSourcePage>& pages) {
    QMap<int, QString> names;
    for (const TSourcePage& page : pages) {
        if (page.kind() != "PRO") continue;
        QString noun;
        for (const QString& raw : lines_of(page.text)) {
            const QString line = WithoutComment(raw);
            const QStringList words = line.split(' ', Qt::SkipEmptyParts);
            if (words.isEmpty()) continue;
            if (!line[0].isSpace()) {  // an entry: verb and noun
                noun = words.value(1);
                continue;
            }
            bool ok = false;
            const int place = words.value(2).toInt(&ok);
            if (words.size() >= 3 && words[0].toUpper() == "LET" && words[1] == QString::number(named_place_flag) && ok &&
                !noun.isEmpty() && noun != "_")
                names.insert(place, noun.left(1).toUpper() + noun.mid(1).toLower());
        }
    }
    return names;
}

QString ShortLabel(const QString& text, int words) {
    QString sentence = text.simplified();
    const qsizetype stop = sentence.indexOf(QRegularExpression("[.,;:!?(]"));
    if (stop >= 0) sentence.truncate(stop);
    QStringList list = sentence.split(' ', Qt::SkipEmptyParts);
    for (const QString& opening : openings) {
        const QStringList o = opening.split(' ');
        if (list.size() > o.size() && QStringList(list.mid(0, o.size())).join(' ').toLower() == opening) {
            list = list.mid(o.size());
            break;
        }
    }
    if (list.size() > 1 && leading.contains(list[0].toLower())) list.removeFirst();
    list = list.mid(0, words);
    while (list.size() > 1 && trailing.contains(list.last().toLower())) list.removeLast();
    QString label = list.join(' ');
    if (label == label.toUpper()) label = label.toLower();  // a title in capitals
    if (!label.isEmpty()) label[0] = label[0].toUpper();
    return label;
}

QString NodeLabel(const TMapLocation& location) {
    const QString number = QString::number(location.number);
    return location.name.isEmpty() ? number : number + '\n' + location.name;
}

TMapModel ReadMap(const QVector<TSourcePage>& pages, const TSourceIndex& index) {
    TMapModel map;
    QMap<int, TPlace> connection_lines;
    for (int p = 0; p < pages.size(); ++p)
        if (pages[p].kind() == "CON") read_exits(map, connection_lines, p, pages[p].text);
    const QMap<int, QString> named = NamedLocations(pages);
    const QMap<int, QString> texts = location_texts(pages);
    QSet<int> known;
    for (const TIndexEntry& entry : index.groups[int(TIndexGroup::Locations)]) {
        known.insert(entry.number);
        const QString name = named.contains(entry.number) ? named[entry.number] : ShortLabel(texts.value(entry.number), name_words);
        map.locations.push_back({entry.number, name, entry.place});
    }
    unique_labels(map.locations, texts, named);
    auto add_unknown = [&](int number) {
        if (known.contains(number)) return;
        known.insert(number);
        map.locations.push_back({number, QString(), connection_lines.value(number)});
    };
    for (auto it = connection_lines.cbegin(); it != connection_lines.cend(); ++it) add_unknown(it.key());
    for (const TMapExit& exit : map.exits) add_unknown(exit.to);
    return map;
}

// The configuration "dot -c" writes: at the outer level, "file package {" for each plug-in
// library, the file relative to the folder of the configuration unless absolute; "#" comments.
QMap<QString, QString> GraphvizPluginFiles(const QString& config, const QString& dir) {
    QMap<QString, QString> files;
    int depth = 0;
    for (const QString& raw : config.split('\n')) {
        const QString line = raw.trimmed();
        if (line.startsWith('#')) continue;
        const QStringList words = line.split(' ', Qt::SkipEmptyParts);
        if (depth == 0 && words.size() == 3 && words[2] == "{")
            files.insert(words[1], QDir::isAbsolutePath(words[0]) ? words[0] : dir + "/" + words[0]);
        depth += int(line.count('{')) - int(line.count('}'));
    }
    return files;
}

namespace {

// The plug-ins the map needs: the two layouts and the SVG writer.
constexpr const char* plugins[] = {"core", "dot_layout", "neato_layout"};

// Only these plug-ins are loaded, not Graphviz's whole list: the text plug-in that list would
// bring measures with the fonts of the machine (so the same game would lay out differently
// elsewhere), leaks fontconfig's memory and keeps a pointer into a freed context. Without it
// Graphviz measures labels with its own metrics of Helvetica. Their files are the ones Graphviz's
// own configuration names. One context serves the whole run; a plug-in that is missing leaves
// its layout unknown and the map says so.
GVC_t* graphviz_context() {
    static std::vector<std::string> symbols;
    static std::vector<lt_symlist_t> builtins;
    static GVC_t* const context = [] {
        const QString dir = QString::fromUtf8(BRX_GRAPHVIZ_PLUGINS);
        QFile config(dir + "/" GVPLUGIN_CONFIG_FILE);
        const QMap<QString, QString> files =
            config.open(QIODevice::ReadOnly) ? GraphvizPluginFiles(QString::fromUtf8(config.readAll()), dir) : QMap<QString, QString>();
        for (const char* plugin : plugins) {
            symbols.push_back(std::string("gvplugin_") + plugin + "_LTX_library");
            const QByteArray file = files.value(plugin).toUtf8();
            void* handle = file.isEmpty() ? nullptr : dlopen(file.constData(), RTLD_NOW | RTLD_LOCAL);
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
