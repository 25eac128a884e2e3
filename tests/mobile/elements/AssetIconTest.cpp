/*
 * Drives AssetIcon through its display list, checking which children an id produces, their order
 * and their geometry. Icons are made from an id, usually hung under the fixture's root, and then
 * inspected by child name or index. Pictures from sheets and URLs arrive later, so those tests
 * queue replies in the fake package, start the load and step the clock before looking. Holding the
 * package back lets a test dispose, release or background an icon while its load is pending. The
 * captured log tells apart failures that look alike on screen.
 */
#include "mobile/elements/AssetIcon.h"

#include "IconFixture.h"

#include "mobile/elements/TextFieldExtended.h"
#include "mobile/utils/BlinkAndSpin.h"
#include "platform/core/Application.h"

using icon_test::HeldLoader;
using icon_test::IconFixture;
using nlohmann::json;
using vk::mobile::elements::AssetIcon;
using vk::mobile::elements::TextFieldExtended;

namespace {

class AssetIconTest : public IconFixture
{
protected:
    // Adds the icon to the stage root and also hands back a shared pointer. Tests about an icon
    // being released call AssetIcon::create directly instead, since the root would keep it alive.
    std::shared_ptr<AssetIcon> shown(int id)
    {
        auto icon = AssetIcon::create(id);
        root->addChild(icon);
        return icon;
    }
    // Gives null both when no child has that name and when the child isn't a TextFieldExtended.
    // The raw pointer doesn't own the field, so it is good only while the icon keeps that child.
    static const TextFieldExtended* textOf(const AssetIcon& icon, const char* name)
    {
        return dynamic_cast<const TextFieldExtended*>(icon.getChildByName(name).get());
    }
};

TEST_F(AssetIconTest, SpecialIdsAmountsAndIdsWithoutARecordShowTheirFrameAndIcon)
{
    // One row per id. The defaults describe an opaque icon without text, so a row spells out
    // alpha, text or colour just where they differ.
    struct Case
    {
        int id;
        const char* frame;
        const char* icon; // "" for none
        double alpha = 1;
        const char* text = nullptr;
        std::uint32_t color = 0xFFFFFF;
    };
    // For the amount ids the remainder is the amount shown: 1100000 + 500 gives "x 500" and
    // 1200030 gives "x 30", each with its own colour. 2200000 + 10 gets neither picture nor text,
    // just the frame.
    const Case cases[] = {
        {0, "iconborder", "itemicon_disable_border", 0.2},
        {2, "itemicon_empty_border", ""},
        {10, "iconborder", ""},
        {11, "iconborder", "itemicon_add_border"},
        {1, "iconborder", "icon_fb"},
        {14, "iconborder", "icon_lucky_gold"},
        {1100000 + 500, "iconborder", "icon_gold", 1, "x 500", 0xFFE111},
        {1200030, "iconborder", "icon_jade", 1, "x 30", 0x5BFD5B},
        {2200000 + 10, "iconborder", ""},
        {1310999, "iconborder", ""}, // a weapon id without a record
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        auto icon = shown(c.id);
        EXPECT_EQ(icon->name(), "AssetIcon_" + std::to_string(c.id));
        EXPECT_DOUBLE_EQ(icon->alpha(), c.alpha);
        // Child names end in the full id, so the frame of id 10 is "iconborder10". The texture
        // name is checked separately and has no such suffix.
        auto frame = icon->getChildByName(std::string(c.frame) + std::to_string(c.id));
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(textureName(frame.get()), c.frame);
        auto image = icon->getChildByName("icon" + std::to_string(c.id));
        if (*c.icon) {
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(textureName(image.get()), c.icon);
            EXPECT_EQ(icon->getChildIndex(image.get()), 0) << "icons lie under the frame";
            // The frame is 83 units square and the picture is centred in it, with x one unit
            // further left. A picture 63 wide and high would sit at x = 9 and y = 10.
            EXPECT_DOUBLE_EQ(image->x(), (83 - image->width()) / 2 - 1);
            EXPECT_DOUBLE_EQ(image->y(), (83 - image->height()) / 2);
        } else {
            EXPECT_EQ(image, nullptr);
        }
        if (c.text) {
            ASSERT_NE(textOf(*icon, "txt"), nullptr);
            EXPECT_EQ(textOf(*icon, "txt")->text(), c.text);
            EXPECT_EQ(textOf(*icon, "txt")->color(), c.color);
            EXPECT_EQ(icon->getChildIndex(icon->getChildByName("txt").get()), icon->numChildren() - 1);
        } else {
            EXPECT_EQ(icon->getChildByName("txt"), nullptr);
        }
        // The total rules out stray children: id 1100500 has three (picture, frame, text), id 10
        // just its frame.
        EXPECT_EQ(icon->numChildren(), 1 + (*c.icon ? 1 : 0) + (c.text ? 1 : 0));
    }
}

TEST_F(AssetIconTest, RecordsTakeTheirFrameByTypeAndTheirIconFromTheSheetOrTheCommonSet)
{
    // Records must be in place before the icons are created below, as frames and common-set
    // pictures are checked before any clock step.
    put(1310190, {{"icon", "weapon190"}});
    put(1310191, {{"icon", "weapon191"}});
    putSkills(json::array({{{"id", 2100103}, {"type", 3}, {"icon", "skillicon5"}}}));
    put(1900002, {{"icon", "icon_material"}});
    put(1900077, {{"icon", "no_such_picture"}});
    package->addSheet("weapon1", {"weapon190"});
    package->addSheet("skill1", {"skillicon5"});

    auto kunai = shown(1310190);
    auto missing = shown(1310191);
    auto fist = shown(2100103);
    auto stone = shown(1900002);
    auto broken = shown(1900077);
    EXPECT_NE(kunai->getChildByName("itemicon_weapon_border1310190"), nullptr);
    EXPECT_NE(fist->getChildByName("skillicon_hakuda_border2100103"), nullptr);
    EXPECT_EQ(textureName(stone->getChildByName("icon1900002").get()), "icon_material")
        << "items show a texture of the common set at once";
    // A record whose picture can't be found still shows something: the empty border stands in for
    // it, and the log names the id.
    EXPECT_EQ(textureName(broken->getChildByName("icon1900077").get()), "itemicon_empty_border");
    EXPECT_TRUE(log.contains("texture is null :: id >> 1900077"));

    EXPECT_EQ(kunai->getChildByName("icon1310190"), nullptr) << "the sheet comes later";
    clock.frames(3);
    EXPECT_TRUE(package->asked("/pkg/assets/textures/icons/weapon1.atf"));
    // The two weapon ids are neighbours on either side of a sheet boundary, 1310190 on sheet 1 and
    // 1310191 on sheet 2. The package holds no "weapon2", so the second icon ends with the empty
    // border checked below.
    EXPECT_TRUE(package->asked("/pkg/assets/textures/icons/weapon2.atf")) << "weapon191 lies on sheet 2";
    EXPECT_TRUE(package->asked("/pkg/assets/textures/icons/skill1.xml"));
    auto sheetIcon = kunai->getChildByName("icon1310190");
    ASSERT_NE(sheetIcon, nullptr);
    EXPECT_EQ(textureName(sheetIcon.get()), "(not of the common set)");
    EXPECT_EQ(kunai->getChildIndex(sheetIcon.get()), 0);
    // Both values follow the centring rule for a picture 64 units square: (83 - 64) / 2 = 9.5,
    // less 1 for x.
    EXPECT_DOUBLE_EQ(sheetIcon->x(), 8.5);
    EXPECT_DOUBLE_EQ(sheetIcon->y(), 9.5);
    EXPECT_NE(fist->getChildByName("icon2100103"), nullptr);
    EXPECT_EQ(textureName(missing->getChildByName("icon1310191").get()), "itemicon_empty_border");
    EXPECT_TRUE(log.contains("addTexture :: texture is null :: icon >> weapon191 :: id >> 1310191"));
}

TEST_F(AssetIconTest, OverlaysAreAddedOnceAboveTheFrame)
{
    auto icon = shown(10);
    icon->dim();
    icon->dim();
    const auto names = childNames(*icon);
    EXPECT_EQ(std::count(names.begin(), names.end(), "dimicon"), 1);
    EXPECT_DOUBLE_EQ(icon->getChildByName("dimicon")->alpha(), 0.7);
    icon->setEnable(true);
    EXPECT_EQ(icon->getChildByName("dimicon"), nullptr);
    EXPECT_TRUE(icon->enabled());

    // Zero still creates the "num" field, with empty text. Later calls reuse it, as the child list
    // below holds a single "num".
    icon->setNumber(0);
    ASSERT_NE(textOf(*icon, "num"), nullptr);
    EXPECT_EQ(textOf(*icon, "num")->text(), "") << "0 shows nothing";
    icon->setNumber(12);
    EXPECT_EQ(textOf(*icon, "num")->text(), "12");
    EXPECT_EQ(textOf(*icon, "num")->hAlign(), plat::HAlign::Right);
    EXPECT_EQ(textOf(*icon, "num")->vAlign(), plat::VAlign::Top);

    icon->setText("Lv.5");
    const TextFieldExtended* text = textOf(*icon, "txt");
    ASSERT_NE(text, nullptr);
    EXPECT_DOUBLE_EQ(text->width(), 83);
    // The text field covers the lower half of the frame: 83 / 2 = 41.5 serves as both its height
    // and its y.
    EXPECT_DOUBLE_EQ(text->height(), 41.5);
    EXPECT_DOUBLE_EQ(text->y(), 41.5);
    EXPECT_EQ(text->fontSize(), 20);
    EXPECT_FALSE(text->touchable());
    icon->setEnable(false);
    EXPECT_FALSE(icon->enabled());
    // Before dimming the children are frame, num and txt. The dimming goes in at index 3 - 2 = 1,
    // which puts it over the frame but under both texts.
    EXPECT_EQ(childNames(*icon), (std::vector<std::string>{"iconborder10", "dimicon", "num", "txt"}))
        << "with a bottom text the dimming lies two below the top";

    icon->showUpgradeArrow();
    icon->showUpgradeArrow();
    icon->showNew();
    icon->showNew();
    auto arrow = icon->getChildByName("arrow");
    ASSERT_NE(arrow, nullptr);
    EXPECT_DOUBLE_EQ(arrow->x(), 83 - arrow->width());
    EXPECT_DOUBLE_EQ(arrow->y(), 83 - arrow->height());
    const auto& blink = vk::mobile::utils::BlinkAndSpin::instance();
    EXPECT_TRUE(blink.blinking(arrow.get()));
    EXPECT_TRUE(blink.blinking(icon->getChildByName("tfNew").get()));
    // Four earlier children plus one arrow and one "tfNew": the repeated calls add nothing.
    EXPECT_EQ(icon->numChildren(), 6);
    icon->clearUpgradeArror();
    EXPECT_EQ(icon->getChildByName("arrow"), nullptr);
    // The local shared pointer keeps the arrow alive after its removal, so its address can still
    // be looked up. Removing the child must also end its blinking.
    EXPECT_FALSE(blink.blinking(arrow.get()));
}

TEST_F(AssetIconTest, SelectionPopsInUnderEverythingAndBlinks)
{
    auto icon = shown(3);
    icon->select();
    ASSERT_TRUE(icon->selected());
    auto highlight = icon->getChildAt(0);
    EXPECT_NE(dynamic_cast<plat::Sprite*>(highlight.get())->getChildByName("lock_skill"), nullptr);
    // The pop-in starts at double size, positioned at the frame's centre (83 / 2 = 41.5), and has
    // shrunk to normal size after a quarter of a second.
    EXPECT_DOUBLE_EQ(highlight->scaleX(), 2);
    EXPECT_DOUBLE_EQ(highlight->x(), 41.5) << "it grows from the frame's centre";
    clock.run(0.25);
    EXPECT_DOUBLE_EQ(highlight->scaleX(), 1);
    EXPECT_TRUE(vk::mobile::utils::BlinkAndSpin::instance().blinking(highlight.get()));

    icon->unselect();
    EXPECT_FALSE(icon->selected());
    EXPECT_FALSE(vk::mobile::utils::BlinkAndSpin::instance().blinking(highlight.get()));
    // Passing false brings the highlight back without starting the blinking. The same object is
    // reused, so unselect has to stop its blinking without disposing it.
    icon->select(false);
    EXPECT_EQ(icon->getChildAt(0), highlight) << "kept for the next select";
    EXPECT_FALSE(vk::mobile::utils::BlinkAndSpin::instance().blinking(highlight.get()));
    icon->dispose();
    // Disposing the icon takes the highlight with it, although the test still holds a pointer to
    // it.
    EXPECT_TRUE(highlight->isDisposed());
}

TEST_F(AssetIconTest, ALateSheetNeverPaintsADisposedOrReleasedIcon)
{
    put(1310001, {{"icon", "weapon1"}});
    package->addSheet("weapon1", {"weapon1"});
    package->hold = true;
    auto disposed = shown(1310001);
    // The temporary shared pointer dies at the end of this statement, leaving the weak one to
    // watch the object. Its expiry below shows that the pending sheet load doesn't keep the icon
    // alive.
    std::weak_ptr<AssetIcon> released = AssetIcon::create(1310001);
    // These frames let the loads start while the package holds its answers back, so the sheet
    // comes in after the icon is disposed.
    clock.frames(2);
    disposed->dispose();
    ASSERT_TRUE(released.expired());
    package->release();
    clock.frames(3);
    EXPECT_EQ(disposed->getChildByName("icon1310001"), nullptr);
    // A late arrival must stop before the texture lookup. Reaching it without a texture would log
    // an "addTexture" line.
    EXPECT_FALSE(log.contains("addTexture"));
}

TEST_F(AssetIconTest, SocialPicturesAreAskedForOnlyForIdsTheNetworkCanGive)
{
    package->files["https://graph.test/100023/picture?type=square"] = HeldLoader::png(50, 50);
    auto icon = shown(10);
    icon->loadFBPhoto("100023");
    // The provider's ids take letters, "_" and "-" as well; each gets its own icon.
    std::vector<std::shared_ptr<AssetIcon>> others;
    for (const char* uid : {"fb7003", "a_B-9"}) {
        others.push_back(shown(10));
        others.back()->loadFBPhoto(uid);
    }
    const std::string tooLong(65, 'a');
    // These cover the empty id, path, query and fragment characters, a space, percent escapes,
    // bytes outside ASCII and a 65-character id. None may reach the URL, so the request list below
    // has three entries and the log eight refusals. They go to the icon that already awaits a
    // photo, which also shows that a refused id doesn't cancel the earlier load.
    for (const std::string& uid :
         {std::string(), std::string("../../me"), std::string("1/picture?x="), std::string("100023#"),
          std::string("a b"), std::string("%2e%2e"), std::string("\xef\xbc\x91"), tooLong}) {
        icon->loadFBPhoto(uid);
    }
    clock.frames(3);
    EXPECT_EQ(package->urls, (std::vector<std::string>{"https://graph.test/100023/picture?type=square",
                                                       "https://graph.test/fb7003/picture?type=square",
                                                       "https://graph.test/a_B-9/picture?type=square"}));
    EXPECT_EQ(log.count("loadFBPhoto :: not a user id"), 8u);
    auto photo = icon->getChildAt(0);
    EXPECT_EQ(textureName(photo.get()), "(not of the common set)");
    EXPECT_DOUBLE_EQ(photo->x(), 6);
    EXPECT_DOUBLE_EQ(photo->y(), 6);
    // The 50-pixel photo is enlarged by 1.4 to 70, so from x = 6 it ends at 76, inside the 83-unit
    // frame. Index 0 puts it beneath that frame.
    EXPECT_DOUBLE_EQ(photo->scaleX(), 1.4);
    EXPECT_DOUBLE_EQ(photo->scaleY(), 1.4);
    EXPECT_DOUBLE_EQ(photo->width(), 70);
}

TEST_F(AssetIconTest, PicturesThatAreTooLargeBrokenOrMissingShowNothingAndSayWhy)
{
    // Two separate limits are tested: "wide.png" is 2000 pixels across, while "huge.png" is 3 MiB
    // of filler refused for its byte count rather than for failing to decode.
    const std::string root_ = "https://pics.test/";
    package->files[root_ + "wide.png"] = HeldLoader::png(2000, 16);
    package->files[root_ + "huge.png"] = std::vector<std::uint8_t>(3u * 1024 * 1024, 0x89);
    std::vector<std::uint8_t> cut = HeldLoader::png(40, 40);
    // Sixty bytes keep the start of a PNG but not the whole picture, so the file passes as an
    // image and fails in the decoder. The HTML page instead gives the same message as a file that
    // doesn't exist.
    cut.resize(60);
    package->files[root_ + "cut.png"] = cut;
    package->files[root_ + "page.html"] = {'<', 'p', '>', 'x'};
    struct Case
    {
        const char* file;
        const char* why;
    };
    const Case cases[] = {
        {"wide.png", "picture refused >> https://pics.test/wide.png :: picture too large"},
        {"huge.png", "picture refused >> https://pics.test/huge.png :: picture file too large"},
        {"cut.png", "cannot decode >> https://pics.test/cut.png"},
        {"page.html", "failed to load >> https://pics.test/page.html"},
        {"gone.png", "failed to load >> https://pics.test/gone.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto icon = shown(10);
        icon->loadPhoto(root_ + c.file);
        clock.frames(3);
        EXPECT_EQ(icon->numChildren(), 1) << "the frame alone";
        EXPECT_TRUE(log.contains(c.why)) << log.text();
    }
}

TEST_F(AssetIconTest, APictureArrivingInTheBackgroundIsShownOnceTheGameIsActiveAgain)
{
    package->files["https://pics.test/face.png"] = HeldLoader::png(32, 32);
    package->hold = true;
    auto icon = shown(10);
    icon->loadPhoto("https://pics.test/face.png");
    // The request has to be under way before the game goes to the background. The picture is then
    // released while inactive, which is the case under test.
    clock.frames(1);
    plat::Application& application = plat::Application::instance();
    application.deactivate();
    package->release();
    clock.frames(3);
    EXPECT_EQ(icon->numChildren(), 1) << "kept while in the background";
    application.activate();
    // No frame runs between activate() and this check, so the waiting picture must be added during
    // the call itself.
    EXPECT_EQ(icon->numChildren(), 2);
    EXPECT_DOUBLE_EQ(icon->getChildAt(0)->width(), 32 * 1.4);

    // One that is released while it waits is simply dropped.
    {
        application.deactivate();
        // Not added to the root, so the block's end destroys it while its picture waits. The
        // activate() after the block must then skip it without touching the dead icon.
        auto gone = AssetIcon::create(10);
        gone->loadPhoto("https://pics.test/face.png");
        clock.frames(3);
        EXPECT_EQ(gone->numChildren(), 1);
    }
    application.activate();
    // The application is a single shared instance, so it is made active and reset before other
    // tests use it.
    application.reset();
}

} // namespace
