// Every view name the game registers, opened once over the village of a signed-in player the way
// its callers open it (scenes through the scene change, panels through the panel manager, the
// picker and the story dialog by their callers' calls, the battle's views through their
// contracts), shown without an error logged and closed again, the village back and taking taps.
#include "ArenaFixture.h"

#include "controller/ArenaManager.h"
#include "controller/Popup.h"
#include "controller/QuestManager.h"
#include "controller/character/Player.h"
#include "data/Config.h"
#include "data/SceneData.h"
#include "mobile/controller/GameMobile.h"
#include "mobile/view/DialogPanel.h"
#include "mobile/view/GameStage.h"
#include "mobile/view/InventorySelection.h"
#include "platform/core/ClassRegistry.h"
#include "platform/display/Sprite.h"
#include "server/ServerData.h"
#include "support/ClassRegistryScope.h"
#include "view/ICharacterView.h"
#include "view/ITrapView.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <vector>

using nlohmann::json;
using vk::controller::QuestManager;
using vk::mobile::controller::GameMobile;

namespace {

constexpr int QUEST = 2;
constexpr const char* ERROR_LINE = " ** ERROR :: ";

// Quest 2 as its battles alone, so that starting it opens the battle screen at once.
void battlesOnly(json& data)
{
    // Collected apart and put back after the loop, because the loop still reads the old steps. The
    // kept battles stay in their order.
    json kept = json::array();
    for (const json& step : data["flows"][std::to_string(QUEST)]["steps"]) {
        if (step.contains("enemies")) {
            kept.push_back(step);
        }
    }
    data["flows"][std::to_string(QUEST)]["steps"] = kept;
}

// walk() picks the way to open a view by its name and hands scenes to openScene() and panels to
// openPanel(), after setting up the data some of them need. backToVillage() then brings the game
// to the same starting point for the next name. The waits are limited, so a view that does not
// come up fails its test with the log instead of hanging.
class ViewWalkTest : public ArenaFixture
{
protected:
    QuestManager& quests() const { return QuestManager::getInstance(); }
    vk::mobile::view::GameStage& stage() const { return *run->headless().gameStage(); }
    std::string sceneName() const
    {
        auto* scene = dynamic_cast<plat::DisplayObject*>(stage().curScene());
        return scene ? scene->name() : "";
    }
    int panelsShown() const
    {
        auto* layer = dynamic_cast<plat::Sprite*>(screen->find("PanelLayer"));
        // The -1 keeps a missing layer apart from an empty one, so backToVillage() does not take
        // it for "no panels".
        return layer ? layer->numChildren() : -1;
    }
    // Answers the messages a view says as it opens (no news, an empty mailbox, an event not
    // running), each with its OK.
    void answerMessages()
    {
        // At most three messages are answered. One that keeps returning, or has no OK, stays up
        // and is caught by the popup check at the end of the walk.
        for (int guard = 0; guard < 3 && !run->popupText().empty(); ++guard) {
            frames(30);
            if (!screen->answer("OK")) {
                break;
            }
            frames(30);
        }
    }

    void openScene(const std::string& name)
    {
        hub().changeScene(name);
        // The scene changes over several frames, and the new one may already be current while the
        // loading overlay still covers it, so both are waited for.
        ASSERT_TRUE(pump([&] { return sceneName() == name && !stage().loadingOverlay(); }, 1200))
            << sceneName() << "\n"
            << log.text();
        frames(90);
    }
    void backToVillage()
    {
        // Panels open over the village, so after them there is no scene to change, only the wait
        // for them to leave.
        if (sceneName() != "MainScene") {
            hub().changeScene("MainScene");
        }
        ASSERT_TRUE(pump([&] { return villageReady() && panelsShown() == 0; }, 1200))
            << sceneName() << " " << panelsShown() << "\n"
            << log.text();
        ASSERT_TRUE(run->settle());
    }

    void openPanel(const std::string& name, const std::string& tab = "")
    {
        panels.showPanel(name, tab);
        const bool up = pump(
            [&] {
                auto* shown = dynamic_cast<plat::DisplayObject*>(panels.curPanel().get());
                // Some views answer with a message instead of appearing, so a popup counts as
                // opened too.
                return (shown && shown->stage()) || !run->popupText().empty();
            },
            600);
        ASSERT_TRUE(up) << log.text();
        // Its slide-in and its first calls answered.
        frames(60);
        ASSERT_TRUE(run->settle());
        frames(30);
        answerMessages();
        // There may be no panel by now, for example when only a message came up.
        if (std::shared_ptr<vk::view::IPanelCore> open = panels.curPanel()) {
            panels.closePanel(open);
        }
        ASSERT_TRUE(run->settle());
        answerMessages();
    }

    // The named cases stand before the general ones for scenes and panels, because those views
    // need data or calls of their own first.
    void walk(const std::string& name)
    {
        const std::string qualified = std::string(vk::mobile::view::GameStage::VIEW_PACKAGE) + name;
        plat::ClassRegistry& classes = plat::ClassRegistry::instance();
        // The battle's two views are only created through their interfaces here; they are not put
        // on the stage.
        if (name == "TrapView") {
            EXPECT_NE(classes.create<vk::view::ITrapView>(qualified), nullptr);
        } else if (name == "CharacterView") {
            EXPECT_NE(classes.create<vk::view::ICharacterView>(qualified), nullptr);
        } else if (name == vk::mobile::view::DialogPanel::NAME) {
            // The village is hidden while the dialog is up and shown again below; the two calls
            // belong together, as backToVillage() needs it visible.
            stage().hideScene();
            auto dialog = std::dynamic_pointer_cast<vk::mobile::view::DialogPanel>(stage().addPanel(name));
            ASSERT_NE(dialog, nullptr);
            dialog->show();
            dialog->showDialog(20003, "Welcome to the village.");
            frames(60);
            EXPECT_NE(screen->find("PanelLayer/**/" + std::string(vk::mobile::view::DialogPanel::TEXT)),
                      nullptr);
            dialog->close();
            stage().unhideScene();
        } else if (name == vk::mobile::view::InventorySelection::VIEW_NAME) {
            stage().hideScene();
            auto picker =
                std::dynamic_pointer_cast<vk::mobile::view::InventorySelection>(stage().addPanel(name));
            ASSERT_NE(picker, nullptr);
            std::vector<json> picked;
            // Nothing is picked: OK on an empty choice must close the picker as well.
            picker->showSelection(main().inv(), picked, 1, [](plat::Sprite&) {});
            ASSERT_TRUE(screen->until([&] { return screen->find("PanelLayer/**/btnOK") != nullptr; }))
                << log.text();
            screen->stepSeconds(0.6);
            ASSERT_TRUE(screen->tap("PanelLayer/**/btnOK"));
            ASSERT_TRUE(screen->until([&] { return picker->stage() == nullptr; })) << "it leaves with its OK";
            stage().unhideScene();
        } else if (name == "BattleScene") {
            // The quest is chosen first, then an empty friend, then it starts. With the steps cut
            // down to battles, the start leads straight to the battle scene.
            ASSERT_TRUE(quests().selectQuest(QUEST)) << log.text();
            quests().selectFriend(json::array());
            quests().startQuest();
            ASSERT_TRUE(pump([&] { return sceneName() == name && !stage().loadingOverlay(); }, 1200))
                << log.text();
            frames(120);
        } else if (name == "QuestResult") {
            quests().initQuest(QUEST);
            // No battle was fought, so the reward that the result screen lists is written in by
            // hand, after the quest has been set up.
            quests().reward = {{"xp", 1}, {"reward", json::array({{{"id", 1100010}}})}};
            ASSERT_NO_FATAL_FAILURE(openScene(name));
        } else if (name == "ArenaResult") {
            // Fills in by hand what the result screen reads: rank, result, badge, rewards and an
            // opponent. The clear() after it keeps this from reaching the views that follow.
            arena().setBattleRank(1);
            arena()._battleResult = 1;
            arena().badgeEarned = 1;
            arena().rewards = json::array({{{"id", 1100010}}});
            arena().setEnemyPlayer(
                vk::controller::character::Player::create(std::make_shared<json>(json{{"id", 5}})));
            ASSERT_NO_FATAL_FAILURE(openScene(name));
            arena().clear();
        } else if (name == "AccountLink") {
            // The account screen belongs to the web developer build.
            const std::string os = vk::data::Config::OS;
            const std::string gameType = vk::data::Config::GAME_TYPE;
            vk::data::Config::GAME_TYPE = vk::data::Config::GAME_WEB;
            vk::data::Config::OS = vk::data::Config::WEB_DEV;
            // Not wrapped in ASSERT_NO_FATAL_FAILURE, because an early return would skip the two
            // lines that restore the global settings. A failure in here is still noticed by the
            // caller, which wraps walk() itself.
            openScene(name);
            vk::data::Config::OS = os;
            vk::data::Config::GAME_TYPE = gameType;
        } else if (vk::data::SceneData::isScene(name)) {
            ASSERT_NO_FATAL_FAILURE(openScene(name));
        } else if (name == "BattlePreparation") {
            // The preparation panel is about a chosen quest, so one is set before it opens.
            quests().initQuest(QUEST);
            ASSERT_NO_FATAL_FAILURE(openPanel(name, "QuestPanel"));
        } else if (name == "ArenaPreparation") {
            arena().setBattleRank(1);
            ASSERT_NO_FATAL_FAILURE(openPanel(name, "ArenaChallenge"));
            arena().clear();
        } else if (name == "NewsPanel") {
            // Given on the spot, with markup in the message, so the panel has an item to lay out.
            hub().news() = json::array({{{"id", 1}, {"message", "The <b>market</b> is open.<br>Come by!"}}});
            ASSERT_NO_FATAL_FAILURE(openPanel(name));
            EXPECT_EQ(log.count("PanelClosed"), 0u) << "no one listens on the hub's stream here";
        } else {
            ASSERT_NO_FATAL_FAILURE(openPanel(name));
        }
    }
};

} // namespace

TEST_F(ViewWalkTest, EveryRegisteredViewOpensWithoutAnErrorAndClosesCleanly)
{
    ASSERT_NO_FATAL_FAILURE(startArena({}, server_tests::withData("flows.json", battlesOnly)));
    // Copied into a vector because the order is changed below; the stable partition leaves the
    // other names in their registered order.
    std::vector<std::string> names(GameMobile::VIEW_CLASSES.begin(), GameMobile::VIEW_CLASSES.end());
    // The battle goes last: it leaves the quest under way.
    std::stable_partition(names.begin(), names.end(),
                          [](const std::string& n) { return n != "BattleScene"; });
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // Emptied for each view, so an error line belongs to the name in the trace.
        log.clear();
        ASSERT_NO_FATAL_FAILURE(walk(name));
        ASSERT_NO_FATAL_FAILURE(backToVillage());
        // These two checks do not stop the loop, unlike the fatal ones above, so one noisy view
        // does not hide the results of the rest.
        EXPECT_FALSE(log.contains(ERROR_LINE)) << log.text();
        EXPECT_TRUE(run->popupText().empty()) << "no popup left: " << run->popupText();
    }
}

TEST(GameMobileRegistrationTest, ANameWithoutABuiltViewStopsTheStartUp)
{
    testing_support::ClassRegistryScope classes;
    // The first name has a view and the second has none; the error must name the second, so the
    // known one has to pass.
    constexpr std::array<const char*, 2> names = {"MailPanel", "NoSuchPanel"};
    try {
        GameMobile::registerViews(names);
        // Reached only if nothing was thrown, which would otherwise let the test pass without
        // checking anything.
        ADD_FAILURE() << "no error";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "GameMobile::registerViews :: no view >> NoSuchPanel");
    }
}
