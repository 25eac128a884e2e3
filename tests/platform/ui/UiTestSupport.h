// What the UI control tests share: a stage with real touch processing and a hand-driven clock,
// drags made of touch events a frame apart, a list renderer that counts its rebuilds, and a
// monospaced font (every character 10 points wide at size 20).
#pragma once

#include "platform/display/BitmapFont.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchProcessor.h"
#include "platform/ui/ListItemRenderer.h"
#include "platform/ui/TextInputFocus.h"
#include "platform/ui/Theme.h"

#include "support/TestClock.h"

#include <memory>
#include <string>

namespace ui_test {

inline constexpr double FRAME = 1.0 / 60.0;

struct UiFixture
{
    testing_support::TestClock clock;
    std::shared_ptr<plat::Stage> stage = std::make_shared<plat::Stage>(960, 640);
    plat::TouchProcessor touches{*stage};

    UiFixture() { plat::ui::Theme::root() = plat::ui::Theme{}; }
    ~UiFixture()
    {
        plat::ui::TextInputFocus::main().setTextInputSwitch(nullptr);
        stage->removeChildren(0, -1, true);
    }

    // A drag from (x, y) by (dx, dy) in steps touch moves, one frame apart; holding still at the
    // end first makes the release slow (no throw).
    void drag(double x, double y, double dx, double dy, int steps = 10, bool holdBeforeRelease = true,
              int id = 1)
    {
        touches.began(id, x, y);
        for (int i = 1; i <= steps; ++i) {
            clock.advance(FRAME);
            touches.moved(id, x + dx * i / steps, y + dy * i / steps);
        }
        if (holdBeforeRelease) {
            clock.advance(0.2);
        }
        touches.ended(id, x + dx, y + dy);
    }
};

// A row of the list tests: a box of 100 x 40 that remembers the rows it was given.
class CountingRenderer : public plat::ui::ListItemRenderer
{
public:
    static constexpr double WIDTH = 100, HEIGHT = 40;

    CountingRenderer() { addChild(std::make_shared<plat::Quad>(WIDTH, HEIGHT, 0x336699)); }

    int commits = 0;
    int indexChanges = 0;
    // The row of the last rebuild.
    nlohmann::json shown;

protected:
    void commitData() override
    {
        ++commits;
        shown = data();
    }
    void indexChanged() override { ++indexChanges; }
};

inline std::shared_ptr<plat::BitmapFont> registerMonoFont(const std::string& name = "UiMono")
{
    // Printable ASCII and the bullet of masked inputs, each glyph 10 x 20 with an advance of 10.
    std::u32string chars;
    for (char32_t c = 0x20; c < 0x7F; ++c) {
        chars.push_back(c);
    }
    chars.push_back(0x2022);
    std::string xml = "<font><info face=\"" + name +
                      "\" size=\"20\"/><common lineHeight=\"20\" base=\"16\"/>"
                      "<pages><page id=\"0\" file=\"mono.png\"/></pages><chars>";
    for (char32_t c : chars) {
        int w = c == U' ' ? 0 : 10;
        xml += "<char id=\"" + std::to_string(static_cast<unsigned>(c)) + "\" x=\"0\" y=\"0\" width=\"" +
               std::to_string(w) + "\" height=\"" + std::to_string(w ? 20 : 0) +
               "\" xoffset=\"0\" yoffset=\"0\" xadvance=\"10\"/>";
    }
    xml += "</chars></font>";
    auto page = plat::Texture::fromPixels(10, 20, std::vector<std::uint8_t>(10 * 20 * 4, 255));
    auto font = std::make_shared<plat::BitmapFont>(page, xml);
    plat::BitmapFont::registerFont(name, font);
    return font;
}

} // namespace ui_test
