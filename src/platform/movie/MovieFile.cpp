/*
 * Turns an SVG document into templates of movie symbols and builds node trees from them on demand.
 * Parser checks the depth, cleans the text, numbers and stores the definitions, and then reads
 * top-level groups with ids into NodeTemplates. That order matters, because reading a drawing
 * rewrites its references and strips the XML tree as it goes. createSymbol later makes fresh nodes
 * from a template, following uses of other symbols through the resolver or the file itself, while
 * one process-wide record limits nesting and node count. Malformed documents throw; smaller
 * problems are listed and the rest is kept.
 */
#include "platform/movie/MovieFile.h"

#include "platform/core/ClassRegistry.h"
#include "platform/movie/MovieContainer.h"
#include "platform/movie/MovieGraphic.h"
#include "platform/movie/MovieTextField.h"
#include "platform/movie/RgbaBitmap.h"
#include "platform/movie/SvgSyntax.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <unordered_set>

namespace plat {

// What an element says, stored without live nodes so that a symbol can be built many times. Which
// fields count depends on kind, but a set useSymbol goes before kind: instantiate then asks for
// that symbol and takes only the name, transform, colours and filters from here. In a clip,
// children and timeline->tracks run in step, one track per child at the same index.
struct MovieFile::NodeTemplate
{
    MovieNode::Kind kind = MovieNode::Kind::Container;
    std::string name;
    MovieMatrix transform;
    MovieColorTransform colorTransform;
    std::vector<MovieFilter> filters;
    // Shapes, static texts and bitmaps.
    std::shared_ptr<const MovieGraphicData> graphic;
    // Text fields.
    std::string text;
    MovieTextFormat format;
    double fieldWidth = 0;
    double fieldHeight = 0;
    // Set for an instance of another symbol.
    std::string useSymbol;
    // Containers and clips.
    std::vector<NodeTemplate> children;
    std::shared_ptr<const MovieContainer::Timeline> timeline;
};

namespace {

using Kind = MovieNode::Kind;

const std::unordered_set<std::string_view> DRAWING_ELEMENTS{"path", "rect",     "circle", "ellipse",
                                                            "line", "polyline", "polygon"};
// What a drawing may contain; everything else is removed.
const std::unordered_set<std::string_view> MARKUP_ELEMENTS{
    "g",        "path",  "rect",    "circle", "ellipse", "line",           "polyline",       "polygon",
    "text",     "tspan", "image",   "use",    "defs",    "linearGradient", "radialGradient", "stop",
    "clipPath", "mask",  "pattern", "symbol", "marker"};
// Elements that carry no drawing and are dropped without a word.
const std::unordered_set<std::string_view> QUIET_ELEMENTS{"title", "desc", "metadata"};
// The media type is matched with its semicolon, so a value starting with data:image/png;base64,
// passes, while other types, SVG images among them, are dropped.
const std::unordered_set<std::string_view> IMAGE_DATA_PREFIXES{"data:image/png;", "data:image/jpeg;",
                                                               "data:image/jpg;"};

// Attributes a node element may carry; others on a container are ignored.
const std::unordered_set<std::string_view> NODE_ATTRIBUTES{
    "id",        "transform", "opacity", "tm:name",    "tm:filters", "tm:color-transform",
    "tm:frames", "tm:labels", "tm:keys", "tm:visible", "tm:kind",    "x",
    "y"};

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// An XML name we are willing to write back out.
bool isPlainName(std::string_view name)
{
    // isalpha and isalnum are undefined for negative values other than EOF, and a char above 127
    // may be negative, hence the casts.
    if (name.empty() || !(std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_')) {
        return false;
    }
    return std::all_of(name.begin(), name.end(), [](char ch) {
        return std::isalnum(static_cast<unsigned char>(ch)) || ch == '-' || ch == '_' || ch == '.' ||
               ch == ':';
    });
}

// State shared by every symbol instance under construction, across files: the chain of
// symbols being built (to catch a symbol inside itself) and the node count.
struct Building
{
    std::vector<std::string> chain;
    std::size_t nodes = 0;
};

// One record for the whole process, since a resolver may lead from one file into another, and a
// loop across files has to show up in the same chain.
Building& building()
{
    static Building state;
    return state;
}

// Enters a symbol into the chain for as long as the object lives. The push is the last step of the
// constructor: when a check throws, the destructor does not run and nothing has to be popped. An
// exception from deeper in the tree pops the names one by one, so the next outermost call finds an
// empty chain and starts a new node count.
class SymbolScope
{
public:
    explicit SymbolScope(const std::string& name)
    {
        Building& state = building();
        if (state.chain.empty()) {
            state.nodes = 0;
        }
        if (state.chain.size() >= MovieFile::MAX_SYMBOL_DEPTH) {
            throw std::runtime_error("MovieFile::createSymbol :: symbols nested deeper than " +
                                     std::to_string(MovieFile::MAX_SYMBOL_DEPTH) + " >> " +
                                     state.chain.front());
        }
        // With a and b in the chain, entering a again throws with the path a > b > a, before the
        // recursion can go round.
        if (std::find(state.chain.begin(), state.chain.end(), name) != state.chain.end()) {
            std::string path;
            for (const std::string& link : state.chain) {
                path += link + " > ";
            }
            throw std::runtime_error("MovieFile::createSymbol :: symbol contains itself >> " + path + name);
        }
        state.chain.push_back(name);
    }
    ~SymbolScope() { building().chain.pop_back(); }
    SymbolScope(const SymbolScope&) = delete;
    SymbolScope& operator=(const SymbolScope&) = delete;
};

// Starts at 1 and rises with each document parsed, which keeps the definition ids of two files
// apart when their drawings meet in one document.
unsigned nextFileSerial()
{
    static unsigned serial = 0;
    return ++serial;
}

} // namespace

// Reads one document into a MovieFile: cleans it, gives its definitions unique ids and turns
// every top-level group into a symbol template.
class MovieFile::Parser
{
public:
    Parser(MovieFile& file, std::vector<std::string>& problems) : _file(file), _problems(problems) {}

    void run(std::string_view svg)
    {
        // parse_default leaves comments, processing instructions and the doctype out of the tree,
        // so entities declared in a doctype are not expanded.
        pugi::xml_parse_result result =
            _doc.load_buffer(svg.data(), svg.size(), pugi::parse_default, pugi::encoding_utf8);
        if (!result) {
            throw MovieFormatError("MovieFile::parse :: malformed XML >> " + _file._source + ": " +
                                   result.description() + " at byte " + std::to_string(result.offset));
        }
        pugi::xml_node root = _doc.document_element();
        if (std::string_view(root.name()) != "svg") {
            throw MovieFormatError("MovieFile::parse :: root element is not svg >> " + _file._source + ": " +
                                   root.name());
        }
        // Has to come before clean, the first of the recursive passes.
        checkDepth(root);
        _prefix = "d" + std::to_string(nextFileSerial()) + "_";
        clean(root);

        // Ids first, so that references anywhere can be rewritten.
        for (pugi::xml_node child : root.children("g")) {
            // Symbol ids are known before definitions are collected, so that an id used for both
            // keeps meaning the symbol.
            if (!std::string_view(child.attribute("id").value()).empty()) {
                _symbolIds.insert(child.attribute("id").value());
            }
        }
        for (pugi::xml_node child : root.children("defs")) {
            collectDefinitionIds(child);
        }
        collectNestedDefinitionIds(root);
        _file._definitions = std::make_shared<MovieDefinitions>();
        // Nested defs must be stored before any symbol is read, as sanitize deletes them from the
        // drawings it passes through.
        addDefinitions(root);

        for (pugi::xml_node child : root.children()) {
            std::string_view name = child.name();
            if (child.type() != pugi::node_element || name == "defs" || QUIET_ELEMENTS.count(name)) {
                continue;
            }
            std::string id = child.attribute("id").value();
            if (name != "g" || id.empty()) {
                problem("top-level element is not a symbol, skipped", name == "g" ? "g without id" : name);
                continue;
            }
            if (_file._symbols.count(id)) {
                problem("symbol defined twice, the first kept", id);
                continue;
            }
            // Starts the path for messages anew; buildNode adds and removes the names below it.
            _context = {id};
            auto symbol = std::make_unique<NodeTemplate>(buildSymbol(child));
            _file._symbols.emplace(id, std::move(symbol));
            _file._order.push_back(id);
        }
    }

private:
    MovieFile& _file;
    std::vector<std::string>& _problems;
    pugi::xml_document _doc;
    std::string _prefix;
    // Original id of a definition -> its id in drawn documents.
    std::unordered_map<std::string, std::string> _definitionIds;
    std::unordered_set<std::string> _symbolIds;
    std::unordered_set<std::string> _reported;
    // Names of the symbol and nodes being read, for messages.
    std::vector<std::string> _context;

    void problem(const std::string& what, std::string_view detail)
    {
        std::string where;
        // A context of hero and arm in a.svg gives the place a.svg hero/arm. While definitions are
        // stored the context is still empty and only the source is named.
        for (const std::string& part : _context) {
            where += (where.empty() ? "" : "/") + part;
        }
        _problems.push_back("MovieFile::parse :: " + what + " >> " + _file._source +
                            (where.empty() ? "" : " ") + where + ": " + std::string(detail));
    }

    // Reports a problem once per file (unknown elements tend to repeat).
    void problemOnce(const std::string& what, std::string_view detail)
    {
        // The place is not part of the key: a message with the same detail is kept for its first
        // place alone.
        if (_reported.insert(what + "|" + std::string(detail)).second) {
            problem(what, detail);
        }
    }

    // Everything after this recurses over the tree, so the depth is checked without recursing.
    void checkDepth(pugi::xml_node root)
    {
        // Goes down to a first child while there is one, otherwise climbs until a sibling is
        // found; depth follows both moves. The root counts as 0 and text nodes count as well, so a
        // text directly inside a top-level group is at depth 2.
        int depth = 0;
        pugi::xml_node node = root;
        while (node) {
            if (pugi::xml_node child = node.first_child()) {
                node = child;
                if (++depth > MAX_DEPTH) {
                    throw MovieFormatError("MovieFile::parse :: elements nested deeper than " +
                                           std::to_string(MAX_DEPTH) + " >> " + _file._source);
                }
                continue;
            }
            while (node && node != root && !node.next_sibling()) {
                node = node.parent();
                --depth;
            }
            if (!node || node == root) {
                break;
            }
            node = node.next_sibling();
        }
    }

    // Strips what XML cannot carry from every value, so that written documents always parse.
    void clean(pugi::xml_node node)
    {
        for (pugi::xml_attribute attribute : node.attributes()) {
            std::string value = attribute.value();
            if (SvgSyntax::cleanText(value)) {
                attribute.set_value(value.c_str());
            }
        }
        for (pugi::xml_node child : node.children()) {
            if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
                std::string value = child.value();
                if (SvgSyntax::cleanText(value)) {
                    child.set_value(value.c_str());
                }
            } else if (child.type() == pugi::node_element) {
                clean(child);
            }
        }
    }

    // Only direct children of a defs that have an id become definitions. The first element with an
    // id gets the number, a repeated id keeps it, and an id that names a symbol is left out, so
    // that a use of it stays a symbol instance.
    void collectDefinitionIds(pugi::xml_node defs)
    {
        for (pugi::xml_node definition : defs.children()) {
            std::string id = definition.attribute("id").value();
            if (definition.type() != pugi::node_element || id.empty()) {
                continue;
            }
            if (_definitionIds.count(id) || _symbolIds.count(id)) {
                continue;
            }
            // The count is read before the insert, so in the second document parsed the first id
            // becomes d2_0 and the third d2_2.
            _definitionIds.emplace(id, _prefix + std::to_string(_definitionIds.size()));
        }
    }

    // <defs> inside symbols count as the file's own.
    void collectNestedDefinitionIds(pugi::xml_node root)
    {
        for (pugi::xml_node symbol : root.children("g")) {
            forEachNestedDefs(symbol, [this](pugi::xml_node defs) { collectDefinitionIds(defs); });
        }
    }

    // Does not look inside a defs it has found; visit is handed the defs and sees to its children.
    template <class F> void forEachNestedDefs(pugi::xml_node node, const F& visit)
    {
        for (pugi::xml_node child : node.children()) {
            if (child.type() != pugi::node_element) {
                continue;
            }
            if (std::string_view(child.name()) == "defs") {
                visit(child);
            } else {
                forEachNestedDefs(child, visit);
            }
        }
    }

    void addDefinitions(pugi::xml_node root)
    {
        // Walks the same defs as the id pass and turns known definitions into entries under their
        // new ids. The ids are all assigned by now, so a definition can refer to one further down
        // the document.
        auto add = [this](pugi::xml_node defs) {
            for (pugi::xml_node definition : defs.children()) {
                std::string id = definition.attribute("id").value();
                auto known = _definitionIds.find(id);
                if (definition.type() != pugi::node_element || known == _definitionIds.end()) {
                    continue;
                }
                if (_file._definitions->entries.count(known->second)) {
                    problemOnce("definition id used twice, the first kept", id);
                    continue;
                }
                std::string_view name = definition.name();
                if (!MARKUP_ELEMENTS.count(name)) {
                    problemOnce("unknown element removed", name);
                    continue;
                }
                MovieDefinitions::Entry entry;
                sanitize(definition, entry.references);
                definition.remove_attribute("id");
                // The new id goes on after sanitize, which would drop it again as an id attribute.
                definition.prepend_attribute("id").set_value(known->second.c_str());
                entry.markup = print(definition);
                _file._definitions->entries.emplace(known->second, std::move(entry));
            }
        };
        for (pugi::xml_node child : root.children()) {
            if (std::string_view(child.name()) == "defs") {
                add(child);
            } else if (std::string_view(child.name()) == "g") {
                forEachNestedDefs(child, add);
            }
        }
    }

    // format_raw writes no indentation or line breaks, which would otherwise become part of the
    // text in a drawing.
    static std::string print(pugi::xml_node node)
    {
        std::ostringstream out;
        node.print(out, "", pugi::format_raw, pugi::encoding_utf8);
        return out.str();
    }

    // Rewrites the url(#id) references of an attribute value; nullopt when one points outside
    // the file.
    std::optional<std::string> rewriteUrls(std::string_view value, std::vector<std::string>& references)
    {
        // Copies up to and including each url(, replaces the target and leaves the closing bracket
        // in value for the next round. With a known as d1_0, url('#a') red comes out as url(#d1_0)
        // red, the quotes gone.
        std::string result;
        while (true) {
            std::size_t at = value.find("url(");
            if (at == std::string_view::npos) {
                result += value;
                return result;
            }
            result += value.substr(0, at + 4);
            value.remove_prefix(at + 4);
            std::size_t close = value.find(')');
            if (close == std::string_view::npos) {
                return std::nullopt;
            }
            std::string_view target = SvgSyntax::trim(value.substr(0, close));
            if (target.size() >= 2 && (target.front() == '\'' || target.front() == '"') &&
                target.back() == target.front()) {
                target = SvgSyntax::trim(target.substr(1, target.size() - 2));
            }
            if (target.empty() || target.front() != '#') {
                return std::nullopt;
            }
            auto known = _definitionIds.find(std::string(target.substr(1)));
            if (known != _definitionIds.end()) {
                references.push_back(known->second);
                result += "#" + known->second;
            } else {
                result += SvgSyntax::escape(target);
            }
            value.remove_prefix(close);
        }
    }

    // Makes a subtree of drawing markup safe to write into a document: only drawing elements,
    // no ids, no event attributes, no references outside the file, our own definition ids.
    void sanitize(pugi::xml_node element, std::vector<std::string>& references)
    {
        // Changes wait until the loop is over: removing an attribute during the walk would break
        // it, and seen holds views into the attribute names. Removal goes by handle, not by name,
        // so that of two equal names the second one goes.
        std::vector<pugi::xml_attribute> drop;
        std::vector<std::pair<pugi::xml_attribute, std::string>> replace;
        std::unordered_set<std::string_view> seen;
        for (pugi::xml_attribute attribute : element.attributes()) {
            std::string_view name = attribute.name();
            std::string_view value = attribute.value();
            if (!seen.insert(name).second) {
                // A repeated attribute is not XML; the first one counts.
                drop.push_back(attribute);
            } else if (!isPlainName(name) || startsWith(name, "on") || name == "id" ||
                       startsWith(name, "xmlns")) {
                // Ids go because the same markup can be drawn several times in one document; names
                // starting with on are event handlers.
                drop.push_back(attribute);
            } else if (name.find(':') != std::string_view::npos && name != "xlink:href" &&
                       name != "xml:space" && name != "xml:lang") {
                drop.push_back(attribute);
            } else if (name == "xml:space" && value != "preserve" && value != "default") {
                drop.push_back(attribute);
            } else if (name == "filter") {
                problemOnce("SVG filter removed (use tm:filters on a node)", element.name());
                drop.push_back(attribute);
            } else if (name == "href" || name == "xlink:href") {
                // Only ids of definitions count here. Inside a shape group a use of a symbol loses
                // its reference, since symbols are instantiated as nodes and are not among the
                // definitions a drawing carries.
                if (startsWith(value, "#")) {
                    auto known = _definitionIds.find(std::string(value.substr(1)));
                    if (known != _definitionIds.end()) {
                        references.push_back(known->second);
                        replace.emplace_back(attribute, "#" + known->second);
                    } else {
                        problemOnce("reference to something that is not a definition removed", value);
                        drop.push_back(attribute);
                    }
                } else if (std::string_view(element.name()) == "image" &&
                           std::any_of(
                               IMAGE_DATA_PREFIXES.begin(), IMAGE_DATA_PREFIXES.end(),
                               [value](std::string_view prefix) { return startsWith(value, prefix); })) {
                    // Embedded PNG or JPEG: kept.
                } else {
                    problemOnce("reference outside the movie removed", value.substr(0, 64));
                    drop.push_back(attribute);
                }
            } else if (value.find("url(") != std::string_view::npos) {
                auto rewritten = rewriteUrls(value, references);
                if (!rewritten) {
                    problemOnce("reference outside the movie removed", value.substr(0, 64));
                    drop.push_back(attribute);
                } else {
                    replace.emplace_back(attribute, *rewritten);
                }
            }
        }
        for (auto& [attribute, value] : replace) {
            attribute.set_value(value.c_str());
        }
        for (pugi::xml_attribute attribute : drop) {
            element.remove_attribute(attribute);
        }

        for (pugi::xml_node child = element.first_child(); child;) {
            // Taken before child may be removed, since a removed node no longer has a next sibling
            // to ask for.
            pugi::xml_node next = child.next_sibling();
            if (child.type() == pugi::node_element) {
                std::string_view name = child.name();
                if (QUIET_ELEMENTS.count(name)) {
                    element.remove_child(child);
                } else if (!MARKUP_ELEMENTS.count(name) || name == "defs") {
                    // Nested <defs> were taken into the file's definitions already.
                    if (name != "defs") {
                        problemOnce("unknown element removed", name);
                    }
                    element.remove_child(child);
                } else {
                    sanitize(child, references);
                }
            } else if (child.type() != pugi::node_pcdata && child.type() != pugi::node_cdata) {
                element.remove_child(child);
            }
            child = next;
        }
    }

    // Cuts an element out as the drawing of one node. It changes the XML tree, so the node's
    // attributes must have been read before, which buildNode sees to. The result shares ownership
    // of the file's definitions and so keeps them alive when the MovieFile is gone.
    std::shared_ptr<const MovieGraphicData> graphic(pugi::xml_node element)
    {
        // The node carries its transform and opacity itself; left in the markup they would count
        // twice. The inner loop runs until no attribute of the name is left, duplicates included.
        for (const char* name : {"transform", "opacity", "id"}) {
            while (element.remove_attribute(name)) {
            }
        }
        auto data = std::make_shared<MovieGraphicData>();
        sanitize(element, data->references);
        // sanitize adds an id for each use of it, and unique removes only equal neighbours, hence
        // the sort.
        std::sort(data->references.begin(), data->references.end());
        data->references.erase(std::unique(data->references.begin(), data->references.end()),
                               data->references.end());
        data->markup = print(element);
        data->definitions = _file._definitions;
        return data;
    }

    NodeTemplate buildSymbol(pugi::xml_node element)
    {
        // A symbol's own root carries no name, transform or filters: those belong to the element
        // that uses it, and instantiate writes them onto the instance.
        NodeTemplate symbol;
        for (pugi::xml_attribute attribute : element.attributes()) {
            std::string_view name = attribute.name();
            if (name != "id" && name != "tm:frames" && name != "tm:labels" && !startsWith(name, "xmlns")) {
                problem("attribute ignored on a symbol", name);
            }
        }
        readContainer(element, symbol);
        return symbol;
    }

    // Reads the children of a symbol or group, as a clip when tm:frames is present. Each child
    // accepted by buildNode adds one template and, in a clip, one track, while a skipped one adds
    // neither; instantiate relies on the equal index.
    void readContainer(pugi::xml_node element, NodeTemplate& container)
    {
        container.kind = Kind::Container;
        std::shared_ptr<MovieContainer::Timeline> timeline;
        if (pugi::xml_attribute frames = element.attribute("tm:frames")) {
            auto values = SvgSyntax::numbers(frames.value());
            if (!values || values->size() != 1 || (*values)[0] != std::floor((*values)[0])) {
                problem("frame count is not a whole number, read as 1", frames.value());
            }
            double count = values && values->size() == 1 ? std::floor((*values)[0]) : 1;
            if (count > MAX_FRAMES) {
                problem("too many frames, cut to " + std::to_string(MAX_FRAMES), frames.value());
            }
            timeline = std::make_shared<MovieContainer::Timeline>();
            // Clamped as a double first, because casting a value beyond the range of int is
            // undefined; 0 and negative counts become 1 frame.
            timeline->totalFrames = static_cast<int>(std::clamp(count, 1.0, double(MAX_FRAMES)));
            container.kind = Kind::Clip;
            readLabels(element, *timeline);
        } else if (element.attribute("tm:labels")) {
            problem("frame labels on a container without frames ignored",
                    element.attribute("tm:labels").value());
        }

        for (pugi::xml_node child : element.children()) {
            if (child.type() != pugi::node_element) {
                continue;
            }
            MovieContainer::Timeline::Track track;
            auto node = buildNode(child, timeline.get(), track);
            if (!node) {
                continue;
            }
            container.children.push_back(std::move(*node));
            if (timeline) {
                timeline->tracks.push_back(std::move(track));
            }
        }
        container.timeline = std::move(timeline);
    }

    void readLabels(pugi::xml_node element, MovieContainer::Timeline& timeline)
    {
        pugi::xml_attribute labels = element.attribute("tm:labels");
        if (!labels) {
            return;
        }
        auto entries = SvgSyntax::frameEntries(labels.value());
        if (!entries) {
            problem("frame labels malformed, ignored", labels.value());
            return;
        }
        for (auto& [frame, label] : *entries) {
            if (frame < 1 || frame > timeline.totalFrames || label.empty()) {
                problem("frame label outside the frames ignored", std::to_string(frame) + ": " + label);
                continue;
            }
            // The last label for a frame wins: frame 3 with a and then again with b leaves only b.
            // Frames are therefore unique, and the sort below orders by frame alone.
            auto same = std::find_if(timeline.labels.begin(), timeline.labels.end(),
                                     [frame = frame](const auto& entry) { return entry.first == frame; });
            if (same != timeline.labels.end()) {
                same->second = label;
            } else {
                timeline.labels.emplace_back(frame, label);
            }
        }
        std::sort(timeline.labels.begin(), timeline.labels.end());
    }

    // Reads one child element into a template, or gives nullopt when it is not a node. The tag
    // decides the kind, then the common attributes and the frame keys are read, and last the
    // content. graphic comes at the end because it strips the element, and readTrack after
    // readNodeAttributes because the track starts from the node's transform.
    std::optional<NodeTemplate> buildNode(pugi::xml_node element, const MovieContainer::Timeline* clip,
                                          MovieContainer::Timeline::Track& track)
    {
        std::string_view tag = element.name();
        if (tag == "defs" || QUIET_ELEMENTS.count(tag)) {
            return std::nullopt;
        }
        NodeTemplate node;
        node.name = element.attribute("tm:name").value();
        _context.push_back(node.name.empty() ? "<" + std::string(tag) + ">" : node.name);
        // Takes the name off the path at each return below, and also when an exception passes.
        struct Pop
        {
            std::vector<std::string>& context;
            ~Pop() { context.pop_back(); }
        } pop{_context};

        bool positioned = false;
        if (tag == "g" && std::string_view(element.attribute("tm:kind").value()) == "shape") {
            // The whole group becomes one drawing; its children are not nodes and cannot be found
            // by name.
            node.kind = Kind::Shape;
        } else if (tag == "g") {
            if (element.attribute("tm:kind")) {
                problem("node kind unknown, read as a container", element.attribute("tm:kind").value());
            }
            for (pugi::xml_attribute attribute : element.attributes()) {
                std::string_view name = attribute.name();
                if (!NODE_ATTRIBUTES.count(name) && !startsWith(name, "xmlns")) {
                    problemOnce("attribute ignored on a container", name);
                }
            }
        } else if (DRAWING_ELEMENTS.count(tag)) {
            node.kind = Kind::Shape;
        } else if (tag == "text" && element.attribute("tm:field")) {
            node.kind = Kind::TextField;
            // A field or a symbol instance keeps no markup, so x and y have to go into its
            // transform. A static text, image or shape carries them in its markup instead.
            positioned = true;
        } else if (tag == "text") {
            node.kind = Kind::StaticText;
        } else if (tag == "image") {
            node.kind = Kind::Bitmap;
        } else if (tag == "use") {
            std::string_view href = element.attribute("href").value();
            if (href.empty()) {
                href = element.attribute("xlink:href").value();
            }
            if (!startsWith(href, "#") || href.size() < 2) {
                problem("use without a #symbol reference skipped", href);
                return std::nullopt;
            }
            std::string target(href.substr(1));
            // A use of a definition is drawn as markup. Another target is taken for a symbol
            // without checking that it exists, as it may come from another file through the
            // resolver; a missing one shows only in instantiate.
            if (_definitionIds.count(target)) {
                node.kind = Kind::Shape;
            } else {
                node.useSymbol = target;
                positioned = true;
            }
        } else {
            problemOnce("unknown element skipped", tag);
            return std::nullopt;
        }

        readNodeAttributes(element, node, positioned);
        if (clip) {
            readTrack(element, node, *clip, track);
        } else if (element.attribute("tm:keys") || element.attribute("tm:visible")) {
            problem("frame keys outside a clip ignored", tag);
        }

        switch (node.kind) {
        case Kind::Container:
        case Kind::Clip:
            readContainer(element, node);
            break;
        case Kind::TextField:
            readTextField(element, node);
            break;
        default:
            if (node.useSymbol.empty()) {
                node.graphic = graphic(element);
            }
            break;
        }
        return node;
    }

    void readNodeAttributes(pugi::xml_node element, NodeTemplate& node, bool positioned)
    {
        if (pugi::xml_attribute transform = element.attribute("transform")) {
            auto matrix = MovieMatrix::fromSvg(transform.value());
            if (matrix) {
                node.transform = *matrix;
            } else {
                problem("transform malformed, ignored", transform.value());
            }
        }
        if (positioned) {
            double x = number(element, "x", 0);
            double y = number(element, "y", 0);
            node.transform = node.transform * MovieMatrix::translation(x, y);
        }
        if (pugi::xml_attribute opacity = element.attribute("opacity")) {
            auto values = SvgSyntax::numbers(opacity.value());
            if (values && values->size() == 1) {
                node.colorTransform.alphaMultiplier = std::clamp((*values)[0], 0.0, 1.0);
            } else {
                problem("opacity malformed, ignored", opacity.value());
            }
        }
        if (pugi::xml_attribute ct = element.attribute("tm:color-transform")) {
            auto values = SvgSyntax::numbers(ct.value());
            if (!values || values->empty() || values->size() > 8) {
                problem("colour transform malformed, ignored", ct.value());
            } else {
                // The order of the values in the attribute: four multipliers, then four offsets.
                // Multipliers are held to 255 either way and offsets to 1020; a shorter list
                // leaves the later fields as they are.
                double* fields[8] = {
                    &node.colorTransform.redMultiplier,  &node.colorTransform.greenMultiplier,
                    &node.colorTransform.blueMultiplier, &node.colorTransform.alphaMultiplier,
                    &node.colorTransform.redOffset,      &node.colorTransform.greenOffset,
                    &node.colorTransform.blueOffset,     &node.colorTransform.alphaOffset};
                // Saved because the loop may overwrite the alpha multiplier: opacity 0.5 with the
                // values 1 1 1 0.8 ends as 0.4.
                double opacity = node.colorTransform.alphaMultiplier;
                for (std::size_t i = 0; i < values->size(); ++i) {
                    *fields[i] = std::clamp((*values)[i], i < 4 ? -255.0 : -1020.0, i < 4 ? 255.0 : 1020.0);
                }
                node.colorTransform.alphaMultiplier *= opacity;
            }
        }
        if (pugi::xml_attribute filters = element.attribute("tm:filters")) {
            readFilters(filters.value(), node.filters);
        }
    }

    // Reads an attribute that must hold exactly one number; fallback stands in for a missing one
    // without a word and for a malformed one with a report.
    double number(pugi::xml_node element, const char* name, double fallback)
    {
        pugi::xml_attribute attribute = element.attribute(name);
        if (!attribute) {
            return fallback;
        }
        auto values = SvgSyntax::numbers(attribute.value());
        if (!values || values->size() != 1) {
            problem(std::string(name) + " malformed, ignored", attribute.value());
            return fallback;
        }
        return (*values)[0];
    }

    // Keeps the readable filters in their order and reports the others; a list that cannot be
    // split into functions is dropped as a whole. A good filter leaves by continue, so the report
    // at the end of the loop is reached by unknown names, wrong argument counts and unreadable
    // values alike.
    void readFilters(std::string_view text, std::vector<MovieFilter>& out)
    {
        auto items = SvgSyntax::functions(text);
        if (!items) {
            problem("filters malformed, ignored", text);
            return;
        }
        for (const SvgSyntax::Function& item : *items) {
            std::vector<std::string> args;
            std::string_view rest = item.arguments;
            while (!(rest = SvgSyntax::trim(rest)).empty()) {
                std::size_t end = rest.find_first_of(" \t\r\n,");
                args.emplace_back(rest.substr(0, end));
                rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
                SvgSyntax::skipSeparators(rest);
            }
            // A missing argument gives the fallback, an unreadable one nullopt, so the two stay
            // apart. The number must use up the token, which refuses one like 4px; a number out of
            // range is clamped, not refused.
            auto amount = [&](std::size_t i, double fallback, double low,
                              double high) -> std::optional<double> {
                if (i >= args.size()) {
                    return fallback;
                }
                std::string_view token = args[i];
                auto value = SvgSyntax::readNumber(token);
                if (!value || !token.empty()) {
                    return std::nullopt;
                }
                return std::clamp(*value, low, high);
            };
            const double max = MAX_FILTER_AMOUNT;
            if (item.name == "blur" && !args.empty() && args.size() <= 2) {
                auto bx = amount(0, 4, 0, max);
                // The second blur defaults to the first: blur(6) means 6 by 6. The 4 in value_or
                // does not reach a filter, since an unreadable bx fails the test below.
                auto by = amount(1, bx.value_or(4), 0, max);
                if (bx && by) {
                    out.push_back(MovieFilter::blur(*bx, *by));
                    continue;
                }
            } else if (item.name == "drop-shadow" && args.size() <= 6) {
                // Each argument has a default, so a drop-shadow without arguments gets distance 4,
                // angle 45, black, alpha 1 and a blur of 4 by 4.
                auto distance = amount(0, 4, -max, max);
                auto angle = amount(1, 45, -360000, 360000);
                std::optional<std::uint32_t> color = args.size() > 2 ? SvgSyntax::color(args[2]) : 0x000000u;
                auto alpha = amount(3, 1, 0, 1);
                auto bx = amount(4, 4, 0, max);
                auto by = amount(5, bx.value_or(4), 0, max);
                if (distance && angle && color && alpha && bx && by) {
                    out.push_back(MovieFilter::dropShadow(*distance, *angle, *color, *alpha, *bx, *by));
                    continue;
                }
            }
            problem("filter malformed, ignored", item.name + "(" + item.arguments + ")");
        }
    }

    void readTrack(pugi::xml_node element, const NodeTemplate& node, const MovieContainer::Timeline& clip,
                   MovieContainer::Timeline::Track& track)
    {
        // Used for the frames before the first key; a key's matrix then replaces it and is not
        // multiplied with it.
        track.base = node.transform;
        if (pugi::xml_attribute keys = element.attribute("tm:keys")) {
            auto entries = SvgSyntax::frameEntries(keys.value());
            if (!entries) {
                problem("frame keys malformed, ignored", keys.value());
            } else {
                for (const auto& [frame, text] : *entries) {
                    auto matrix = MovieMatrix::fromSvg(text);
                    if (frame < 1 || frame > clip.totalFrames || !matrix) {
                        problem("frame key ignored", std::to_string(frame) + ": " + text);
                        continue;
                    }
                    track.keys.emplace_back(frame, *matrix);
                }
                // A later key for the same frame wins.
                std::stable_sort(track.keys.begin(), track.keys.end(),
                                 [](const auto& l, const auto& r) { return l.first < r.first; });
                // Equal frames stand together in their written order, so overwriting the last
                // entry keeps the latest: 5 A, 2 B, 5 C becomes 2 B, 5 C. transformAt needs the
                // rising order for its binary search.
                std::vector<std::pair<int, MovieMatrix>> unique;
                for (const auto& key : track.keys) {
                    if (!unique.empty() && unique.back().first == key.first) {
                        unique.back() = key;
                    } else {
                        unique.push_back(key);
                    }
                }
                track.keys = std::move(unique);
            }
        }
        if (pugi::xml_attribute visible = element.attribute("tm:visible")) {
            auto ranges = SvgSyntax::frameRanges(visible.value());
            if (!ranges) {
                problem("visible frames malformed, ignored", visible.value());
                return;
            }
            for (auto [first, last] : *ranges) {
                if (first < 1 || first > clip.totalFrames) {
                    problem("visible frames outside the clip ignored", std::to_string(first));
                    continue;
                }
                // In a clip of 10 frames a range of 8 to 20 is stored as 8 to 10.
                track.shown.emplace_back(first, std::min(last, clip.totalFrames));
            }
            // visibleAt takes an empty list as every frame. Frames start at 1, so the range 0 to 0
            // matches none and keeps the child hidden.
            if (track.shown.empty()) {
                // Shown in no frame at all.
                track.shown.emplace_back(0, 0);
            }
        }
    }

    // Reads the box, the format and the text of a field. A malformed box, font size, colour or
    // alignment is reported and leaves a default in its place, and the rest is still read.
    void readTextField(pugi::xml_node element, NodeTemplate& node)
    {
        auto box = SvgSyntax::numbers(element.attribute("tm:field").value());
        if (!box || box->size() != 2 || (*box)[0] < 0 || (*box)[1] < 0) {
            problem("text field size malformed, read as 100 x 100", element.attribute("tm:field").value());
            box = std::vector<double>{100, 100};
        }
        node.fieldWidth = std::min((*box)[0], double(RgbaBitmap::MAX_SIDE));
        node.fieldHeight = std::min((*box)[1], double(RgbaBitmap::MAX_SIDE));

        MovieTextFormat& format = node.format;
        if (auto family = SvgSyntax::trim(element.attribute("font-family").value()); !family.empty()) {
            format.font = std::string(family);
        }
        if (pugi::xml_attribute size = element.attribute("font-size")) {
            std::string_view text = SvgSyntax::trim(size.value());
            // readNumber moves text past the number, so what is left is the unit: 12 and 12px
            // pass, 12pt is reported.
            auto value = SvgSyntax::readNumber(text);
            if (value && (text.empty() || text == "px") && *value >= 0) {
                format.size = std::min(*value, 1000.0);
            } else {
                problem("font size malformed, ignored", size.value());
            }
        }
        if (pugi::xml_attribute fill = element.attribute("fill")) {
            auto color = SvgSyntax::color(fill.value());
            if (color) {
                format.color = *color;
            } else {
                problem("text colour malformed, ignored", fill.value());
            }
        }
        std::string_view weight = SvgSyntax::trim(element.attribute("font-weight").value());
        auto weightNumber = SvgSyntax::numbers(weight);
        // Numbers from 600 up count as bold, so 700 is bold and 500 is not; other words leave the
        // text regular.
        format.bold = weight == "bold" || weight == "bolder" ||
                      (weightNumber && weightNumber->size() == 1 && (*weightNumber)[0] >= 600);
        std::string_view style = SvgSyntax::trim(element.attribute("font-style").value());
        format.italic = style == "italic" || style == "oblique";
        std::string_view align = SvgSyntax::trim(element.attribute("tm:align").value());
        if (align == "center") {
            format.align = MovieTextFormat::Align::Center;
        } else if (align == "right") {
            format.align = MovieTextFormat::Align::Right;
        } else if (align == "justify") {
            format.align = MovieTextFormat::Align::Justify;
        } else if (!align.empty() && align != "left") {
            problem("text alignment unknown, read as left", align);
        }
        collectText(element, node.text);
    }

    // Joins the text of nested elements such as tspan in document order with nothing between them,
    // so that a text split over several tspans comes out as one string.
    static void collectText(pugi::xml_node element, std::string& out)
    {
        for (pugi::xml_node child : element.children()) {
            if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
                out += child.value();
            } else if (child.type() == pugi::node_element) {
                collectText(child, out);
            }
        }
    }
};

// Fills the file through a Parser that lives only for this call. On an exception the half-read
// file is freed, while the lines already added to problems stay with the caller. The source is set
// before the run because the messages carry it.
std::shared_ptr<MovieFile> MovieFile::parse(std::string_view svg, const std::string& source,
                                            std::vector<std::string>& problems)
{
    std::shared_ptr<MovieFile> file(new MovieFile());
    file->_source = source;
    Parser(*file, problems).run(svg);
    return file;
}

// Defaulted here because NodeTemplate is complete at this point, and the unique_ptrs in _symbols
// need the full type to delete it.
MovieFile::~MovieFile() = default;

// Builds a new tree of nodes at each call; the drawing data and timelines behind it are shared
// with the template. The symbol name is noted on the root after instantiate, and a nested instance
// made here keeps its own, since the outer call overwrites the node's name but not its symbol
// name.
std::shared_ptr<MovieNode> MovieFile::createSymbol(const std::string& name) const
{
    auto it = _symbols.find(name);
    if (it == _symbols.end()) {
        throw ClassNotFoundError("MovieFile::createSymbol :: no symbol of that name >> " + name + " in " +
                                 _source);
    }
    SymbolScope scope(name);
    std::shared_ptr<MovieNode> node = instantiate(*it->second);
    node->_symbolName = name;
    return node;
}

// Turns one template and its children into live nodes. Must run under a SymbolScope, because its
// messages read both ends of the chain. The name, transform, colours and filters are written last
// and for each kind alike, so those of a use take the place of the ones on the used symbol's root.
std::shared_ptr<MovieNode> MovieFile::instantiate(const NodeTemplate& t) const
{
    Building& state = building();
    // Counts over nested symbols too: the depth limit alone would not stop symbols that each use
    // the next one ten times, which grow tenfold per level.
    if (++state.nodes > MAX_INSTANCE_NODES) {
        throw std::runtime_error("MovieFile::createSymbol :: symbol too large >> " + state.chain.front() +
                                 " in " + _source);
    }
    std::shared_ptr<MovieNode> node;
    if (!t.useSymbol.empty()) {
        // A resolver, once set, decides for each name, also for symbols of this file; the file's
        // own table is searched only without one.
        if (_resolver) {
            node = _resolver(t.useSymbol);
        } else if (hasSymbol(t.useSymbol)) {
            node = createSymbol(t.useSymbol);
        }
        if (!node) {
            throw ClassNotFoundError("MovieFile::createSymbol :: missing symbol >> " + t.useSymbol +
                                     " (used in " + state.chain.back() + ", " + _source + ")");
        }
    } else if (t.kind == Kind::Container || t.kind == Kind::Clip) {
        auto container = std::make_shared<MovieContainer>();
        container->setTimeline(t.timeline);
        container->_children.reserve(t.children.size());
        for (std::size_t i = 0; i < t.children.size(); ++i) {
            std::shared_ptr<MovieNode> child = instantiate(t.children[i]);
            if (child->_parent) {
                // A node from a resolver may still sit in another container. It has to leave
                // before _track is set, since detach resets that to -1.
                child->_parent->removeChild(*child);
            }
            child->_parent = container.get();
            child->_track = t.timeline ? static_cast<int>(i) : -1;
            container->_children.push_back(std::move(child));
        }
        // Needs the children and their tracks in place; it puts the first frame's transform and
        // visibility over what the children's templates gave.
        container->applyFrame();
        node = container;
    } else if (t.kind == Kind::TextField) {
        auto field = std::make_shared<MovieTextField>();
        field->setDefaultTextFormat(t.format);
        field->setFieldSize(t.fieldWidth, t.fieldHeight);
        field->setText(t.text);
        node = field;
    } else {
        node = std::make_shared<MovieGraphic>(t.kind, t.graphic);
    }
    node->_name = t.name;
    node->_transform = t.transform;
    // Leaves the transform to the timeline: with the flag set, applyFrame of the surrounding clip
    // would skip it.
    node->_transformByCode = false;
    node->_colorTransform = t.colorTransform;
    node->_filters = t.filters;
    return node;
}

} // namespace plat
