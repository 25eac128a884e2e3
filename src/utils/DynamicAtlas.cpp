/*
 * Draws movie nodes into bitmaps, packs these onto one page and turns the page and an XML
 * description into a texture atlas or a bitmap font. Both bakes take the same path: beginBake
 * resets the state, drawItem adds one item to _items for each picture, layoutChildren places the
 * items, checkSize tests the page, and a canvas draws it. A local guard calls endBake on every way
 * out. Since _items, _margin and _currentLab belong to the object, it can run one bake at a time.
 * The texture limit, the bake count and the file saver are shared by all objects and have no lock.
 */
#include "utils/DynamicAtlas.h"

#include "data/Config.h"
#include "platform/display/BitmapFont.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"
#include "platform/io/Files.h"
#include "platform/io/ImageCodec.h"
#include "platform/movie/BitmapCanvas.h"
#include "platform/movie/MovieColorTransform.h"
#include "platform/movie/MovieContainer.h"
#include "platform/movie/MovieRenderer.h"
#include "platform/movie/MovieTextField.h"
#include "utils/GF.h"
#include "utils/Logger.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>

namespace vk::utils {

namespace {

constexpr const char* SOURCE = "DynamicAtlas";

// Returned by reference, so that setMaxTextureSize and maxTextureSize work on the same value,
// which all atlases share.
int& maxTextureSide()
{
    static int side = DynamicAtlas::DEFAULT_MAX_TEXTURE_SIZE;
    return side;
}

int& bakes()
{
    static int count = 0;
    return count;
}

// Limits the margin while it is still unsigned: a huge value cast straight to int could turn
// negative. With a limit of 4096, a margin of 5000 becomes 4096, and a bake then fails in
// checkSize, since two such margins alone make 8192 pixels.
int clampedMargin(unsigned margin)
{
    return static_cast<int>(
        std::min<unsigned>(margin, static_cast<unsigned>(DynamicAtlas::maxTextureSize())));
}

// The area a drawing of node with that transform and those filters covers, in its parent's
// space, whole pixels, with the margin around it; at least 1 x 1.
plat::MovieRect realBounds(const plat::MovieNode& node, const plat::MovieMatrix& transform,
                           const std::vector<plat::MovieFilter>& filters, int margin)
{
    // Whole pixels outwards, so that no partly covered pixel is cut off.
    auto roundedOut = [](const plat::MovieRect& r) {
        // A span from 10.3 to 20.6 becomes left 10 and width 21 - 10 = 11. Rounding the width
        // alone would give 11 from the wrong start for other values, so both edges are rounded and
        // then subtracted.
        double left = std::floor(r.x);
        double top = std::floor(r.y);
        return plat::MovieRect{left, top, std::ceil(r.right()) - left, std::ceil(r.bottom()) - top};
    };
    plat::MovieRect bounds = roundedOut(transform.transformRect(node.localBounds()));
    // Measured from 0, 0 so that the filters work on the padded size; the position of the bounds
    // is added back after the last rounding. Bounds 11 wide with a margin of 2 start here as 15
    // wide.
    plat::MovieRect drawn{0, 0, bounds.width + 2.0 * margin, bounds.height + 2.0 * margin};
    // Each filter spreads the result of the one before.
    plat::MovieRect covered = drawn;
    for (const plat::MovieFilter& filter : filters) {
        covered = filter.coveredRect(covered);
        drawn = drawn.united(covered);
    }
    drawn = roundedOut(drawn).translated(bounds.x, bounds.y);
    // An empty node, or a frame that shows nothing, still needs a bitmap of at least one pixel.
    drawn.width = std::max(1.0, drawn.width);
    drawn.height = std::max(1.0, drawn.height);
    return drawn;
}

// A plain file name: letters, digits, "_", "-" and "." (not first), so that an atlas name can
// never reach outside the cache folder.
bool isFileName(const std::string& name)
{
    // The length includes the extension, so an atlas name can have at most 251 characters before
    // ".png" is added. Refusing a leading "." also rules out "." and "..".
    if (name.empty() || name.size() > 255 || name.front() == '.') {
        return false;
    }
    // Explicit ranges keep the answer independent of the locale. The bytes of a non-ASCII UTF-8
    // character match none of them, so such names are refused.
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-' || c == '.';
    });
}

// Writes into the cache folder the way the storage service's saveFile does: never over an
// existing file, through a temporary file and a rename (plat::AtomicFile), on a later frame.
void saveToCacheFolder(const std::string& name, std::vector<std::uint8_t> bytes)
{
    if (data::Config::GAME_TYPE == data::Config::GAME_WEB) {
        return;
    }
    if (!isFileName(name)) {
        Logger::error(SOURCE, "saveFile :: file name refused >> %s", name);
        return;
    }
    if (data::Config::APP_STORAGE.empty()) {
        Logger::error(SOURCE, "saveFile :: no cache folder >> %s", name);
        return;
    }
    std::filesystem::path file = std::filesystem::path(data::Config::APP_STORAGE) / name;
    // With an error code the test does not throw; when it can't tell, it returns false and the
    // write is tried.
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        return;
    }
    Logger::debug(SOURCE, "saveFile :: file >> %s", file.string());
    plat::Files::instance().writeFile(file, bytes, [](const plat::FileResult& result) {
        if (!result.ok()) {
            Logger::error(SOURCE, "saveFile :: %s", result.error);
        }
    });
}

DynamicAtlas::FileSaver& fileSaver()
{
    // Empty until setFileSaver is called, and empty again after a null saver; save tests this to
    // choose between the saver and the cache folder.
    static DynamicAtlas::FileSaver saver;
    return saver;
}

void save(const std::string& name, std::vector<std::uint8_t> bytes)
{
    if (fileSaver()) {
        fileSaver()(name, std::move(bytes));
    } else {
        saveToCacheFolder(name, std::move(bytes));
    }
}

std::string escaped(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    // One pass over the input, so that the "&" of an entity just added is not escaped again: R&D
    // becomes R&amp;D.
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string attribute(const char* name, const std::string& value)
{
    // The leading blank lets callers join attributes directly after a tag name or after each
    // other.
    return std::string(" ") + name + "=\"" + escaped(value) + "\"";
}

std::string attribute(const char* name, int value)
{
    return attribute(name, std::to_string(value));
}

// Element lines of a description: the root alone when it holds nothing, else its children one
// per line, indented by two blanks.
std::string element(const std::string& open, const std::string& tag, const std::vector<std::string>& children)
{
    if (children.empty()) {
        return open + "/>";
    }
    std::string out = open + ">";
    for (const std::string& child : children) {
        out += "\n";
        // A child may itself hold several lines, and each one gets two more blanks, so nesting
        // deepens the indent by itself. For a child of lines A and B, the first turn adds "  A"
        // with its line break and the second adds "  B" and stops. The test is <= so that an empty
        // child still gives a line.
        for (std::size_t start = 0; start <= child.size();) {
            std::size_t end = child.find('\n', start);
            out += "  " + child.substr(start, end == std::string::npos ? std::string::npos : end - start + 1);
            if (end == std::string::npos) {
                break;
            }
            start = end + 1;
        }
    }
    return out + "\n</" + tag + ">";
}

// The characters of a UTF-8 text with their code points; bytes that start no character are
// skipped.
std::vector<std::pair<std::string, char32_t>> characters(const std::string& text)
{
    std::vector<std::pair<std::string, char32_t>> out;
    for (std::size_t i = 0; i < text.size();) {
        auto lead = static_cast<unsigned char>(text[i]);
        // The high bits of the lead byte give the length of the sequence. A continuation byte
        // (10xxxxxx) fits none of the patterns and gives 0.
        std::size_t length = lead < 0x80           ? 1
                             : (lead >> 5) == 0x6  ? 2
                             : (lead >> 4) == 0xE  ? 3
                             : (lead >> 3) == 0x1E ? 4
                                                   : 0;
        // Also catches a sequence cut off by the end of the text, so the loop below never reads
        // past it.
        if (length == 0 || i + length > text.size()) {
            ++i;
            continue;
        }
        // The mask keeps the payload bits of the lead byte, and each further byte adds six. For
        // "é", bytes C3 A9: C3 & 1F = 3, then 3 << 6 | 29 = E9, which is code point 233.
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        bool valid = true;
        for (std::size_t k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            valid = valid && (next >> 6) == 0x2;
            code = (code << 6) | (next & 0x3F);
        }
        if (valid) {
            out.emplace_back(text.substr(i, length), code);
            i += length;
        } else {
            // Moves on by one byte, not by the whole length, because a valid character may start
            // right after the bad lead byte.
            ++i;
        }
    }
    return out;
}

std::vector<std::uint8_t> pixelsOf(const plat::RgbaBitmap& bitmap)
{
    // The cast comes first so that the product is computed in std::size_t and not in int.
    return {bitmap.data(), bitmap.data() + static_cast<std::size_t>(bitmap.stride()) * bitmap.height()};
}

// Leaves a clip at the frames it had, whatever the bake did to them.
class FrameKeeper
{
public:
    // Records the frame of the clip and of its direct clip children only, not of clips nested
    // deeper. The children are held by shared_ptr, so one that a frame change takes off the clip
    // still exists when the destructor sets its frame.
    explicit FrameKeeper(plat::MovieContainer& clip) : _clip(clip), _frame(clip.currentFrame())
    {
        for (const auto& child : clip.children()) {
            if (child->kind() == plat::MovieNode::Kind::Clip) {
                _children.emplace_back(child, child->asContainer()->currentFrame());
            }
        }
    }
    ~FrameKeeper()
    {
        for (auto& [child, frame] : _children) {
            child->asContainer()->gotoAndStop(frame);
        }
        _clip.gotoAndStop(_frame);
    }
    FrameKeeper(const FrameKeeper&) = delete;
    FrameKeeper& operator=(const FrameKeeper&) = delete;

private:
    plat::MovieContainer& _clip;
    int _frame;
    std::vector<std::pair<std::shared_ptr<plat::MovieNode>, int>> _children;
};

// Gives a node other filters for as long as it lives: the renderer draws a node's own filters.
class FilterSwap
{
public:
    // The initializer copies the node's own filters before the body replaces them. The node is
    // held by reference and must outlive this object.
    FilterSwap(plat::MovieNode& node, std::vector<plat::MovieFilter> filters)
        : _node(node), _kept(node.filters())
    {
        _node.setFilters(std::move(filters));
    }
    ~FilterSwap() { _node.setFilters(std::move(_kept)); }
    FilterSwap(const FilterSwap&) = delete;
    FilterSwap& operator=(const FilterSwap&) = delete;

private:
    plat::MovieNode& _node;
    std::vector<plat::MovieFilter> _kept;
};

} // namespace

void DynamicAtlas::setFileSaver(FileSaver saver)
{
    fileSaver() = std::move(saver);
}

void DynamicAtlas::setMaxTextureSize(int pixels)
{
    // Applies to every atlas from the next check on; a bake reads the limit anew in each
    // checkSize.
    maxTextureSide() = pixels > 0 ? pixels : DEFAULT_MAX_TEXTURE_SIZE;
}

int DynamicAtlas::maxTextureSize()
{
    return maxTextureSide();
}

void DynamicAtlas::log(const std::string& msg) const
{
    if (verbose) {
        Logger::debug(SOURCE, "%s", msg);
    }
}

std::string DynamicAtlas::appendIntToString(int num, int places)
{
    std::string digits = std::to_string(num);
    // 7 with 5 places gives "00007"; a number that is already longer stays whole. The fixed width
    // makes the text order of frame names match the frame order up to 99999.
    if (static_cast<int>(digits.size()) < places) {
        digits.insert(0, static_cast<std::size_t>(places) - digits.size(), '0');
    }
    return digits;
}

// Has to run before getRealBounds and drawItem, which read _margin and, for colours,
// _preserveColor. It also drops the items and the label of an earlier bake.
void DynamicAtlas::beginBake(unsigned margin, bool preserveColor)
{
    _margin = clampedMargin(margin);
    _preserveColor = preserveColor;
    _items.clear();
    _currentLab.reset();
    _canvasWidth = 0;
    _canvasHeight = 0;
}

void DynamicAtlas::endBake()
{
    _items.clear();
    _currentLab.reset();
}

void DynamicAtlas::checkSize(int width, int height, const std::string& what) const
{
    const int limit = maxTextureSize();
    // A side equal to the limit passes: with 4096, a width of 4096 is accepted and 4097 throws.
    if (width > limit || height > limit) {
        throw std::runtime_error("DynamicAtlas :: " + what + " is larger than the largest texture >> " +
                                 std::to_string(width) + " x " + std::to_string(height) + " (largest side " +
                                 std::to_string(limit) + ")");
    }
}

plat::MovieRect DynamicAtlas::getRealBounds(const plat::MovieNode& node, const plat::MovieMatrix& transform,
                                            const std::vector<plat::MovieFilter>& filters) const
{
    return realBounds(node, transform, filters, _margin);
}

plat::MovieRect DynamicAtlas::pictureBox(plat::MovieNode& child, bool checkBounds, unsigned margin)
{
    const int m = clampedMargin(margin);
    plat::MovieContainer* movie = child.kind() == plat::MovieNode::Kind::Clip ? child.asContainer() : nullptr;
    if (!movie) {
        // Uses the child's own transform and filters, so the result matches a bake with a
        // scaleFactor of 1.
        return realBounds(child, child.transform(), child.filters(), m);
    }
    const int kept = movie->currentFrame();
    plat::MovieRect box;
    if (checkBounds) {
        // Moves the child through all its frames to build the same union that fromClipContainer
        // builds; the frame is set back below.
        for (int frame = 1; frame <= movie->totalFrames(); ++frame) {
            movie->gotoAndStop(frame);
            box = box.united(realBounds(child, child.transform(), child.filters(), m));
        }
    } else {
        movie->gotoAndStop(1);
        box = realBounds(child, child.transform(), child.filters(), m);
    }
    movie->gotoAndStop(kept);
    return box;
}

int DynamicAtlas::bakeCount()
{
    return bakes();
}

void DynamicAtlas::drawItem(const plat::MovieNode& node, const plat::MovieMatrix& transform,
                            const std::vector<plat::MovieFilter>& filters, const std::string& name,
                            const plat::MovieColorTransform* colorTransform, const plat::MovieRect* frameBox)
{
    // filters serves only to measure. The renderer draws the filters the node itself carries, so
    // the caller must see that both are the same, as fromClipContainer does with FilterSwap.
    const plat::MovieRect drawn = getRealBounds(node, transform, filters);
    const int width = static_cast<int>(drawn.width);
    const int height = static_cast<int>(drawn.height);
    // Checked before the bitmap is made, so that an oversized frame fails without allocating its
    // pixels.
    checkSize(width, height, "frame " + name);
    auto bitmap = std::make_shared<plat::RgbaBitmap>(width, height);
    // Shifts the picture so that its drawn area starts at pixel 0. A node whose bounds start at x
    // = 10, with a margin of 2 and no filters, has drawn.x = 10 and moves by 2 - 10 = -8, so its
    // left edge lands on pixel 2. A filter that spreads 4 pixels to the left makes drawn.x 6, and
    // the edge lands on pixel 6.
    plat::MovieRenderer::draw(node, *bitmap, transform.translated(_margin - drawn.x, _margin - drawn.y),
                              _preserveColor ? colorTransform : nullptr);

    std::string label;
    if (node.kind() == plat::MovieNode::Kind::Clip) {
        std::string current = node.asContainer()->currentFrameLabel();
        // A label is stored only where it differs from the last one stored: frames that report
        // "a", "a", "b" give "a", none, "b".
        if (!current.empty() && current != _currentLab) {
            label = current;
            _currentLab = current;
        }
    }
    if (frameBox) {
        // The frame position is relative to this frame's own drawn corner: when the shared box
        // starts at 4 and this frame at 10, frameX is -6. That offset keeps the frames of an
        // animation in register although each bitmap is cut to its own size.
        _items.emplace_back(bitmap, name, label, static_cast<int>(std::lround(frameBox->x - drawn.x)),
                            static_cast<int>(std::lround(frameBox->y - drawn.y)),
                            static_cast<int>(std::lround(frameBox->width)),
                            static_cast<int>(std::lround(frameBox->height)));
    } else {
        _items.emplace_back(bitmap, name, label, static_cast<int>(drawn.x), static_cast<int>(drawn.y), width,
                            height);
    }
}

void DynamicAtlas::layoutChildren()
{
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    _canvasWidth = 0;
    _canvasHeight = 0;
    for (TextureItem& item : _items) {
        // Items 300, 300 and 100 wide and 50, 40 and 20 high: the second goes to x = 301, the
        // third would end at 602 + 100 = 702, past 640, and starts a new row at y = 51. The canvas
        // becomes 601 x 71. An item wider than 640 gets a row to itself and widens the canvas.
        if (x + item.width() > DEFAULT_CANVAS_WIDTH) {
            x = 0;
            y += rowHeight;
            rowHeight = 0;
        }
        rowHeight = std::max(rowHeight, item.height() + 1);
        item.moveTo(x, y);
        x += item.width() + 1;
        // Takes the right and bottom edges of the items themselves, so the 1 pixel gap after the
        // last item adds nothing to the page.
        _canvasWidth = std::max(_canvasWidth, item.x() + item.width());
        _canvasHeight = std::max(_canvasHeight, item.y() + item.height());
        if (verbose) {
            log("layoutChildren :: itm >> " + item.textureName() + " :: _canvas.width >> " +
                std::to_string(_canvasWidth) + " :: _canvas.height >> " + std::to_string(_canvasHeight));
        }
    }
    log("_canvas.width >> " + std::to_string(_canvasWidth) + " :: _canvas.height >> " +
        std::to_string(_canvasHeight));
}

std::shared_ptr<plat::TextureAtlas> DynamicAtlas::fromClipContainer(plat::MovieContainer& clip,
                                                                    double scaleFactor, unsigned margin,
                                                                    bool preserveColor, bool checkBounds,
                                                                    const std::string& atlasName)
{
    // Counted before anything can throw, so a bake that fails counts as well.
    ++bakes();
    beginBake(margin, preserveColor);
    // The destructor frees the items also when drawItem or checkSize throws, so the object can be
    // used for another bake.
    struct End
    {
        DynamicAtlas& atlas;
        ~End() { atlas.endBake(); }
    } end{*this};
    {
        // The inner block ends right after drawing, which puts the frames back before packing
        // begins, and an exception puts them back too.
        FrameKeeper frames(clip);
        clip.gotoAndStop(1);
        // A copy of the list, so that the loop and the nodes in it don't depend on what the clip
        // does with its children meanwhile.
        const std::vector<std::shared_ptr<plat::MovieNode>> children = clip.children();
        for (const auto& child : children) {
            const plat::MovieColorTransform color = child->colorTransform();
            // The scale goes into the drawing's own transform and filters, not into the child.
            plat::MovieMatrix transform = child->transform();
            std::vector<plat::MovieFilter> filters = child->filters();
            // Lives until the end of this child's turn, so the scaled filters stay on the child
            // for all its frames and the old ones return before the next child.
            std::optional<FilterSwap> scaledFilters;
            if (scaleFactor != 1) {
                transform.setScaleX(transform.scaleX() * scaleFactor);
                transform.setScaleY(transform.scaleY() * scaleFactor);
                for (plat::MovieFilter& filter : filters) {
                    filter.blurX *= scaleFactor;
                    filter.blurY *= scaleFactor;
                    if (filter.type == plat::MovieFilter::Type::DropShadow) {
                        filter.distance *= scaleFactor;
                    }
                }
                scaledFilters.emplace(*child, filters);
            }
            plat::MovieContainer* movie =
                child->kind() == plat::MovieNode::Kind::Clip ? child->asContainer() : nullptr;
            plat::MovieRect box;
            // A separate pass before drawing, because even the first frame's item needs the union
            // over all frames. box stays as constructed for still children and when checkBounds is
            // false.
            if (movie && checkBounds) {
                for (int frame = 1; frame <= movie->totalFrames(); ++frame) {
                    movie->gotoAndStop(frame);
                    box = box.united(getRealBounds(*child, transform, filters));
                }
            }
            const int frameCount = movie ? movie->totalFrames() : 1;
            for (int frame = 1; frame <= frameCount; ++frame) {
                if (movie) {
                    movie->gotoAndStop(frame);
                }
                // Movie frames count from 1 but names from 0: a clip "hero" with three frames
                // gives hero_00000 to hero_00002.
                drawItem(*child, transform, filters, child->name() + "_" + appendIntToString(frame - 1, 5),
                         &color, &box);
            }
        }
    }
    _currentLab.reset();
    layoutChildren();
    // Comes before the page is drawn and before save, so an oversized atlas leaves no files
    // behind.
    checkSize(_canvasWidth, _canvasHeight, "the canvas of atlas " + atlasName);

    plat::BitmapCanvas canvas;
    for (const TextureItem& item : _items) {
        canvas.add(item.graphic(), item.x(), item.y());
    }
    // A texture needs a pixel: an empty bake gives a blank 1 x 1 page.
    plat::RgbaBitmap page = _items.empty() ? plat::RgbaBitmap(1, 1) : canvas.draw();
    canvas.clear();

    std::vector<std::string> elements;
    for (TextureItem& item : _items) {
        std::string line = "<SubTexture" + attribute("name", item.textureName()) + attribute("x", item.x()) +
                           attribute("y", item.y()) + attribute("width", item.width()) +
                           attribute("height", item.height()) + attribute("frameX", item.frameX()) +
                           attribute("frameY", item.frameY()) + attribute("frameWidth", item.frameWidth()) +
                           attribute("frameHeight", item.frameHeight());
        if (!item.frameName().empty()) {
            line += attribute("frameLabel", item.frameName());
        }
        elements.push_back(line + "/>");
        // The page already holds these pixels, so each bitmap can go as soon as its line is
        // written.
        item.freeGraphic();
    }
    const std::string xml =
        element("<TextureAtlas" + attribute("imagePath", atlasName + ".png"), "TextureAtlas", elements);

    std::vector<std::uint8_t> pixels = pixelsOf(page);
    // "atlas" is the default name and means the result is kept in memory only.
    if (atlasName != "atlas") {
        save(atlasName + ".xml", std::vector<std::uint8_t>(xml.begin(), xml.end()));
        save(atlasName + ".png", plat::ImageCodec::encodePng({page.width(), page.height(), pixels}));
    }
    // pixels is moved away here, so this has to stay after the PNG encoding that reads it.
    auto texture = plat::Texture::fromPixels(page.width(), page.height(), std::move(pixels));
    return std::make_shared<plat::TextureAtlas>(std::move(texture), xml);
}

std::shared_ptr<plat::TextureAtlas> DynamicAtlas::fromClassVector(const std::vector<std::string>& assets,
                                                                  double scaleFactor, unsigned margin,
                                                                  bool preserveColor, bool checkBounds)
{
    auto container = std::make_shared<plat::MovieContainer>();
    for (const std::string& name : assets) {
        std::shared_ptr<plat::MovieNode> instance = GF::getClassInstance<plat::MovieNode>(name);
        // The name becomes the first part of the frame names, which is how getTexturesByClass
        // finds a class's textures in the finished atlas.
        instance->setName(name);
        container->addChild(std::move(instance));
    }
    return fromClipContainer(*container, scaleFactor, margin, preserveColor, checkBounds);
}

std::vector<std::shared_ptr<plat::Texture>> DynamicAtlas::getTexturesByClass(const plat::TextureAtlas& atlas,
                                                                             const std::string& assetClass)
{
    return atlas.getTextures(assetClass);
}

std::shared_ptr<plat::BitmapFont>
DynamicAtlas::bitmapFontFromString(const std::string& chars, const std::string& fontFamily, double fontSize,
                                   bool bold, bool italic, int charMarginX, const std::string& fontCustomID)
{
    plat::MovieTextFormat format;
    format.font = fontFamily;
    format.size = fontSize;
    format.color = 0xFFFFFF;
    format.bold = bold;
    format.italic = italic;
    plat::MovieTextField field;
    field.setAutoSize(plat::MovieTextField::AutoSize::Left);
    field.setDefaultTextFormat(format);
    field.setText(chars);
    return bitmapFontFromTextField(field, charMarginX, fontCustomID.empty() ? fontFamily : fontCustomID);
}

std::shared_ptr<plat::BitmapFont> DynamicAtlas::bitmapFontFromTextField(plat::MovieTextField& tf,
                                                                        int charMarginX,
                                                                        const std::string& fontCustomID)
{
    const plat::MovieTextFormat format = tf.defaultTextFormat();
    // The field is handed back as it came.
    struct Keep
    {
        plat::MovieTextField& field;
        plat::MovieTextField::AutoSize autoSize = field.autoSize();
        std::string text = field.text();
        double width = field.fieldWidth();
        double height = field.fieldHeight();
        ~Keep()
        {
            // Auto-size goes off first, so that neither setting the text nor the size is
            // overridden by it; the field's own setting returns last.
            field.setAutoSize(plat::MovieTextField::AutoSize::None);
            field.setText(text);
            field.setFieldSize(width, height);
            field.setAutoSize(autoSize);
        }
    } keep{tf};
    tf.setAutoSize(plat::MovieTextField::AutoSize::Left);

    // No margin here: the glyphs are written with offsets of 0, and spacing comes from charMarginX
    // alone.
    beginBake(0, true);
    struct End
    {
        DynamicAtlas& atlas;
        ~End() { atlas.endBake(); }
    } end{*this};

    // Read from the saved text, because the loop below overwrites the field's text with one
    // character at a time.
    std::vector<std::pair<std::string, char32_t>> chars = characters(keep.text);
    // The added blank also means that there is at least one item, so an empty text still gives a
    // page to draw.
    if (std::none_of(chars.begin(), chars.end(), [](const auto& c) { return c.second == U' '; })) {
        chars.emplace_back(" ", U' ');
    }
    // Runs from the last character to the first, so an added blank is drawn first and takes the
    // top left corner of the page.
    for (auto it = chars.rbegin(); it != chars.rend(); ++it) {
        tf.setText(it->first);
        // The item's name is the code point in decimal, "65" for "A", and is written below as the
        // glyph's id.
        drawItem(tf, tf.transform(), tf.filters(), std::to_string(static_cast<std::uint32_t>(it->second)),
                 nullptr, nullptr);
    }
    _currentLab.reset();
    layoutChildren();
    checkSize(_canvasWidth, _canvasHeight, "the canvas of font " + format.font);

    plat::BitmapCanvas canvas;
    for (const TextureItem& item : _items) {
        canvas.add(item.graphic(), item.x(), item.y());
    }
    plat::RgbaBitmap page = canvas.draw();

    const std::string face = fontCustomID.empty() ? format.font : fontCustomID;
    const std::string size = Logger::numberText(format.size);
    std::vector<std::string> glyphs;
    for (TextureItem& item : _items) {
        // charMarginX counts on both sides of a glyph: a width of 10 with a margin of 1 advances
        // by 12, with -1 by 8.
        glyphs.push_back("<char" + attribute("page", 0) + attribute("xoffset", 0) + attribute("yoffset", 0) +
                         attribute("id", item.textureName()) + attribute("x", item.x()) +
                         attribute("y", item.y()) + attribute("width", item.width()) +
                         attribute("height", item.height()) +
                         attribute("xadvance", item.width() + 2 * charMarginX) + "/>");
        item.freeGraphic();
    }
    const std::string xml = element(
        "<font", "font",
        {"<info" + attribute("face", face) + attribute("size", size) + "/>",
         "<common" + attribute("lineHeight", size) + "/>",
         element("<pages", "pages", {"<page" + attribute("id", 0) + attribute("file", "texture.png") + "/>"}),
         element("<chars" + attribute("count", static_cast<int>(_items.size())), "chars", glyphs)});

    auto texture = plat::Texture::fromPixels(page.width(), page.height(), pixelsOf(page));
    auto font = std::make_shared<plat::BitmapFont>(std::move(texture), xml);
    // Registered under the same name that the description gives as its face, so text fields ask
    // for the font by fontCustomID or, without one, by the field's font family.
    plat::BitmapFont::registerFont(face, font);
    return font;
}

} // namespace vk::utils
