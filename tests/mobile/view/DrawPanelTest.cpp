// The prize reveal over the village of a signed-in guest, with the records the server sends (two
// of them raised to the rarities 4 and 5 the shipped data lacks): the banner and sound of each
// rarity, no tap before the name, a tap on the prize that only shows its tooltip, a tap beside it
// that closes the reveal and gives the music back, a second reveal that needs no new load, and a
// prize without a record that is shown plainly and still closes.
#include "ScreenRunFixture.h"

#include "controller/AssetCore.h"
#include "controller/Popup.h"
#include "mobile/view/DrawPanel.h"
#include "mobile/view/PopupTooltip.h"
#include "mobile/view/PopupView.h"
#include "platform/audio/Sound.h"
#include "platform/core/Event.h"
#include "platform/display/TextField.h"
#include "platform/io/Json.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>

using nlohmann::json;
using vk::mobile::view::DrawPanel;

namespace {

const std::string PANEL = "PanelLayer/DrawPanel/";
constexpr int VERY_RARE_ID = 1310002;
constexpr int SUPER_RARE_ID = 1410002;

void raiseRarities(json& data)
{
    for (json& item : data["items"]) {
        if (item["id"] == VERY_RARE_ID) {
            item["rarity"] = 4;
        } else if (item["id"] == SUPER_RARE_ID) {
            item["rarity"] = 5;
        }
    }
}

class DrawPanelTest : public ScreenRunFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startPastTutorial(server_tests::withData("items.json", raiseRarities)));
        // Music of its own to pause, whatever the village plays.
        std::ifstream in(std::filesystem::path(TESSAROC_SOURCE_DIR) / "assets/sounds/cutscene/cs1.mp3",
                         std::ios::binary);
        hub().playSound(plat::Sound::fromBytes({std::istreambuf_iterator<char>(in), {}}, "village"));
        screen->clearSounds();
    }

    vk::mobile::view::PopupView* popupView() const
    {
        return dynamic_cast<vk::mobile::view::PopupView*>(vk::controller::Popup::getInstance().view());
    }

    // A reveal of id, shown; left is set once it has left the stage.
    std::shared_ptr<DrawPanel> reveal(int id, bool& left)
    {
        auto panel = std::make_shared<DrawPanel>();
        panel->setAssetId(id);
        left = false;
        panel->addEventListener(plat::Event::REMOVED_FROM_STAGE, [&left](plat::Event&) { left = true; });
        panel->show();
        return panel;
    }
};

TEST_F(DrawPanelTest, EachRarityHasItsBannerAndSoundAndATapBesideThePrizeClosesIt)
{
    struct Case
    {
        int id;
        const char* banner;
        const char* sound;
    };
    for (const Case& c :
         {Case{1310001, "txtrare", "rare"}, Case{1310013, "txtsveryrare", "rare"},
          Case{VERY_RARE_ID, "txtsveryrare", "rare"}, Case{SUPER_RARE_ID, "txtsuperrare", "superrare"}}) {
        SCOPED_TRACE(c.id);
        screen->clearSounds();
        bool left = false;
        std::shared_ptr<DrawPanel> panel = reveal(c.id, left);
        ASSERT_TRUE(pump([&] { return screen->find(PANEL + "machine_top") != nullptr; }, 120)) << log.text();
        EXPECT_TRUE(hub().musicChannel()) << "still playing before the machine starts";
        ASSERT_TRUE(pump([&] { return screen->find(PANEL + "name") != nullptr; }, 300));
        EXPECT_FALSE(hub().musicChannel()) << "paused while the machine draws";
        EXPECT_TRUE(screen->find(PANEL + "banner/" + std::string(c.banner)));
        EXPECT_EQ(screen->text(PANEL + "name"), plat::Json::textField(*hub().getAssetData(c.id), "name"));
        EXPECT_EQ(screen->sounds(), (std::vector<std::string>{"machinedraw", c.sound}));
        EXPECT_FALSE(screen->find(PANEL + "drawbg")) << "the machine has gone in the flash";

        // The prize itself: its tooltip, and the reveal stays.
        ASSERT_TRUE(screen->tap(PANEL + "pop/AssetIcon_" + std::to_string(c.id)));
        const auto* tooltip = popupView()->tooltip().get();
        ASSERT_NE(tooltip, nullptr) << "the press showed the prize's tooltip";
        const auto title =
            std::dynamic_pointer_cast<plat::TextField>(tooltip->content()->getChildByName("title"));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text(), plat::Json::textField(*hub().getAssetData(c.id), "name"));
        EXPECT_FALSE(left);
        screen->clearSounds();
        screen->tapAt(100, 560);
        EXPECT_TRUE(left);
        EXPECT_TRUE(panel->isDisposed());
        EXPECT_EQ(screen->sounds(), std::vector<std::string>{"select"});
        EXPECT_TRUE(hub().musicChannel()) << "the music goes on after the reveal";
    }
    EXPECT_EQ(screen->music().back(), "village");
}

TEST_F(DrawPanelTest, TapsBeforeTheNameDoNothingAndASecondRevealNeedsNoNewLoad)
{
    bool left = false;
    std::shared_ptr<DrawPanel> first = reveal(1310001, left);
    ASSERT_TRUE(pump([&] { return screen->find(PANEL + "banner") != nullptr; }, 300));
    screen->tapAt(100, 560);
    EXPECT_FALSE(left) << "the banner is still coming in";
    EXPECT_FALSE(first->listening());
    ASSERT_TRUE(pump([&] { return first->listening(); }, 60));
    screen->tapAt(100, 560);
    ASSERT_TRUE(left);

    const auto group = vk::controller::AssetCore::i().getGroup(DrawPanel::GROUP);
    ASSERT_TRUE(group) << "the group stays for the next reveal";
    std::shared_ptr<DrawPanel> second = reveal(1310001, left);
    ASSERT_TRUE(pump([&] { return screen->find(PANEL + "machine_top") != nullptr; }, 5))
        << "a loaded group is handed over on a later frame";
    EXPECT_EQ(vk::controller::AssetCore::i().getGroup(DrawPanel::GROUP), group);
    second->close();
    EXPECT_TRUE(left);
}

TEST_F(DrawPanelTest, APrizeWithoutARecordIsShownPlainlyAndStillCloses)
{
    for (const int id : {1999999, 1100250}) {
        SCOPED_TRACE(id);
        screen->clearSounds();
        bool left = false;
        std::shared_ptr<DrawPanel> panel = reveal(id, left);
        ASSERT_TRUE(pump([&] { return panel->listening(); }, 400)) << log.text();
        EXPECT_TRUE(log.contains("tweenRarity :: rarity not found >> none"));
        EXPECT_TRUE(screen->find(PANEL + "pop/AssetIcon_" + std::to_string(id)));
        EXPECT_FALSE(screen->find(PANEL + "banner"));
        EXPECT_FALSE(screen->find(PANEL + "name"));
        EXPECT_EQ(screen->sounds(), std::vector<std::string>{"machinedraw"});
        screen->tapAt(100, 560);
        EXPECT_TRUE(left);
    }
}

} // namespace
