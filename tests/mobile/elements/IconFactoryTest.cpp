/*
 * Builds icons in three ways, from an attribute number, from a texture name and from a list of
 * picture files, and checks the children, position and data each one ends up with. The first two
 * take their textures from the common set and are complete at once. The third has to wait for the
 * loader, so its test runs the clock for a few frames before it looks for the picture.
 */
#include "mobile/elements/IconFactory.h"

#include "IconFixture.h"

#include "controller/LanguageManager.h"
#include "mobile/elements/TextFieldExtended.h"

using icon_test::IconFixture;
using nlohmann::json;
using vk::mobile::elements::IconFactory;
using vk::mobile::elements::TextFieldExtended;

namespace {

using IconFactoryTest = IconFixture;

TEST_F(IconFactoryTest, AnAttributeIconIsItsEmblemInThePlainFrameWithItsNameAtSixTenths)
{
    // The name under the emblem is looked up by the attribute's number, so the table has to be
    // filled before the icon is created.
    vk::controller::GameManager::languageManager().parse("attr1|Flame\nattr3|Wind\n");
    auto flame = IconFactory::createAttributeIcon(1);
    EXPECT_DOUBLE_EQ(flame->scaleX(), 0.6);
    EXPECT_DOUBLE_EQ(flame->scaleY(), 0.6);
    EXPECT_EQ(flame->id(), 1);
    EXPECT_EQ(flame->data(), (json{{"name", "Flame"}, {"icon", "icon_attribute1"}}));
    EXPECT_EQ(textureName(flame->getChildByName("iconborder").get()), "iconborder");
    auto emblem = flame->getChildByName("icon");
    EXPECT_EQ(textureName(emblem.get()), "icon_attribute1");
    // The 0.6 belongs to the whole widget and does not enter here: (83 - 64) / 2 - 1 = 8.5.
    EXPECT_DOUBLE_EQ(emblem->x(), (83 - 64) / 2.0 - 1) << "centred in the frame's own space";
    auto* name = dynamic_cast<TextFieldExtended*>(flame->getChildByName("txt").get());
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), "Flame");
    EXPECT_DOUBLE_EQ(name->width(), 83);

    // An explicit second argument replaces the default scale of 0.6.
    EXPECT_DOUBLE_EQ(IconFactory::createAttributeIcon(3, 1)->scaleX(), 1);
    // The table is reached through a static call, so the names are cleared here and do not stay
    // behind for later tests.
    vk::controller::GameManager::languageManager().reset();
}

TEST_F(IconFactoryTest, APlainIconHasNoFrameAndSitsAtTheOrigin)
{
    auto star = IconFactory::createIcon("icon_arrow");
    EXPECT_EQ(star->id(), 0);
    ASSERT_EQ(star->numChildren(), 1);
    EXPECT_EQ(textureName(star->getChildAt(0).get()), "icon_arrow");
    EXPECT_DOUBLE_EQ(star->getChildAt(0)->x(), 0);
    // Zero still creates the number field but leaves its text empty.
    star->setNumber(0);
    EXPECT_EQ(dynamic_cast<TextFieldExtended*>(star->getChildByName("num").get())->text(), "");
}

TEST_F(IconFactoryTest, IconFilesGiveTheIconNamedByItsData)
{
    package->files["/pkg/assets/ui/badge.png"] = icon_test::HeldLoader::png(40, 30);
    auto badge = std::make_shared<IconFactory>(7, std::string("iconborder"), std::nullopt,
                                               std::vector<std::string>{"assets/ui/badge.png"});
    // The picture is found by its file name without folder and extension: "badge" matches
    // badge.png.
    badge->setData({{"icon", "badge"}});
    // The picture is still loading, so there is no icon child yet.
    EXPECT_EQ(badge->getChildByName("icon"), nullptr);
    clock.frames(3);
    EXPECT_TRUE(package->asked("/pkg/assets/ui/badge.png"));
    auto icon = badge->getChildByName("icon");
    ASSERT_NE(icon, nullptr);
    // A picture of another size is centred by its own width: (83 - 40) / 2 - 1 = 20.5.
    EXPECT_DOUBLE_EQ(icon->x(), (83 - 40) / 2.0 - 1);
    // The picture arrives after the frame was added, yet must go in at index 0 to lie beneath it.
    EXPECT_EQ(badge->getChildIndex(icon.get()), 0);

    // Released before its files are in: nothing calls into it.
    package->files["/pkg/assets/ui/other.png"] = icon_test::HeldLoader::png(4, 4);
    auto early = std::make_shared<IconFactory>(8, std::string("iconborder"), std::nullopt,
                                               std::vector<std::string>{"assets/ui/other.png"});
    // Drops the test's pointer before a frame has run; the frames that follow let the load finish
    // without the icon.
    early.reset();
    clock.frames(3);
}

} // namespace
