/*
 * Feeds rows of data to one icon cell and checks what it shows, both at once and after a sheet has
 * loaded. Each setData rebuilds the cell: the old children go, frame and any ready icon come in,
 * and then the refresh hook may add overlays. An icon from a sheet arrives some frames later and
 * has to find its place under those overlays. By then the cell may hold another row or be gone, so
 * the tests hold the loader's answers back to bring about exactly that order.
 */
#include "mobile/elements/IconRenderer.h"

#include "IconFixture.h"

#include "mobile/elements/TextFieldExtended.h"

using icon_test::IconFixture;
using nlohmann::json;
using vk::mobile::elements::IconRenderer;
using vk::mobile::elements::TextFieldExtended;

namespace {

// Keeps one renderer on the stage for the whole test, so successive rows reuse the same cell.
class IconRendererTest : public IconFixture
{
protected:
    std::shared_ptr<IconRenderer> renderer = std::make_shared<IconRenderer>();

    // The base set-up comes first because it puts the root on the stage and creates the managers.
    // The base TearDown later removes and disposes the renderer along with the root's other
    // children.
    void SetUp() override
    {
        IconFixture::SetUp();
        root->addChild(renderer);
    }
    // "(none)" tells a missing field, or a child of another type, from a field whose text is
    // empty.
    std::string text(const char* name) const
    {
        auto* field = dynamic_cast<TextFieldExtended*>(renderer->getChildByName(name).get());
        return field ? field->text() : "(none)";
    }
};

// The cases run through one renderer in turn, so each also shows that nothing of the previous row
// remains. The amount is carried in the id itself: 1100500 gives gold "x 500" and 1200030 gives
// jade "x 30".
TEST_F(IconRendererTest, RowsWithoutARecordShowAmountsTheAddCellOrThePlainFrame)
{
    struct Case
    {
        json row;
        const char* frame;
        const char* icon; // "" for none
        const char* text;
        // Compared only when a text field exists, so the rows without text carry 0.
        std::uint32_t color;
    };
    const Case cases[] = {
        {{{"id", 1100500}}, "iconborder", "icon_gold", "x 500", 0xFFE111},
        {{{"id", 1200030}}, "iconborder", "icon_jade", "x 30", 0x5BFD5B},
        {{{"id", 11}}, "itemicon_add_border", "", "(none)", 0},
        {{{"id", 10}}, "iconborder", "", "(none)", 0},
        {{{"id", 0}}, "iconborder", "", "(none)", 0},
        {{{"id", 2}}, "iconborder", "", "(none)", 0},
        {{{"id", 2200040}}, "iconborder", "", "(none)", 0},
        {{{"src", {{"id", 1100007}, {"n", 1}}}, {"id", 3}}, "iconborder", "icon_gold", "x 7", 0xFFE111},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row.dump());
        renderer->setData(c.row);
        // An id inside "src" wins over the row's own: the last case has the outer id 3 but shows
        // as 1100007.
        const int id = c.row.contains("src") ? c.row["src"]["id"].get<int>() : c.row["id"].get<int>();
        EXPECT_EQ(renderer->id(), id);
        EXPECT_EQ(renderer->name(), "icon" + std::to_string(id));
        EXPECT_EQ(renderer->dataSource(), c.row.contains("src") ? c.row["src"] : json());
        EXPECT_EQ(textureName(renderer->getChildByName(c.frame).get()), c.frame);
        auto icon = renderer->getChildByName("icon");
        EXPECT_EQ(icon ? textureName(icon.get()) : "", c.icon);
        EXPECT_EQ(text("txt"), c.text);
        if (auto* field = dynamic_cast<TextFieldExtended*>(renderer->getChildByName("txt").get())) {
            EXPECT_EQ(field->color(), c.color);
        }
    }
}

TEST_F(IconRendererTest, ARebuiltItemHasLostEveryOverlayOfTheOldRowBeforeTheHookRuns)
{
    // No clock frame runs in this test, so the icon has to come straight from the common set and
    // is already there when the hook is called.
    put(1900002, {{"icon", "icon_material"}});
    std::vector<std::vector<std::string>> atHook;
    // The hook first checks that the cell is back at its defaults and then changes everything it
    // can, so the second call would notice any state left from the first.
    renderer->setOnRefresh([&](IconRenderer& item) {
        atHook.push_back(childNames(item));
        EXPECT_TRUE(item.enabled());
        EXPECT_TRUE(item.enableTooltip());
        item.setText("Lv.1");
        item.setNumber(3);
        item.dim();
        item.showUpgradeArrow();
        item.setEnableTooltip(false);
        item.setEnable(false);
    });
    renderer->setData({{"src", {{"id", 1900002}}}});
    // Holding the old arrow keeps the object alive after the rebuild, so its disposed state can
    // still be read.
    auto oldArrow = renderer->getChildByName("arrow");
    renderer->setData({{"id", 10}});
    ASSERT_EQ(atHook.size(), 2u);
    EXPECT_EQ(atHook[0], (std::vector<std::string>{"icon", "iconborder"}));
    EXPECT_EQ(atHook[1], (std::vector<std::string>{"iconborder"}));
    EXPECT_TRUE(oldArrow->isDisposed());
    // These are the overlays of the second hook call. The dimming lies directly above the frame
    // although dim() was called after setText and setNumber.
    EXPECT_EQ(childNames(*renderer),
              (std::vector<std::string>{"iconborder", "dimicon", "txt", "num", "arrow"}));
}

TEST_F(IconRendererTest, TheSheetIconGoesUnderWhatTheHookAdded)
{
    // Skills are looked up in their own data, not among the asset records. Number 2 falls in the
    // first sheet, hence "skill1" for the package.
    putSkills(json::array({{{"id", 2100101}, {"type", 1}, {"icon", "skillicon2"}}}));
    package->addSheet("skill1", {"skillicon2"});
    renderer->setOnRefresh([](IconRenderer& item) { item.setText("Lv.2"); });
    renderer->setData({{"src", {{"id", 2100101}}}});
    // The hook has already run, while the icon is still missing.
    EXPECT_EQ(childNames(*renderer), (std::vector<std::string>{"skillicon_jutsu_border", "txt"}));
    clock.frames(3);
    EXPECT_EQ(childNames(*renderer), (std::vector<std::string>{"icon", "skillicon_jutsu_border", "txt"}));
    // A 64 wide icon in an 83 wide frame gives (83 - 64) / 2 - 1 = 8.5.
    EXPECT_DOUBLE_EQ(renderer->getChildByName("icon")->x(), 8.5);
}

TEST_F(IconRendererTest, ALateSheetNeverPaintsARebuiltOrReleasedItem)
{
    put(1310001, {{"icon", "weapon1"}});
    put(1410001, {{"icon", "clothing1"}});
    package->addSheet("weapon1", {"weapon1"});
    package->addSheet("clothing1", {"clothing1"});
    package->hold = true;
    renderer->setData({{"src", {{"id", 1310001}}}});
    // One frame lets the request go out, so that its answer is held back before the row changes.
    clock.frames(1);
    renderer->setData({{"id", 10}}); // a row without a record, so without a sheet of its own
    {
        // This cell goes out of scope while its own sheet is still on the way.
        auto released = std::make_shared<IconRenderer>();
        released->setData({{"src", {{"id", 1410001}}}});
        clock.frames(1);
    }
    package->release();
    clock.frames(3);
    EXPECT_EQ(renderer->getChildByName("icon"), nullptr) << "the weapon of the old row never shows";

    package->hold = false;
    // Both rows are set without a frame between them, so the first sheet's load is overtaken by
    // the second row.
    renderer->setData({{"src", {{"id", 1310001}}}});
    renderer->setData({{"src", {{"id", 1410001}}}});
    clock.frames(3);
    EXPECT_EQ(childNames(*renderer), (std::vector<std::string>{"icon", "itemicon_clothing_border"}))
        << "only the last row's icon, once";

    // Disposing also clears the row's source and the name that setData gave the cell.
    renderer->dispose();
    EXPECT_EQ(renderer->dataSource(), json());
    EXPECT_EQ(renderer->name(), "");
}

} // namespace
