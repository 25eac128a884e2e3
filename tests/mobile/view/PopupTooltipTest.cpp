/*
 * Checks what the tooltip shows for gold, gear, skills and unknown ids, and where and when it
 * appears. A test first puts records into the hub, then calls the popup controller, which has the
 * view place a tooltip on the info layer; the results are read back by display path. Content is
 * filled at once, so texts can be read right after the call, while the size is only final after
 * the grow-in time has been stepped.
 */
#include "mobile/view/PopupTooltip.h"

#include "PopupFixture.h"
#include "controller/EventManager.h"
#include "mobile/elements/AssetIcon.h"
#include "mobile/elements/IconFactory.h"

#include <cmath>

using namespace popup_test;
using vk::mobile::view::PopupTooltip;
using vk::mobile::view::PopupView;

namespace {

class PopupTooltipTest : public PopupFixture
{
protected:
    static constexpr int SWORD = 1300001;
    static constexpr int TAMA = 1700001;

    // The box's picture in stage coordinates, once the tooltip has grown in.
    plat::Rectangle box()
    {
        // The tooltip starts at a smaller scale, so bounds taken before this step would be too
        // small. If no picture is found the empty rectangle is returned, and the width check fails
        // instead of the test crashing.
        screen.stepSeconds(0.25);
        plat::DisplayObject* picture = screen.find("InfoLayer/tooltip/content/confirm_box");
        return picture ? picture->getBounds(nullptr) : plat::Rectangle{};
    }
    std::vector<std::string> iconsIn(const plat::Sprite& content) const
    {
        std::vector<std::string> names;
        for (const auto& child : content.children()) {
            // With start position 0, rfind matches only a prefix. The names come back in display
            // order, so comparing the whole list also checks the order in which the icons were
            // added.
            if (child->name().rfind("AssetIcon_", 0) == 0) {
                names.push_back(child->name());
            }
        }
        return names;
    }
};

TEST_F(PopupTooltipTest, TheBoxOpensBelowTheIconOrAboveItNearTheBottomAndNeverPastTheRightEdge)
{
    put(SWORD, {{"name", "Oak Blade"}, {"description", "A practice sword."}, {"rarity", 0}});
    struct Case
    {
        double x, y;
        double left, top; // where the box lands
    };
    // The box normally opens 80 below the touch point with its left edge at x: (100, 100) gives
    // (100, 180). At x = 700 a width of 464 would reach 1164, so the left edge is held at 960 -
    // 464 = 496. At y = 400 it opens 260 higher instead, at 140.
    for (const Case& c : {Case{700, 100, 960 - 464, 180}, Case{100, 400, 100, 140}, Case{100, 100, 100, 180},
                          Case{700, 400, 960 - 464, 140}, Case{0, 639, 0, 639 - 260}}) {
        popup.tooltip(SWORD, c.x, c.y);
        const plat::Rectangle at = box();
        EXPECT_DOUBLE_EQ(at.x, c.left) << c.x << ", " << c.y;
        EXPECT_DOUBLE_EQ(at.y, c.top) << c.x << ", " << c.y;
        EXPECT_DOUBLE_EQ(at.width, PopupTooltip::BOX_WIDTH);
        // Hidden between the cases, so that each one opens afresh and is not just a change of
        // content in a tooltip already shown.
        popup.hideTooltip();
    }
}

TEST_F(PopupTooltipTest, TheTooltipGrowsInOnTheInfoLayerAndTheNextTouchEndAnywhereTakesItAway)
{
    put(SWORD, {{"name", "Oak Blade"}, {"description", "A practice sword."}});
    popup.message("Underneath");
    popup.tooltip(SWORD, 200, 200);
    ASSERT_NE(view->tooltip(), nullptr);
    EXPECT_EQ(view->tooltip()->parent(), screen.gameStage().layer("InfoLayer").get());
    // No time has been stepped yet, so this is the scale the growth starts from.
    EXPECT_DOUBLE_EQ(view->tooltip()->scaleX(), PopupView::TOOLTIP_START_SCALE);
    EXPECT_FALSE(view->tooltip()->touchable()) << "it never catches the touch that lifts the finger";
    screen.stepSeconds(0.25);
    EXPECT_DOUBLE_EQ(view->tooltip()->scaleX(), 1.0);

    // Pressed again while shown: only the content changes, no new grow.
    popup.tooltip(SWORD, 300, 200);
    EXPECT_DOUBLE_EQ(view->tooltip()->scaleX(), 1.0);
    EXPECT_EQ(screen.findAll("InfoLayer/tooltip").size(), 1u);

    // A point away from the icon, because the touch may end anywhere.
    screen.tapAt(900, 600);
    // Only the parent is gone: the view keeps the tooltip object, which is why it can still be
    // asked here.
    EXPECT_EQ(view->tooltip()->parent(), nullptr);
    EXPECT_EQ(boxes(), 1) << "the message beneath is not touched";
    EXPECT_EQ(view->tooltip()->content()->numChildren() > 1, true) << "kept for the next time";
}

TEST_F(PopupTooltipTest, GoldShowsItsTitleAndAmountWithoutAnIcon)
{
    // The amount is carried by the id itself: 1100000 + 250 reads as "x250". That is why no record
    // is put in first.
    popup.tooltip(1100000 + 250, 100, 100);
    ASSERT_NE(screen.find("InfoLayer/tooltip"), nullptr);
    EXPECT_EQ(screen.text("InfoLayer/tooltip/content/title"), text("word1"));
    EXPECT_EQ(screen.text("InfoLayer/tooltip/content/amount"), "x250");
    EXPECT_TRUE(iconsIn(*view->tooltip()->content()).empty());
}

TEST_F(PopupTooltipTest, GearShowsItsAttributesAndOneSocketPerRarityFilledFromItsTama)
{
    put(SWORD,
        {{"name", "Oak Blade"}, {"description", "A practice sword."}, {"attribute", "1,3"}, {"rarity", 3}});
    put(TAMA, {{"name", "Ember Tama"}, {"description", "Warm."}});
    // The last argument is the bag entry. Rarity 3 from the record gives three sockets, and its
    // single tama fills the first, leaving two as AssetIcon_0.
    popup.tooltip(SWORD, 100, 100, nullptr, json{{"id", SWORD}, {"u", "a"}, {"tama", {TAMA}}});
    const auto& content = *view->tooltip()->content();
    EXPECT_EQ(screen.text("InfoLayer/tooltip/content/title"), "Oak Blade");
    EXPECT_EQ(screen.text("InfoLayer/tooltip/content/description"), "A practice sword.");
    EXPECT_EQ(iconsIn(content), (std::vector<std::string>{"AssetIcon_1700001", "AssetIcon_0", "AssetIcon_0",
                                                          "AssetIcon_1300001"}))
        << "the tama, two disabled slots, the sword's own icon";
    for (int k = 0; k < 3; ++k) {
        // The last four children are the three sockets and then the sword's own icon, so k = 0 to
        // 2 picks the sockets, at x = 10, 98 and 186.
        const auto& socket = content.getChildAt(content.numChildren() - 4 + k);
        EXPECT_DOUBLE_EQ(socket->x(), 10 + 88 * k);
        EXPECT_DOUBLE_EQ(socket->y(), PopupTooltip::SOCKET_Y);
        EXPECT_DOUBLE_EQ(socket->scaleX(), PopupTooltip::SOCKET_SCALE);
    }
    const auto& own = content.getChildAt(content.numChildren() - 1);
    EXPECT_DOUBLE_EQ(own->x() + own->width(), PopupTooltip::BOX_WIDTH - 15);
    std::vector<double> attributeX;
    for (const auto& child : content.children()) {
        // The attribute icons are picked out by type, since the name prefix used in iconsIn covers
        // only the asset icons.
        if (dynamic_cast<const vk::mobile::elements::IconFactory*>(child.get())) {
            attributeX.push_back(child->x());
            EXPECT_DOUBLE_EQ(child->y(), 45);
        }
    }
    ASSERT_EQ(attributeX.size(), 2u) << "one icon per attribute";
    EXPECT_DOUBLE_EQ(attributeX[0], 15);
    // The exact place of the second icon is left open; it must only lie clearly to the right of
    // the first.
    EXPECT_GT(attributeX[1], attributeX[0] + 5);

    // Without the bag entry there are no sockets; a record claiming too many gets at most five.
    popup.tooltip(SWORD, 100, 100);
    EXPECT_EQ(iconsIn(content), (std::vector<std::string>{"AssetIcon_1300001"}));
    put(SWORD, {{"name", "Oak Blade"}, {"rarity", 1000000}});
    popup.tooltip(SWORD, 100, 100, nullptr, json{{"tama", json::array()}});
    // An empty tama list still counts as a bag entry, so the sockets appear: five at most, plus
    // the sword's own icon, make six.
    EXPECT_EQ(iconsIn(content).size(), 6u);
}

// Runs one skill through four pairings of type and effect. Only type 4 with the effect changes:
// its cost drops to 0, its distance becomes 99 and its range reads "any". Type 1 with the same
// effect keeps its numbers, which shows that both conditions are needed. The record's range of 2
// is displayed as 3, while its distance of 3 stays 3.
TEST_F(PopupTooltipTest, SkillNumbersComeFromTheCharactersStatsAndTheUnlimitedKidoEffect)
{
    const json skill = {{"id", 2100001},
                        {"name", "Spirit Arrow"},
                        {"description", "An arrow of light."},
                        {"cp", 30},
                        {"distance", 3},
                        {"range", 2},
                        {"cooldown", 2},
                        {"powerBase", 10},
                        {"powerBonus", 1.3},
                        {"hitNum", 2.9},
                        {"rank", 4}};
    struct Case
    {
        int type;
        bool unlimited;
        std::vector<std::string> values; // cost, cooldown, distance, range
    };
    const std::string any = text("word3");
    // Taken by value, because the computed power row is inserted into the copy further down.
    for (Case c : {Case{1, false, {"30", "2", "3", "3"}}, Case{4, false, {"30", "2", "3", "3"}},
                   Case{4, true, {"0", "2", "99", any}}, Case{1, true, {"30", "2", "3", "3"}}}) {
        json record = skill;
        record["type"] = c.type;
        hub->setSkillData(json::array({record}));
        auto& character = signIn({{"level", 7}});
        if (c.unlimited) {
            character.setBattleEffect(PopupTooltip::UNLIMITED_KIDO, 3, 1);
        }
        // (base + power x bonus) x whole hits, to the nearest whole number.
        const int power = character.power();
        // With a power of 0 the bonus factor would drop out and the formula would go unchecked.
        ASSERT_GT(power, 0);
        // hitNum 2.9 counts as 2 whole hits. A power of 20 would give (10 + 26) x 2 = 72. The
        // result goes in front, so the four listed values move to rows 1 to 4.
        c.values.insert(c.values.begin(), std::to_string(std::lround((10 + power * 1.3) * 2)));
        popup.tooltip(2100001, 100, 100);
        for (int i = 0; i < 5; ++i) {
            const std::string row = std::to_string(i);
            EXPECT_EQ(screen.text("InfoLayer/tooltip/content/label" + row),
                      text(PopupTooltip::SKILL_LABELS[i]));
            EXPECT_EQ(screen.text("InfoLayer/tooltip/content/value" + row), c.values[i])
                << "type " << c.type << (c.unlimited ? " with" : " without") << " effect 45, row " << i;
        }
        EXPECT_EQ(screen.text("InfoLayer/tooltip/content/AssetIcon_2100001/txt"), "Lv.4");
    }
    // A range of 99 or more reads "any" for every skill.
    json wide = skill;
    wide["type"] = 2;
    wide["range"] = 120;
    hub->setSkillData(json::array({wide}));
    popup.tooltip(2100001, 100, 100);
    EXPECT_EQ(screen.text("InfoLayer/tooltip/content/value4"), any);
}

TEST_F(PopupTooltipTest, AnIconWithNothingToSayShowsNoTooltip)
{
    popup.tooltip(9900001, 100, 100);
    // There is neither a record for this id nor an entry passed along. In the second call the
    // entry's name alone is enough for a title.
    EXPECT_EQ(screen.find("InfoLayer/tooltip"), nullptr);
    popup.tooltip(9900001, 100, 100, nullptr, json{{"name", "Mystery"}});
    EXPECT_EQ(screen.text("InfoLayer/tooltip/content/title"), "Mystery");
}

} // namespace
