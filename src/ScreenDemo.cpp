#include "ScreenDemo.h"

#include "controller/GameManager.h"
#include "controller/IStorageManager.h"
#include "controller/NetManager.h"
#include "controller/PanelManager.h"
#include "controller/QuestManager.h"
#include "controller/TutorialManager.h"
#include "controller/character/CharacterMain.h"
#include "mobile/view/DemoPlayer.h"
#include "mobile/view/DrawPanel.h"
#include "mobile/view/MainScene.h"
#include "platform/io/Json.h"
#include "utils/Logger.h"
#include "view/IGameStage.h"

#include <nlohmann/json.hpp>

namespace vk {

namespace {

constexpr const char* SOURCE = "ScreenDemo";
constexpr const char* GUEST = "Aiko";
// The first quest, and what its completion could bring: gold, jade, a scroll and two pieces of gear.
constexpr int SAMPLE_QUEST = 2;
// A guardian of rarity 3 from the treasure shop's guardian box.
constexpr int SAMPLE_PRIZE = 2000005;

nlohmann::json sampleReward()
{
    return {{"xp", 40},
            {"reward",
             {{{"id", 1100100}},
              {{"id", 1200005}},
              {{"id", 1900001}, {"u", "demo1"}},
              {{"id", 1310002}, {"u", "demo2"}},
              {{"id", 1510001}, {"u", "demo3"}}}}};
}

} // namespace

bool ScreenDemo::knows(const std::string& screen)
{
    return screen == RESULT || screen == CUTSCENE || screen == DRAW || screen == ROAD || screen == BATTLE ||
           screen == VILLAGE || screen == PROFILE || screen == SHOP || screen == SKILLS || screen == GEAR ||
           screen == PREPARATION || screen == GUARDIANS || screen == GUARDIAN_PAGE || screen == MARKET;
}

ScreenDemo::ScreenDemo(std::string screen) : _screen(std::move(screen))
{
    // Every frame: the guest must be past the lessons before the village's first ready step runs.
    _watch = plat::FrameClock::main().repeatCall([this] { watch(); }, 0);
}

ScreenDemo::~ScreenDemo()
{
    plat::FrameClock::main().removeCall(_watch);
}

void ScreenDemo::watch()
{
    controller::GameManager* hub = controller::GameManager::i();
    const std::string scene = hub ? hub->stateScene().value_or("") : "";
    if (scene == "LandingScene" && !_signingIn) {
        _signingIn = true;
        // The village and the guardian screens sign the stored account in again, so that a
        // script can seed the player on the server and come back to see it.
        const bool seeded = _screen == VILLAGE || _screen == GUARDIANS || _screen == GUARDIAN_PAGE;
        if (seeded && controller::GameManager::storageManager &&
            controller::GameManager::storageManager->getAccount()) {
            utils::Logger::info(SOURCE, "the stored account signs in");
            hub->loginAccount();
            return;
        }
        utils::Logger::info(SOURCE, "a new guest signs in >> %s", GUEST);
        controller::NetManager::getInstance().createAccount(GUEST);
    } else if (scene == "MainScene" && hub->mainChar) {
        // The village and the battle lesson keep the tutorial as a new guest meets it.
        const bool keepsLessons = _screen == VILLAGE || _screen == BATTLE;
        if (!keepsLessons && !_pastLessons) {
            _pastLessons = true;
            mobile::view::demo_player::passLessons(*hub->mainChar);
        }
        // The others open over a village that is built, so that nothing it does on its ready
        // steps runs over them.
        const auto* village = hub->gameStage
                                  ? dynamic_cast<const mobile::view::MainScene*>(hub->gameStage->curScene())
                                  : nullptr;
        if (!keepsLessons && !(village && village->isReady())) {
            return;
        }
        plat::FrameClock::main().removeCall(_watch);
        _watch = 0;
        open();
    }
}

void ScreenDemo::open()
{
    utils::Logger::info(SOURCE, "open >> %s", _screen);
    controller::GameManager& hub = *controller::GameManager::i();
    if (_screen == RESULT) {
        controller::QuestManager& quests = controller::QuestManager::getInstance();
        quests.initQuest(SAMPLE_QUEST);
        quests.reward = sampleReward();
        hub.changeScene("QuestResult");
    } else if (_screen == CUTSCENE) {
        hub.changeScene("CutScene");
    } else if (_screen == ROAD) {
        openRoad();
    } else if (_screen == DRAW) {
        auto panel = std::make_shared<mobile::view::DrawPanel>();
        panel->setAssetId(SAMPLE_PRIZE);
        panel->show();
    } else if (_screen == PROFILE) {
        controller::PanelManager::getInstance().showPanel("ProfilePanel");
    } else if (_screen == SHOP) {
        controller::PanelManager::getInstance().showPanel("PaymentPanel", "PaymentPanel_TreasureTab");
    } else if (_screen == BATTLE) {
        // As the quest board would: the quest, no friends along, then the server's start.
        controller::QuestManager& quests = controller::QuestManager::getInstance();
        if (!quests.selectQuest(SAMPLE_QUEST)) {
            utils::Logger::error(SOURCE, "open :: the first quest cannot be selected >> %s", SAMPLE_QUEST);
            return;
        }
        quests.selectFriend(nlohmann::json::array());
        // As the village does for a new player: the battle lesson from its start.
        controller::TutorialManager& tutorial = controller::TutorialManager::getInstance();
        if (tutorial.getStep() == controller::TutorialManager::STEP_1) {
            tutorial.setStepData(1);
        }
        quests.startQuest();
    } else if (_screen == MARKET) {
        controller::PanelManager::getInstance().showPanel("MarketPanel");
    } else if (_screen == SKILLS) {
        controller::PanelManager::getInstance().showPanel("SkillPanel");
    } else if (_screen == GEAR) {
        controller::PanelManager::getInstance().showPanel("GearPanel");
    } else if (_screen == PREPARATION) {
        // As the quest board would, without an ally.
        controller::QuestManager::getInstance().initQuest(SAMPLE_QUEST);
        controller::PanelManager::getInstance().showPanel("BattlePreparation", "QuestPanel");
    } else if (_screen == GUARDIANS) {
        controller::PanelManager::getInstance().showPanel("GuardianPanel");
    } else if (_screen == GUARDIAN_PAGE) {
        controller::PanelManager::getInstance().showPanel("GuardianProfile");
    }
}

void ScreenDemo::openRoad()
{
    // Past the tutorial on this side only (as the guest already is): the board then shows every
    // category of the quests whose requirements the new guest meets on the server as well.
    controller::NetManager& net = controller::NetManager::getInstance();
    net.getArenaTop([&net](const nlohmann::json& reply) {
        int ally = 0;
        const int self = controller::GameManager::i()->mainChar->id();
        for (const nlohmann::json& entry : plat::Json::arrayField(reply, "top")) {
            const int id = plat::Json::intField(entry, "id");
            if (id != 0 && id != self) {
                ally = id;
                break;
            }
        }
        const auto board = [] {
            utils::Logger::info(SOURCE, "open >> board");
            controller::PanelManager::getInstance().showPanel("QuestPanel");
        };
        if (ally == 0) {
            board();
            return;
        }
        net.friendSearch(ally, [board](const nlohmann::json& found) {
            if (found.is_object()) {
                controller::GameManager::i()->friendData() = nlohmann::json::array({found});
            }
            board();
        });
    });
}

} // namespace vk
