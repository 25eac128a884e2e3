// Review aid for the packaged movies: loads every movie under assets/swf/ through the game's
// movie library (reporting every problem), dresses each character action with part movies the
// way the game does, and draws contact sheets of all frames and every interface symbol as PNGs.
// An interface symbol is drawn as its screen shows it: its frame texture in posBackground, and
// what the output folder's mocks.txt (tools/movies/make_movies.py --mocks) puts into its
// placeholders: icons, a still figure, other symbols, and the texts the code sets (mocks.svg).
//
// Usage: preview_movies <repo root> <output folder>
//        preview_movies --shots <repo root> <list file>
// The second form draws single dressed frames for other review sheets: each line of the list is
// "out.png action frame head clothing weapon scale", and the picture is 360 x 300 at that scale
// with the figure's feet 12 px (at that scale) above its bottom centre.
#include "platform/core/ClassRegistry.h"
#include "platform/io/ImageCodec.h"
#include "platform/movie/MovieContainer.h"
#include "platform/movie/MovieLibrary.h"
#include "platform/movie/MovieRenderer.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The gear numbers of the worn head, clothing and weapon (the number in their part symbols'
// names); 0 wears nothing there.
struct Dressing
{
    std::string name;
    int head, clothing, weapon;
};

// The slots of an action clip and the part movie folder that fills each.
const std::vector<std::pair<std::string, std::string>> kSlots = {
    {"head", "hair"},
    {"back_hair", "back_hair"},
    {"body", "body"},
    {"hip", "hip"},
    {"l_foot", "l_foot"},
    {"l_hand", "l_hand"},
    {"l_lowerarm", "l_lowerarm"},
    {"l_lowerleg", "l_lowerleg"},
    {"l_upperarm", "l_upperarm"},
    {"l_upperleg", "l_upperleg"},
    {"r_foot", "r_foot"},
    {"r_hand", "r_hand"},
    {"r_lowerarm", "r_lowerarm"},
    {"r_lowerleg", "r_lowerleg"},
    {"r_upperarm", "r_upperarm"},
    {"r_upperleg", "r_upperleg"},
    {"l_weapon", "l_weapon"},
    {"r_weapon", "r_weapon"},
};

std::string readFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writePng(const plat::RgbaBitmap& bitmap, const fs::path& file)
{
    plat::RgbaImage image;
    image.width = bitmap.width();
    image.height = bitmap.height();
    image.pixels.assign(bitmap.data(), bitmap.data() + bitmap.stride() * bitmap.height());
    plat::ImageCodec::writePng(image, file.string());
    std::printf("preview_movies: %s\n", file.c_str());
}

// Empties a slot and puts the part symbol in it, as the game's dressing does; a gear id of 0
// leaves what the action movie draws there.
void dress(plat::MovieContainer& action, const Dressing& dressing, plat::ClassRegistry& registry)
{
    for (const auto& [slot, part] : kSlots) {
        auto node = action.getChildByName(slot);
        auto* holder = node ? node->asContainer() : nullptr;
        if (holder == nullptr) {
            std::printf("preview_movies: slot missing >> %s\n", slot.c_str());
            continue;
        }
        const bool head = slot == "head" || slot == "back_hair";
        const bool weapon = slot == "l_weapon" || slot == "r_weapon";
        const int id = head ? dressing.head : weapon ? dressing.weapon : dressing.clothing;
        if (id == 0) {
            continue;
        }
        holder->removeChildren();
        const std::string symbol = std::to_string(id) + "_" + part;
        holder->addChild(registry.create<plat::MovieNode>(symbol));
    }
    if (auto back = action.getChildByName("back"); back && back->asContainer()) {
        back->asContainer()->removeChildren();
    }
}

void fillCell(plat::RgbaBitmap& sheet, int x0, int y0, int w, int h, std::uint32_t colour, int groundY)
{
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            sheet.setPixel(x, y, y == groundY ? 0xFF9A8060 : colour);
        }
    }
}

// The dressed figure of each action in frames at the given scale: one action per row (or per
// several rows when it has more frames than columns), one frame per cell.
void actionSheet(const std::vector<std::string>& actions, const Dressing& dressing, double scale, int columns,
                 plat::ClassRegistry& registry, const fs::path& out)
{
    const int cellW = static_cast<int>(300 * scale), cellH = static_cast<int>(300 * scale);
    const double ground = 24 * scale;
    std::vector<int> firstRow;
    int rows = 0;
    for (const auto& name : actions) {
        auto symbol = registry.create<plat::MovieNode>("ActionBase." + name);
        const int frames = symbol->asContainer()->getChildByName("action")->asContainer()->totalFrames();
        firstRow.push_back(rows);
        rows += (frames + columns - 1) / columns;
    }
    plat::RgbaBitmap sheet(cellW * columns, cellH * rows);
    sheet.fill(0xFF3A281C);
    double worstShift = 0;
    std::string worstAction;
    for (std::size_t i = 0; i < actions.size(); ++i) {
        auto symbol = registry.create<plat::MovieNode>("ActionBase." + actions[i]);
        auto* action = symbol->asContainer()->getChildByName("action")->asContainer();
        dress(*action, dressing, registry);
        double reachLeft = 0, reachRight = 0;
        for (int frame = 1; frame <= action->totalFrames(); ++frame) {
            action->gotoAndStop(frame);
            // The figure's feet must stay on the ground line (no blade through the floor).
            plat::MovieRect figure;
            for (int k = 1; k < action->numChildren(); ++k) {
                figure = figure.united(action->getChildAt(k)->getBounds());
            }
            if (figure.bottom() > 3) {
                std::printf("preview_movies: %s frame %d of %s reaches %.0f below the ground\n",
                            actions[i].c_str(), frame, dressing.name.c_str(), figure.bottom());
            }
            reachLeft = std::min(reachLeft, figure.x);
            reachRight = std::max(reachRight, figure.right());
            const int x0 = (frame - 1) % columns * cellW;
            const int y0 = (firstRow[i] + (frame - 1) / columns) * cellH;
            fillCell(sheet, x0 + 1, y0 + 1, cellW - 2, cellH - 2, (i + frame) % 2 ? 0xFFF4E4C1 : 0xFFEAD7AE,
                     static_cast<int>(y0 + cellH - ground));
            plat::RgbaBitmap cell(cellW, cellH);
            plat::MovieRenderer::draw(*symbol, cell,
                                      plat::MovieMatrix::translation(cellW / 2.0, cellH - ground) *
                                          plat::MovieMatrix::scaling(scale, scale));
            sheet.drawBitmap(cell, x0, y0);
        }
        // How far off the body the game will centre this action (half the lopsidedness of its
        // frames' common bounds, the ground strip included).
        const plat::MovieRect strip = action->getChildAt(0)->getBounds();
        const double shift = (std::min(reachLeft, strip.x) + std::max(reachRight, strip.right())) / 2;
        if (std::abs(shift) > std::abs(worstShift)) {
            worstShift = shift;
            worstAction = actions[i];
        }
    }
    if (std::abs(worstShift) > 12) {
        std::printf("preview_movies: %s of %s is centred %.0f px off the body\n", worstAction.c_str(),
                    dressing.name.c_str(), worstShift);
    }
    writePng(sheet, out);
}

// The still, the held Standby frame and the strike frame of Attack_1 of every dressing, at
// three quarters of full size, nine dressings to a sheet.
void galleries(const std::vector<Dressing>& dressings, plat::ClassRegistry& registry, const fs::path& out)
{
    const double scale = 0.75;
    const int cellW = 240, cellH = 230, perSheet = 9;
    const std::vector<std::pair<std::string, int>> shots = {
        {"StaticBone", 1}, {"Standby", 6}, {"Attack_1", 5}};
    for (std::size_t first = 0; first < dressings.size(); first += perSheet) {
        const std::size_t n = std::min<std::size_t>(perSheet, dressings.size() - first);
        plat::RgbaBitmap sheet(cellW * static_cast<int>(n), cellH * static_cast<int>(shots.size()));
        sheet.fill(0xFF3A281C);
        for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t row = 0; row < shots.size(); ++row) {
                auto symbol = registry.create<plat::MovieNode>("ActionBase." + shots[row].first);
                auto* action = symbol->asContainer()->getChildByName("action")->asContainer();
                dress(*action, dressings[first + i], registry);
                action->gotoAndStop(shots[row].second);
                const int x0 = static_cast<int>(i) * cellW, y0 = static_cast<int>(row) * cellH;
                fillCell(sheet, x0 + 1, y0 + 1, cellW - 2, cellH - 2, (i + row) % 2 ? 0xFFF4E4C1 : 0xFFEAD7AE,
                         y0 + cellH - 14);
                plat::RgbaBitmap cell(cellW, cellH);
                plat::MovieRenderer::draw(*symbol, cell,
                                          plat::MovieMatrix::translation(cellW / 2.0 - 10, cellH - 14) *
                                              plat::MovieMatrix::scaling(scale, scale));
                sheet.drawBitmap(cell, x0, y0);
            }
        }
        writePng(sheet, out / ("gallery_" + std::to_string(first / perSheet + 1) + ".png"));
    }
}

// The --shots form: one dressed frame per line of the list file.
int shots(const fs::path& root, const fs::path& list, plat::ClassRegistry& registry)
{
    for (const auto& entry : fs::recursive_directory_iterator(root / "assets" / "swf")) {
        if (entry.path().extension() == ".svg") {
            plat::MovieLibrary::load(readFile(entry.path()), fs::relative(entry.path(), root).string(),
                                     registry);
        }
    }
    std::istringstream lines(readFile(list));
    int count = 0;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string out, action;
        int frame = 1;
        Dressing dressing;
        double scale = 0.5;
        if (!(fields >> out >> action >> frame >> dressing.head >> dressing.clothing >> dressing.weapon >>
              scale)) {
            continue;
        }
        auto symbol = registry.create<plat::MovieNode>("ActionBase." + action);
        auto* clip = symbol->asContainer()->getChildByName("action")->asContainer();
        dress(*clip, dressing, registry);
        clip->gotoAndStop(frame);
        const int w = static_cast<int>(360 * scale), h = static_cast<int>(300 * scale);
        plat::RgbaBitmap canvas(w, h);
        plat::MovieRenderer::draw(*symbol, canvas,
                                  plat::MovieMatrix::translation(w / 2.0, h - 12 * scale) *
                                      plat::MovieMatrix::scaling(scale, scale));
        plat::RgbaImage image;
        image.width = w;
        image.height = h;
        image.pixels.assign(canvas.data(), canvas.data() + canvas.stride() * h);
        plat::ImageCodec::writePng(image, out);
        ++count;
    }
    std::printf("preview_movies: %d shots\n", count);
    return 0;
}

// ---- interface symbols as their screens show them

// The packaged textures by name, cut out of their atlas pages (a page is the PNG beside its XML).
class Textures
{
public:
    void loadFolder(const fs::path& folder)
    {
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().extension() != ".xml") {
                continue;
            }
            fs::path page = entry.path();
            page.replace_extension(".png");
            pugi::xml_document doc;
            if (!fs::exists(page) || !doc.load_file(entry.path().c_str())) {
                continue;
            }
            const std::string bytes = readFile(page);
            const plat::RgbaImage image = plat::ImageCodec::decodePng(
                {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
            for (const auto& sub : doc.child("TextureAtlas").children("SubTexture")) {
                const int x = sub.attribute("x").as_int(), y = sub.attribute("y").as_int();
                const int w = sub.attribute("width").as_int(), h = sub.attribute("height").as_int();
                plat::RgbaBitmap cut(w, h);
                for (int row = 0; row < h; ++row) {
                    std::copy_n(&image.pixels[(static_cast<std::size_t>(y + row) * image.width + x) * 4],
                                w * 4, cut.data() + static_cast<std::size_t>(row) * cut.stride());
                }
                _byName[sub.attribute("name").as_string()] = std::move(cut);
            }
        }
    }

    // A texture, or "frame+icon": the icon centred under the frame; null when one is missing.
    const plat::RgbaBitmap* find(const std::string& name)
    {
        if (auto it = _byName.find(name); it != _byName.end()) {
            return &it->second;
        }
        const std::size_t plus = name.find('+');
        if (plus == std::string::npos) {
            std::printf("preview_movies: no texture >> %s\n", name.c_str());
            return nullptr;
        }
        const plat::RgbaBitmap* frame = find(name.substr(0, plus));
        const plat::RgbaBitmap* icon = find(name.substr(plus + 1));
        if (!frame || !icon) {
            return nullptr;
        }
        plat::RgbaBitmap both(frame->width(), frame->height());
        both.drawBitmap(*icon, (frame->width() - icon->width()) / 2 - 1,
                        (frame->height() - icon->height()) / 2);
        both.drawBitmap(*frame, 0, 0);
        return &(_byName[name] = std::move(both));
    }

private:
    std::map<std::string, plat::RgbaBitmap> _byName;
};

// A bitmap resized to w x h by bilinear filtering of premultiplied colour.
plat::RgbaBitmap resized(const plat::RgbaBitmap& source, int w, int h)
{
    if (w == source.width() && h == source.height()) {
        plat::RgbaBitmap copy(w, h);
        copy.drawBitmap(source, 0, 0);
        return copy;
    }
    plat::RgbaBitmap out(w, h);
    const std::uint8_t* src = source.data();
    for (int y = 0; y < h; ++y) {
        const double sy = std::clamp((y + 0.5) * source.height() / h - 0.5, 0.0, source.height() - 1.0);
        const int y0 = static_cast<int>(sy), y1 = std::min(y0 + 1, source.height() - 1);
        for (int x = 0; x < w; ++x) {
            const double sx = std::clamp((x + 0.5) * source.width() / w - 0.5, 0.0, source.width() - 1.0);
            const int x0 = static_cast<int>(sx), x1 = std::min(x0 + 1, source.width() - 1);
            double sum[4] = {0, 0, 0, 0};
            const std::pair<int, int> taps[4] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
            const double weights[4] = {(1 - (sx - x0)) * (1 - (sy - y0)), (sx - x0) * (1 - (sy - y0)),
                                       (1 - (sx - x0)) * (sy - y0), (sx - x0) * (sy - y0)};
            for (int k = 0; k < 4; ++k) {
                const std::uint8_t* p =
                    src + (static_cast<std::size_t>(taps[k].second) * source.width() + taps[k].first) * 4;
                const double a = p[3] / 255.0 * weights[k];
                sum[0] += p[0] * a;
                sum[1] += p[1] * a;
                sum[2] += p[2] * a;
                sum[3] += a;
            }
            std::uint8_t* d = out.data() + (static_cast<std::size_t>(y) * w + x) * 4;
            if (sum[3] > 0) {
                for (int c = 0; c < 3; ++c) {
                    d[c] = static_cast<std::uint8_t>(std::lround(std::clamp(sum[c] / sum[3], 0.0, 255.0)));
                }
            }
            d[3] = static_cast<std::uint8_t>(std::lround(std::clamp(sum[3] * 255, 0.0, 255.0)));
        }
    }
    return out;
}

// What mocks.txt puts into one placeholder ("-": the symbol's origin): its kind and arguments.
struct Mock
{
    std::string child, kind;
    std::vector<std::string> args;
};

class SymbolSheets
{
public:
    SymbolSheets(const fs::path& root, const fs::path& out, plat::ClassRegistry& registry)
        : _root(root), _registry(registry)
    {
        _textures.loadFolder(root / "assets" / "textures" / "common");
        _textures.loadFolder(root / "assets" / "textures" / "icons");
        if (fs::exists(out / "mocks.svg")) {
            auto result = plat::MovieLibrary::load(readFile(out / "mocks.svg"), "mocks.svg", registry);
            for (const auto& line : result.errors) {
                std::printf("preview_movies: mocks.svg: %s\n", line.c_str());
            }
        }
        std::istringstream lines(fs::exists(out / "mocks.txt") ? readFile(out / "mocks.txt") : "");
        for (std::string line; std::getline(lines, line);) {
            std::istringstream words(line);
            std::string symbol;
            Mock mock;
            if (!(words >> symbol >> mock.child >> mock.kind)) {
                continue;
            }
            for (std::string word; words >> word;) {
                mock.args.push_back(word);
            }
            _mocks[symbol].push_back(std::move(mock));
        }
    }

    // The symbol at (ox, oy) on the canvas: its frame, itself, its placeholders' contents, the
    // texts the code sets.
    void draw(const std::string& name, plat::RgbaBitmap& canvas, double ox, double oy)
    {
        auto symbol = _registry.create<plat::MovieNode>(name);
        auto* root = symbol->asContainer();
        if (auto slot = root->getChildByName("posBackground")) {
            const plat::MovieRect box = slot->getBounds();
            const std::map<std::pair<int, int>, std::string> frames = {
                {{932, 560}, "panelbg"}, {{616, 400}, "popupbg"}, {{464, 260}, "confirm_box"}};
            auto frame = frames.find(
                {static_cast<int>(std::lround(box.width)), static_cast<int>(std::lround(box.height))});
            if (frame == frames.end()) {
                std::printf("preview_movies: %s: no frame of the size of posBackground\n", name.c_str());
            } else if (const plat::RgbaBitmap* picture = _textures.find(frame->second)) {
                canvas.drawBitmap(*picture, static_cast<int>(ox + slot->x()),
                                  static_cast<int>(oy + slot->y()));
            }
        }
        plat::MovieRenderer::draw(*symbol, canvas, plat::MovieMatrix::translation(ox, oy));
        std::string overlay;
        for (const Mock& mock : _mocks[name]) {
            double px = ox, py = oy;
            if (mock.child != "-") {
                auto place = root->getChildByName(mock.child);
                if (!place) {
                    std::printf("preview_movies: %s has no %s to mock\n", name.c_str(), mock.child.c_str());
                    continue;
                }
                px += place->x();
                py += place->y();
            }
            if (mock.kind == "overlay") {
                overlay = mock.args.at(0);
            } else {
                fill(mock, canvas, px, py);
            }
        }
        if (!overlay.empty()) {
            plat::MovieRenderer::draw(*_registry.create<plat::MovieNode>(overlay), canvas,
                                      plat::MovieMatrix::translation(ox, oy));
        }
    }

private:
    fs::path _root;
    plat::ClassRegistry& _registry;
    Textures _textures;
    std::map<std::string, std::vector<Mock>> _mocks;

    void texture(const std::string& name, plat::RgbaBitmap& canvas, double x, double y, int w, int h)
    {
        if (const plat::RgbaBitmap* picture = _textures.find(name)) {
            canvas.drawBitmap(resized(*picture, w, h), static_cast<int>(std::lround(x)),
                              static_cast<int>(std::lround(y)));
        }
    }

    void fill(const Mock& mock, plat::RgbaBitmap& canvas, double px, double py)
    {
        const auto& a = mock.args;
        auto num = [&](std::size_t i) { return std::stod(a.at(i)); };
        if (mock.kind == "icons") {
            // icons W H size gap textures...: a tiled grid, rows from the left.
            const double size = num(2), step = num(2) + num(3);
            const int columns = std::max(1, static_cast<int>((num(0) + num(3)) / step));
            for (std::size_t i = 4; i < a.size(); ++i) {
                const int k = static_cast<int>(i - 4);
                if ((k / columns) * step + size > num(1)) {
                    break;
                }
                texture(a[i], canvas, px + (k % columns) * step, py + (k / columns) * step,
                        static_cast<int>(size), static_cast<int>(size));
            }
        } else if (mock.kind == "row" || mock.kind == "column") {
            // row|column size step dx dy textures...
            const bool across = mock.kind == "row";
            for (std::size_t i = 4; i < a.size(); ++i) {
                const double at = (i - 4) * num(1);
                texture(a[i], canvas, px + num(2) + (across ? at : 0), py + num(3) + (across ? 0 : at),
                        static_cast<int>(num(0)), static_cast<int>(num(0)));
            }
        } else if (mock.kind == "plates") {
            // plates w h (x y)...: the common button texture at each place.
            for (std::size_t i = 2; i + 1 < a.size(); i += 2) {
                texture("btn", canvas, px + num(i), py + num(i + 1), static_cast<int>(num(0)),
                        static_cast<int>(num(1)));
            }
        } else if (mock.kind == "still") {
            // still picture.png: a still picture standing on its bottom centre.
            const std::string bytes = readFile(_root / a.at(0));
            const plat::RgbaImage image = plat::ImageCodec::decodePng(
                {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
            plat::RgbaBitmap picture(image.width, image.height);
            std::copy(image.pixels.begin(), image.pixels.end(), picture.data());
            canvas.drawBitmap(picture, static_cast<int>(px - image.width / 2.0),
                              static_cast<int>(py - image.height));
        } else if (mock.kind == "figure") {
            // figure head clothing weapon: the dressed still figure at scale 1, feet on the place.
            auto symbol = _registry.create<plat::MovieNode>("ActionBase.StaticBone");
            auto* clip = symbol->asContainer()->getChildByName("action")->asContainer();
            dress(*clip, {"mock", std::stoi(a.at(0)), std::stoi(a.at(1)), std::stoi(a.at(2))}, _registry);
            clip->gotoAndStop(1);
            plat::MovieRenderer::draw(*symbol, canvas, plat::MovieMatrix::translation(px, py));
        } else if (mock.kind == "symbol") {
            draw(a.at(0), canvas, px, py);
        } else if (mock.kind == "rows") {
            // rows symbol dx gap count: the symbol stacked as the rows of a list.
            const double height = _registry.create<plat::MovieNode>(a.at(0))->getBounds().height;
            for (int i = 0; i < std::stoi(a.at(3)); ++i) {
                draw(a.at(0), canvas, px + num(1), py + i * (height + num(2)));
            }
        } else {
            std::printf("preview_movies: unknown mock >> %s\n", mock.kind.c_str());
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "--shots") {
        return shots(argv[2], argv[3], plat::ClassRegistry::instance());
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: preview_movies <repo root> <output folder>\n");
        return 2;
    }
    const fs::path root = argv[1];
    const fs::path out = argv[2];
    fs::create_directories(out / "full");
    plat::ClassRegistry& registry = plat::ClassRegistry::instance();

    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root / "assets" / "swf")) {
        if (entry.path().extension() == ".svg") {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    int problems = 0;
    std::vector<std::string> actions, interface;
    for (const auto& file : files) {
        auto result = plat::MovieLibrary::load(readFile(file), fs::relative(file, root).string(), registry);
        for (const auto& line : result.errors) {
            std::printf("preview_movies: %s\n", line.c_str());
            ++problems;
        }
        for (const auto& symbol : result.symbols) {
            if (symbol.rfind("ActionBase.", 0) == 0) {
                actions.push_back(symbol.substr(11));
            } else if (symbol.rfind("UIMain.", 0) == 0 || file.parent_path() == root / "assets" / "swf") {
                interface.push_back(symbol);
            }
        }
    }

    // Every gear piece with a part movie is worn by at least one dressing, plus the bare dummy.
    std::map<std::string, std::vector<int>> gear;
    for (const char* folder : {"head", "clothing", "weapon"}) {
        for (const auto& entry : fs::directory_iterator(root / "assets" / "swf" / folder)) {
            const std::string stem = entry.path().stem().string();
            gear[folder].push_back(std::stoi(stem.substr(stem.find('_') + 1)));
        }
        std::sort(gear[folder].begin(), gear[folder].end());
    }
    std::vector<Dressing> dressings;
    const std::size_t count = std::max({gear["head"].size(), gear["clothing"].size(), gear["weapon"].size()});
    for (std::size_t i = 0; i < count; ++i) {
        const int head = gear["head"][i % gear["head"].size()];
        const int clothing = gear["clothing"][i % gear["clothing"].size()];
        const int weapon = gear["weapon"][i % gear["weapon"].size()];
        dressings.push_back(
            {std::to_string(head) + "-" + std::to_string(clothing) + "-" + std::to_string(weapon), head,
             clothing, weapon});
    }
    dressings.push_back({"bare", 0, 0, 0});

    // Every action at the game's scale for each dressing; the first two at full size, frame by
    // frame; and one still of every dressing side by side.
    for (const auto& dressing : dressings) {
        actionSheet(actions, dressing, 0.5, 14, registry, out / ("actions_" + dressing.name + ".png"));
    }
    for (std::size_t k = 0; k < 2; ++k) {
        for (const auto& name : actions) {
            actionSheet({name}, dressings[k], 1.0, 5, registry,
                        out / "full" / (dressings[k].name + "_" + name + ".png"));
        }
    }
    galleries(dressings, registry, out);

    SymbolSheets sheets(root, out, registry);
    for (const auto& name : interface) {
        plat::RgbaBitmap canvas(960, 640);
        canvas.fill(0xFF5A6E7A);
        sheets.draw(name, canvas, 0, 0);
        writePng(canvas, out / (name + ".png"));
    }
    std::printf("preview_movies: %zu files, %zu actions, %zu interface symbols, %d problems\n", files.size(),
                actions.size(), interface.size(), problems);
    return problems == 0 ? 0 : 1;
}
