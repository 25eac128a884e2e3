#include "ScreenDemo.h"

#include "controller/GameManager.h"
#include "controller/NetManager.h"
#include "controller/PanelManager.h"
#include "controller/QuestManager.h"
#include "mobile/view/DrawPanel.h"
#include "utils/Logger.h"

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
    return screen == RESULT || screen == CUTSCENE || screen == DRAW || screen == SKILLS;
}

ScreenDemo::ScreenDemo(std::string screen) : _screen(std::move(screen))
{
    _watch = plat::FrameClock::main().repeatCall([this] { watch(); }, 0.1);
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
        utils::Logger::info(SOURCE, "a new guest signs in >> %s", GUEST);
        controller::NetManager::getInstance().createAccount(GUEST);
    } else if (scene == "MainScene" && hub->mainChar) {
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
    } else if (_screen == DRAW) {
        auto panel = std::make_shared<mobile::view::DrawPanel>();
        panel->setAssetId(SAMPLE_PRIZE);
        panel->show();
    } else if (_screen == SKILLS) {
        controller::PanelManager::getInstance().showPanel("SkillPanel");
    }
}

} // namespace vk
