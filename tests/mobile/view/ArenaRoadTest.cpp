// A whole league fight against the local server, by taps: the village's arena sign, the arena
// home, the challenge list, the preparation, the battle in auto mode, the result scene and back
// to the challenge list, the client and the server agreeing on stamina, badge, gold, jade and
// bag at the end.
#include "ArenaFixture.h"

#include "controller/Account.h"
#include "controller/BattleManager.h"
#include "controller/character/CharacterMain.h"
#include "mobile/view/ArenaChallenge.h"
#include "mobile/view/ArenaPanel.h"
#include "mobile/view/ArenaPreparation.h"
#include "mobile/view/ArenaResult.h"
#include "platform/display/TouchEvent.h"
#include "platform/ui/List.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>

using nlohmann::json;
using vk::controller::Account;
using vk::mobile::view::ArenaChallenge;
using vk::mobile::view::ArenaPanel;
using vk::mobile::view::ArenaPreparation;
using vk::mobile::view::ArenaResult;

namespace {

// Plays one arena fight by tapping through the real screen, then compares the client's account
// with the server's. Each stage waits for a control of the next panel or scene before it taps,
// because these come in over several frames. The fight may be won or lost: the test reads which it
// was and checks the matching counter. For the closing comparison both bags go through bagOf,
// which files the items by id, so the order of different ids does not count.
std::multimap<int, std::string> bagOf(const json& inv)
{
    // Items that share an id keep the order they were added in, so two of them with different "u"
    // in swapped order still make the bags unequal.
    std::multimap<int, std::string> bag;
    for (const json& item : inv) {
        // A missing id files the item under 0. A missing "u" gives an empty text, which stays
        // distinct from a "u" of null, dumped as "null".
        bag.emplace(item.value("id", 0), item.contains("u") ? item["u"].dump() : "");
    }
    return bag;
}

class ArenaRoadTest : public ArenaFixture
{
};

TEST_F(ArenaRoadTest, ALeagueFightFromTheVillageToTheResultAndBackAgreesWithTheServer)
{
    ASSERT_NO_FATAL_FAILURE(startArena({{"level", 30}}));
    ASSERT_TRUE(screen->tap("SceneLayer/MainScene/backgroundLayer/VillageScene/btnArena"));
    ASSERT_TRUE(shown(ArenaPanel::VIEW_NAME, "cname2"));
    ASSERT_TRUE(screen->tap(in(ArenaPanel::VIEW_NAME, "btnTagChallenge")));
    ASSERT_TRUE(shown(ArenaChallenge::VIEW_NAME, "posList"));
    plat::ui::List* list = panel<ArenaChallenge>()->list();
    const std::string bronze = in(ArenaChallenge::VIEW_NAME, "rank0");
    // The list can exist before its rows do, so the tap waits for the row at index 2 and for the
    // stamina label inside the rank entry.
    ASSERT_TRUE(pump([&] { return list->rendererAt(2) && screen->find(bronze + "/**/stamina"); }, 300));
    // Read before the tap, since entering the preparation is what costs the 5 stamina checked
    // below.
    const int stamina = main().cur_stamina();
    ASSERT_TRUE(screen->tap(bronze));
    ASSERT_TRUE(pump([&] { return panel<ArenaPreparation>() && panel<ArenaPreparation>()->list(); }, 600))
        << log.text();
    EXPECT_EQ(main().cur_stamina(), stamina - 5);
    frames(60);

    // Switched on before the start button, so the team plays its turns without taps and the loop
    // below has only popups to deal with.
    vk::controller::BattleManager::i().autoMode = true;
    ASSERT_TRUE(screen->tap(in(ArenaPreparation::VIEW_NAME, "btnStart")));
    ASSERT_TRUE(pump([&] { return run->scene() == "BattleScene"; }, 900)) << log.text();
    const auto result = [&] { return dynamic_cast<ArenaResult*>(screen->find("SceneLayer/ArenaResult")); };
    // Finding the result scene is not enough: it counts as ready once it listens for touches, as
    // the tap on its ok button needs that.
    const auto ready = [&] { return result() && result()->hasEventListener(plat::TouchEvent::TOUCH); };
    // Each round ends when the result is ready or a popup is up. A popup without a No button stays
    // unanswered, so the remaining rounds pass at once and the assertion after the loop prints its
    // text.
    for (int round = 0; round < 5 && !ready(); ++round) {
        pump([&] { return ready() || !run->popupText().empty(); }, 120000);
        // A fallen team is offered a revive for jade: the player declines, and the fight is lost.
        if (!ready() && screen->find("PopupLayer/**/No")) {
            ASSERT_TRUE(screen->answer("No"));
        }
    }
    ASSERT_TRUE(ready()) << run->scene() << " popup " << run->popupText();
    const bool won = arena()._battleResult == 1;
    // An exact 1 holds only while the account starts with no arena fights counted.
    EXPECT_EQ(won ? main().attackWon() : main().attackLost(), 1);
    ASSERT_NO_FATAL_FAILURE(answerAll());
    ASSERT_TRUE(screen->tap("SceneLayer/ArenaResult/ok"));
    ASSERT_TRUE(shown(ArenaChallenge::VIEW_NAME, "posList", 1200)) << log.text();
    EXPECT_EQ(run->scene(), "MainScene");

    ASSERT_TRUE(run->settle());
    const json reply = serverReply();
    const json& record = reply["character"];
    const json& arenaRecord = reply["extra"]["arenaRecord"];
    EXPECT_EQ(main().cur_stamina(), record["cur_stamina"]);
    EXPECT_EQ(main().badge(), arenaRecord["badge"]);
    EXPECT_EQ(main().attackWon(), arenaRecord["attackWon"]);
    EXPECT_EQ(main().attackLost(), arenaRecord["attackLost"]);
    EXPECT_EQ(Account::getInstance().gold(), record["gold"]);
    EXPECT_EQ(bagOf(main().inv()), bagOf(record["inv"]));
    testing_support::LocalServer::Player me = serverPlayer();
    // Gold is compared with the last reply, but jade is asked of the server for this player.
    EXPECT_EQ(Account::getInstance().jade(), server->jade(me)) << "the last call: a login";
}

} // namespace
