/*
 * Draws a small atlas in memory, then arranges pictures, text, a clipped list and buttons on a
 * stage as one fixed scene. The shapes are distance formulas painted into atlas cells, which an
 * XML text cuts into named textures; build looks these up by name, so cells, XML and names must
 * agree. The font has to be registered before build runs, since the text fields ask for it by
 * name. Later children lie over earlier ones, so the order of the statements decides what overlaps
 * what.
 */
#include "platform/render/DisplayDemo.h"

#include "platform/display/BitmapFont.h"
#include "platform/display/Button.h"
#include "platform/display/Image.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/display/TextureAtlas.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <numbers>

namespace plat {

namespace {

constexpr int ATLAS_SIZE = 128;

// The RGBA pixels of the whole atlas, clear until paint fills a cell. A cell must lie wholly
// inside the 128 x 128 square.
struct Canvas
{
    std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(ATLAS_SIZE * ATLAS_SIZE * 4, 0);

    // Fills a cell with coverage(x, y) in 0..1 (pixel centres relative to the cell) of a colour.
    void paint(int cx, int cy, int w, int h, std::uint32_t rgb,
               const std::function<double(double, double)>& coverage)
    {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // A clear one-pixel border keeps filtering from pulling in the neighbouring cell.
                bool border = x == 0 || y == 0 || x == w - 1 || y == h - 1;
                // The clamp turns a distance to the outline into a soft rim one pixel wide: with
                // 30.5 - distance, a pixel at 29.5 is opaque, one at 30 gets 0.5 and one at 30.5
                // is clear.
                double a = border ? 0.0 : std::clamp(coverage(x + 0.5, y + 0.5), 0.0, 1.0);
                // Four bytes a pixel, row by row: the cell at (64, 96) starts at byte (96 * 128 +
                // 64) * 4 = 49408.
                std::uint8_t* p = &pixels[(static_cast<std::size_t>(cy + y) * ATLAS_SIZE + (cx + x)) * 4];
                // The colour is written even where alpha is 0, so that filtering across the rim
                // mixes in the same colour and not black.
                p[0] = static_cast<std::uint8_t>(rgb >> 16);
                p[1] = static_cast<std::uint8_t>(rgb >> 8);
                p[2] = static_cast<std::uint8_t>(rgb);
                p[3] = static_cast<std::uint8_t>(std::lround(a * 255));
            }
        }
    }
};

// The parent keeps the new child, so callers use the result only to set more on it and may drop
// it.
std::shared_ptr<Quad> quad(Sprite& parent, double x, double y, double w, double h, std::uint32_t color,
                           double alpha = 1.0)
{
    auto q = std::make_shared<Quad>(w, h, color);
    q->setX(x);
    q->setY(y);
    q->setAlpha(alpha);
    parent.addChild(q);
    return q;
}

std::shared_ptr<TextField> text(Sprite& parent, double x, double y, double w, double h,
                                const std::string& value, double size, std::uint32_t color = 0xFFFFFF)
{
    // The font name must be the one registerGameFont registers.
    auto field = std::make_shared<TextField>(w, h, value, "GameFont", size, color);
    field->setX(x);
    field->setY(y);
    parent.addChild(field);
    return field;
}

std::shared_ptr<Image> image(Sprite& parent, const std::shared_ptr<Texture>& texture, double x, double y)
{
    auto img = std::make_shared<Image>(texture);
    img->setX(x);
    img->setY(y);
    parent.addChild(img);
    return img;
}

} // namespace

std::string DisplayDemo::assetsRoot()
{
    for (const char* candidate : {"assets", "../assets", "../../assets"}) {
        // Looks for the font itself, not just the folder, so an unrelated "assets" directory is
        // passed over. The candidates are relative to the working directory, and the first hit
        // wins.
        if (std::filesystem::exists(std::filesystem::path(candidate) / "fonts" / "GameFont.xml")) {
            return candidate;
        }
    }
    return TESSAROC_SOURCE_DIR "/assets";
}

std::shared_ptr<BitmapFont> DisplayDemo::registerGameFont(const std::string& assetsRoot)
{
    auto font = BitmapFont::fromFiles(assetsRoot + "/fonts/GameFont.xml", assetsRoot + "/fonts/GameFont.png");
    // Registered only after loading, so a load that throws leaves the registered fonts as they
    // were.
    BitmapFont::registerFont("GameFont", font);
    return font;
}

std::shared_ptr<TextureAtlas> DisplayDemo::makeAtlas()
{
    Canvas canvas;
    canvas.paint(0, 0, 64, 64, 0xFFFFFF,
                 [](double x, double y) { return 30.5 - std::hypot(x - 32, y - 32); });
    // Summing the two axis distances instead of taking their hypotenuse gives the diamond; the
    // larger of the two gives the square further down.
    canvas.paint(64, 0, 64, 64, 0xFFA030,
                 [](double x, double y) { return 30.5 - (std::abs(x - 32) + std::abs(y - 32)); });
    // An arrow pointing right, so that mirroring and turning show.
    canvas.paint(0, 64, 64, 64, 0xF0E050, [](double x, double y) {
        // A minimum of edge distances intersects half planes: the shaft is x 6 to 40, y 24 to 40.
        // The head runs from x = 36, where it reaches 24 up and down, to its tip at x = 60. The
        // maximum joins both, and their 4 pixels of overlap leave no soft seam between them.
        double shaft = std::min(std::min(x - 6, 40 - x), std::min(y - 24, 40 - y));
        double head = std::min(x - 36, (60 - x) - std::abs(y - 32));
        return std::max(shaft, head);
    });
    canvas.paint(64, 64, 32, 32, 0x60D0FF,
                 [](double x, double y) { return 14.5 - std::hypot(x - 16, y - 16); });
    canvas.paint(96, 64, 32, 32, 0xFF60C0,
                 [](double x, double y) { return 14.5 - std::max(std::abs(x - 16), std::abs(y - 16)); });
    // Stripes 8 pixels wide, by turns opaque and faint: x = 12.5 falls in stripe 1, which is odd,
    // and gets 0.35.
    canvas.paint(64, 96, 64, 32, 0x40C080,
                 [](double x, double) { return std::fmod(std::floor(x / 8), 2.0) == 0 ? 1.0 : 0.35; });

    auto texture = Texture::fromPixels(ATLAS_SIZE, ATLAS_SIZE, std::move(canvas.pixels));
    // The regions repeat the cells painted above and must change with them. The spin frames are 32
    // pixels wide in a 48 pixel frame, so the offset of -8 centres them: 8 + 32 + 8 = 48.
    const char* xml = R"(<TextureAtlas imagePath="demo.png">
  <SubTexture name="circle" x="0" y="0" width="64" height="64"/>
  <SubTexture name="diamond" x="64" y="0" width="64" height="64"/>
  <SubTexture name="arrow" x="0" y="64" width="64" height="64"/>
  <SubTexture name="spin_00000" x="64" y="64" width="32" height="32" frameX="-8" frameY="-8" frameWidth="48" frameHeight="48"/>
  <SubTexture name="spin_00001" x="96" y="64" width="32" height="32" frameX="-8" frameY="-8" frameWidth="48" frameHeight="48"/>
  <SubTexture name="stripes" x="64" y="96" width="64" height="32"/>
</TextureAtlas>)";
    return std::make_shared<TextureAtlas>(texture, std::string(xml));
}

void DisplayDemo::build(Stage& stage)
{
    stage.setColor(0x1B2838);
    auto atlas = makeAtlas();
    auto root = std::make_shared<Sprite>();
    root->setName("demo");
    // Nothing already on the stage is removed, so a second call adds a second scene.
    stage.addChild(root);
    Sprite& s = *root;

    auto title = text(s, 0, 8, 960, 44, "Tessaroc display engine", 32);
    title->setBold(true);

    // Solid quads, one half transparent over the others.
    quad(s, 20, 64, 60, 60, 0xE04040);
    quad(s, 90, 64, 60, 60, 0x40C040);
    quad(s, 160, 64, 60, 60, 0x4060E0);
    quad(s, 60, 94, 120, 40, 0xFFFFFF, 0.5);

    // Atlas images: tinted, plain, mirrored, flipped and turned about their centres.
    auto circle = image(s, atlas->getTexture("circle"), 240, 64);
    circle->setColor(0x40E0E0);
    image(s, atlas->getTexture("diamond"), 310, 64);
    image(s, atlas->getTexture("arrow"), 380, 64);
    // Mirroring runs about the left edge, so x is moved right by the width of 64: the arrow then
    // covers 450 to 514.
    auto mirrored = image(s, atlas->getTexture("arrow"), 450 + 64, 64);
    mirrored->setScaleX(-1);
    auto down = image(s, atlas->getTexture("arrow"), 552, 96);
    // With the pivot at the centre, x and y place the centre: the arrow covers 520 to 584 across
    // and 64 to 128 down.
    down->setPivotX(32);
    down->setPivotY(32);
    down->setRotation(std::numbers::pi / 2);
    auto turned = image(s, atlas->getTexture("arrow"), 620, 96);
    turned->setPivotX(32);
    turned->setPivotY(32);
    turned->setRotation(std::numbers::pi / 6);
    auto scaled = image(s, atlas->getTexture("stripes"), 660, 70);
    scaled->setScaleX(1.5);
    scaled->setScaleY(0.75);
    auto frames = std::make_shared<MovieClip>(atlas->getTextures("spin_"), 12);
    frames->setX(780);
    frames->setY(64);
    s.addChild(frames);
    image(s, atlas->getTexture("spin_00001"), 840, 64);

    // Additive light: three tinted circles overlapping.
    auto light = std::make_shared<Sprite>();
    // Set once on the group; the circles set no mode of their own.
    light->setBlendMode(BlendMode::Add);
    light->setX(20);
    light->setY(150);
    s.addChild(light);
    const std::uint32_t lightColors[] = {0xFF2020, 0x20FF20, 0x2020FF};
    for (int i = 0; i < 3; ++i) {
        // Each circle is 64 * 1.2 = 76.8 wide at steps of 36, so neighbours overlap. Where all
        // three meet, every channel gets 0xFF from one of them and saturates to white.
        auto c = image(*light, atlas->getTexture("circle"), i * 36.0, i == 1 ? 30.0 : 0.0);
        c->setColor(lightColors[i]);
        c->setScale(1.2);
    }

    // Text in each alignment.
    const char* hNames[] = {"left", "center", "right"};
    const char* vNames[] = {"top", "center", "bottom"};
    for (int v = 0; v < 3; ++v) {
        for (int h = 0; h < 3; ++h) {
            // Steps of 130 and 66 leave gaps of 6 between boxes of 124 x 60: v = 1, h = 2 is
            // "center right" at (480, 216).
            double x = 220 + h * 130, y = 150 + v * 66;
            quad(s, x, y, 124, 60, 0x304860);
            auto field = text(s, x, y, 124, 60, std::string(vNames[v]) + " " + hNames[h], 16);
            // The casts need the enums to number their values in the order of the name arrays.
            field->setHAlign(static_cast<HAlign>(h));
            field->setVAlign(static_cast<VAlign>(v));
        }
    }

    // Wrapped, shrunk to fit, bold, shadowed and a character the font lacks.
    quad(s, 620, 150, 320, 96, 0x304860);
    auto para =
        text(s, 620, 150, 320, 96,
             "Words wrap at blanks inside the box,\nand this field shrinks its text until every line fits.",
             22, 0xF8D00C);
    para->setAutoScale(true);
    para->setHAlign(HAlign::Left);
    para->setVAlign(VAlign::Top);
    // The escaped bytes are one UTF-8 character. The blank after them ends the last escape, which
    // would otherwise take the f as a further hex digit.
    auto shadowed = text(s, 620, 252, 320, 40, "Shadow, bold and \xE6\x97\xA5 fallback", 20);
    shadowed->setBold(true);
    shadowed->setDropShadow(TextField::DropShadow{2.0, std::numbers::pi / 4, 0x000000, 1.0});

    // A clipped, scrolled list.
    quad(s, 18, 358, 304, 224, 0x101820);
    // Two sprites are needed: the outer one holds the clip still while the inner one scrolls. The
    // clip is in the list's own coordinates and leaves a 2 pixel rim of the backing quad showing.
    auto list = std::make_shared<Sprite>();
    list->setX(20);
    list->setY(360);
    list->setClipRect(Rectangle(0, 0, 300, 220));
    s.addChild(list);
    auto rows = std::make_shared<Sprite>();
    rows->setY(-25); // scrolled: the first row is cut at the top, the last at the bottom
    list->addChild(rows);
    // Row i starts at i * 40 - 25 within the clip: the first shows its lower 13 pixels, the one at
    // i = 6 starts at 215 and shows 5 of 220.
    for (int i = 0; i < 8; ++i) {
        quad(*rows, 0, i * 40.0, 300, 38, i % 2 ? 0x3A5A7A : 0x2A4A6A);
        auto icon = image(*rows, atlas->getTexture("circle"), 6, i * 40.0 + 3);
        icon->setScale(0.5);
        icon->setColor(i % 2 ? 0xF8D00C : 0x45EE0D);
        auto label = text(*rows, 48, i * 40.0, 240, 38, "List row " + std::to_string(i + 1), 20);
        label->setHAlign(HAlign::Left);
    }

    // Buttons: enabled and disabled.
    // A standard 126 x 48 button face: a rounded box with a vertical gradient.
    std::vector<std::uint8_t> face(126 * 48 * 4);
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 126; ++x) {
            // How far the pixel centre lies outside the inner box of 10 to 116 by 10 to 38; both
            // are 0 within it, so only corners are rounded.
            double dx = std::max(0.0, std::max(10.0 - (x + 0.5), (x + 0.5) - 116.0));
            double dy = std::max(0.0, std::max(10.0 - (y + 0.5), (y + 0.5) - 38.0));
            // Pixel (3, 2) has dx 6.5 and dy 7.5, a distance of 9.92, so it gets 0.58 and alpha
            // 147. On a straight side the distance is at most 9.5, which stays opaque.
            double inside = std::clamp(10.5 - std::hypot(dx, dy), 0.0, 1.0);
            std::uint8_t* p = &face[(static_cast<std::size_t>(y) * 126 + x) * 4];
            // With y up to 47 the channels peak at 107, 197 and 113, so none wraps round.
            p[0] = static_cast<std::uint8_t>(60 + y);
            p[1] = static_cast<std::uint8_t>(150 + y);
            p[2] = static_cast<std::uint8_t>(90 + y / 2);
            p[3] = static_cast<std::uint8_t>(std::lround(inside * 255));
        }
    }
    auto buttonFace = Texture::fromPixels(126, 48, std::move(face));
    // Both buttons share the one face texture.
    auto makeButton = [&](double x, const std::string& label, bool enabled) {
        auto button = std::make_shared<Button>(buttonFace, label);
        button->setX(x);
        button->setY(570);
        button->setFontSize(20);
        button->setFontBold(true);
        button->setFontColor(0xFFFFFF);
        button->setEnabled(enabled);
        s.addChild(button);
        return button;
    };
    makeButton(360, "OK", true);
    makeButton(500, "Disabled", false);

    // Nested transforms: a turned and mirrored group with its own children.
    auto group = std::make_shared<Sprite>();
    group->setX(800);
    group->setY(470);
    group->setRotation(-std::numbers::pi / 12);
    group->setScaleX(-1);
    s.addChild(group);
    // The children lie around the group's origin, so it turns and mirrors about (800, 470). The
    // arrow, at local x -70 to -6, shows right of that point and heads left.
    quad(*group, -80, -50, 160, 100, 0x503070);
    auto gArrow = image(*group, atlas->getTexture("arrow"), -70, -32);
    gArrow->setColor(0xFFFFFF);
    auto gText = text(*group, -10, -30, 90, 60, "mirrored", 16);
    gText->setHAlign(HAlign::Left);

    auto note = text(s, 640, 560, 300, 60, "A semi-transparent\nwhite quad overlays\nthe coloured ones.", 14,
                     0xA0B0C0);
    note->setHAlign(HAlign::Right);
    note->setVAlign(VAlign::Bottom);
}

} // namespace plat
