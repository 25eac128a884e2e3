/*
 * Finds the drawn size of graphics by putting their markup into a temporary SVG document and
 * asking librsvg for each ink rectangle. The result is kept in the graphic's data, which several
 * nodes may share, so it is measured once. measureBelow must run before computeBounds can give a
 * real size, since computeBounds only reads the stored value.
 */
#include "platform/movie/MovieGraphic.h"

#include "platform/movie/MovieContainer.h"
#include "platform/movie/RsvgDocument.h"

#include <exception>

namespace plat {

namespace {

// Walks the tree depth first and lists data that has no bounds yet. The seen set keeps data shared
// by several nodes from being listed twice.
void collectUnmeasured(const MovieNode& node, std::vector<const MovieGraphicData*>& out,
                       std::unordered_set<const MovieGraphicData*>& seen)
{
    if (const auto* container = node.asContainer()) {
        for (const auto& child : container->children()) {
            collectUnmeasured(*child, out, seen);
        }
        return;
    }
    if (const auto* graphic = dynamic_cast<const MovieGraphic*>(&node)) {
        const MovieGraphicData* data = &graphic->data();
        if (!data->bounds && seen.insert(data).second) {
            out.push_back(data);
        }
    }
}

const char* const DOCUMENT_START = "<svg xmlns=\"http://www.w3.org/2000/svg\" "
                                   "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"1\" height=\"1\">";

// Measures the graphics in one document; throws when librsvg refuses it.
void measure(const std::vector<const MovieGraphicData*>& graphics)
{
    std::string defs;
    std::string body;
    // Shared by the whole batch, so a definition used by several graphics is written once and its
    // id isn't repeated in the document.
    std::unordered_set<const MovieDefinitions::Entry*> written;
    for (std::size_t i = 0; i < graphics.size(); ++i) {
        MovieGraphic::appendDefinitions(*graphics[i], defs, written);
        body += "<g id=\"m" + std::to_string(i) + "\">" + graphics[i]->markup + "</g>";
    }
    RsvgDocument document(DOCUMENT_START + ("<defs>" + defs + "</defs>") + body + "</svg>");
    std::vector<MovieRect> results;
    results.reserve(graphics.size());
    for (std::size_t i = 0; i < graphics.size(); ++i) {
        results.push_back(document.inkRect("m" + std::to_string(i)));
    }
    // Stored only after every query has succeeded: an exception before this point leaves all
    // bounds unset for the caller's retry.
    for (std::size_t i = 0; i < graphics.size(); ++i) {
        graphics[i]->bounds = results[i];
    }
}

} // namespace

MovieGraphic::MovieGraphic(Kind kind, std::shared_ptr<const MovieGraphicData> data)
    : MovieNode(kind), _data(std::move(data))
{
}

void MovieGraphic::measureBelow(const MovieNode& root)
{
    std::vector<const MovieGraphicData*> graphics;
    std::unordered_set<const MovieGraphicData*> seen;
    collectUnmeasured(root, graphics, seen);
    if (graphics.empty()) {
        return;
    }
    try {
        measure(graphics);
    } catch (const std::exception&) {
        // Find the one librsvg refuses: it draws nothing, the others keep their size.
        for (const MovieGraphicData* graphic : graphics) {
            try {
                measure({graphic});
            } catch (const std::exception&) {
                // An empty rectangle still counts as measured, so later calls don't try this
                // graphic again.
                graphic->bounds = MovieRect{};
            }
        }
    }
}

void MovieGraphic::appendDefinitions(const MovieGraphicData& data, std::string& out,
                                     std::unordered_set<const MovieDefinitions::Entry*>& written)
{
    if (!data.definitions) {
        return;
    }
    std::vector<const std::string*> pending;
    for (const std::string& id : data.references) {
        pending.push_back(&id);
    }
    // An entry is marked as written before its references are followed, so a cycle ends: with a
    // using b and b using a, the second visit to a is skipped. Ids without an entry are skipped
    // too.
    while (!pending.empty()) {
        const std::string* id = pending.back();
        pending.pop_back();
        auto it = data.definitions->entries.find(*id);
        if (it == data.definitions->entries.end() || !written.insert(&it->second).second) {
            continue;
        }
        out += it->second.markup;
        for (const std::string& next : it->second.references) {
            pending.push_back(&next);
        }
    }
}

MovieRect MovieGraphic::computeBounds() const
{
    // Unmeasured data gives an empty rectangle, the same as a refused graphic.
    return _data->bounds.value_or(MovieRect{});
}

} // namespace plat
