/*
 * Drives a fixed script of popup steps from the main frame clock, each step pairing a function
 * that opens a popup with a test that says when it is over. start() puts sample records in, opens
 * the first step and sets a repeating check(). When the open step is over, check() moves _current
 * on and books showStep() after STEP_GAP. _shown is true from an opening until check() sees its
 * end, so nothing is tested during the gap. Two steps end through flags set by their callbacks,
 * the others by asking the popup controller or its view.
 */
#include "mobile/view/PopupsDemo.h"

#include "controller/Account.h"
#include "controller/GameManager.h"
#include "controller/IStorageManager.h"
#include "controller/Popup.h"
#include "data/AssetData.h"
#include "data/Config.h"
#include "data/SceneData.h"
#include "mobile/utils/CommonAssets.h"
#include "mobile/view/MergeAccountOffer.h"
#include "mobile/view/PopupTooltip.h"
#include "mobile/view/PopupView.h"
#include "utils/Logger.h"
#include "view/IGameStage.h"

#include <nlohmann/json.hpp>

namespace vk::mobile::view {

using controller::GameManager;
using controller::Popup;
using nlohmann::json;
using vk::utils::Logger;

namespace {

constexpr const char* SOURCE = "PopupsDemo";
constexpr int BLADE = 1310013;
constexpr int TAMA = 1700001;
constexpr int HEADBAND = 1510002;
constexpr int CROWN = 1510046;

// The cast gives null when there is no view or it is of another type, so callers must test the
// result.
PopupView* popupView()
{
    return dynamic_cast<PopupView*>(Popup::getInstance().view());
}

} // namespace

const utils::AssetManifest& PopupsDemo::assets()
{
    static const utils::AssetManifest list{.owner = "PopupsDemo", .textures = {BACKDROP}};
    return list;
}

PopupsDemo::PopupsDemo()
{
    // A local of the constructor, so the help step below captures it by value and not by
    // reference.
    const json help = {{"url", HELP_PAGE}, {"title", "Linking your accounts"}};
    // The order here is the order of play. Some steps capture this, so the object must stay where
    // it is as long as they can run.
    _steps = {
        {"tooltip",
         [] {
             Popup::getInstance().tooltip(BLADE, 330, 150, nullptr,
                                          json{{"id", BLADE}, {"u", "demo"}, {"tama", {TAMA}}});
         },
         [] {
             // A tooltip is over when it has left the display list, not just when it is gone.
             // Without a popup view the step counts as over at once, so the script moves on
             // instead of waiting forever.
             PopupView* view = popupView();
             return !view || !view->tooltip() || !view->tooltip()->parent();
         }},
        {"reward",
         [] {
             Popup::getInstance().showReward(json::array({{{"id", 1100000 + 1500}},
                                                          {{"id", 1200000 + 30}},
                                                          {{"id", BLADE}},
                                                          {{"id", TAMA}},
                                                          {{"id", CROWN}},
                                                          {{"id", 1100000 + 200}},
                                                          {{"id", HEADBAND}}}));
         },
         [] { return Popup::getInstance().openModalCount() == 0; }},
        {"merge",
         [] {
             // The second account's id, 31052, is the one putSamples() gives to the signed-in
             // account. The step ends when no modal at all is open, whichever answer was given.
             Popup::getInstance().showMergeAccount(
                 {{"id", 20417},
                  {"connect", 20417},
                  {"level", 18},
                  {"name", "Aiko"},
                  {"head", CROWN},
                  {"gold", 5200},
                  {"jade", 140}},
                 {{"id", 31052},
                  {"level", 4},
                  {"name", "Kenta"},
                  {"head", HEADBAND},
                  {"gold", 300},
                  {"jade", 12}},
                 [](bool confirmed) { Logger::info(SOURCE, "merge offer answered >> %s", confirmed); });
         },
         [] { return Popup::getInstance().openModalCount() == 0; }},
        {"banner", [this] { Popup::getInstance().playStoryEvent([this] { _bannerOver = true; }); },
         [this] { return _bannerOver; }},
        {"messages",
         [this] {
             // Like the banner step, this one waits for its callback and not for the modal count.
             // The flag is never set back, so the step can be waited for once per object.
             Popup::getInstance().message(
                 std::vector<std::string>{"Welcome back to the village, young ninja.",
                                          "The elder has left a letter for you at the quest board.",
                                          "Read it before you set out: the road north is not safe."},
                 [this] { _messagesOver = true; });
         },
         [this] { return _messagesOver; }},
        {"help", [help] { Popup::getInstance().showHelp(help); },
         [] { return Popup::getInstance().openModalCount() == 0; }},
    };
}

PopupsDemo::~PopupsDemo()
{
    // The repeating check() captures this, so it must not outlive the object. Zero means no watch
    // is running, either because start() was not called or because the script reached its end.
    if (_watch) {
        plat::FrameClock::main().removeCall(_watch);
    }
}

void PopupsDemo::putSamples()
{
    GameManager* hub = GameManager::i();
    if (!hub) {
        return;
    }
    const auto put = [hub](json record) {
        // The id is read before the record is moved away below. It serves twice: it selects the
        // asset type and it is the key within that type.
        const int id = record["id"].get<int>();
        hub->putAssetRecord(GameManager::getAssetType(id), id, std::move(record));
    };
    put({{"id", BLADE},
         {"name", "Tessaroc Blade"},
         {"description", "A weapon of renown, forged in the village."},
         {"type", 13},
         {"level", 10},
         {"rarity", 3},
         {"attribute", "1,5"},
         {"icon", "weapon7"}});
    put({{"id", TAMA},
         {"name", "Tama of Might"},
         {"description", "Raises power while socketed."},
         {"icon", "tama1"}});
    put({{"id", HEADBAND},
         {"name", "Scout Headband"},
         {"description", "Light and quick."},
         {"type", 15},
         {"rarity", 2},
         {"attribute", "1"},
         {"icon", "head2"}});
    put({{"id", CROWN},
         {"name", "Chieftain's Crown"},
         {"description", "Headwear of renown."},
         {"type", 15},
         {"rarity", 3},
         {"attribute", "1"},
         {"icon", "head16"}});
    // The merge offer's help button, without its first-visit page in the way of the offer.
    hub->helpData() = {{MergeAccountOffer::SYMBOL, {{"url", HELP_PAGE}, {"title", "Linking your accounts"}}}};
    if (GameManager::storageManager) {
        GameManager::storageManager->saveHelpStatus({{MergeAccountOffer::SYMBOL, 1}});
    }
    // Set last and only when a hub exists, because the early return above skips it too.
    controller::Account::getInstance().id = 31052;
}

void PopupsDemo::start()
{
    // The records go in before the first popup opens, since the steps name the samples by id
    // alone.
    putSamples();
    if (GameManager* hub = GameManager::i(); hub && hub->gameStage) {
        hub->gameStage->closeLoading(true);
        // Something to dim: the village at dusk where a scene would be.
        auto backdrop = utils::CommonAssets::imageOr(BACKDROP, data::Config::STAGE_WIDTH,
                                                     data::Config::STAGE_HEIGHT, 0x2A2340);
        // Sized again after creation so that the backdrop fills the stage whatever size the image
        // came with.
        backdrop->setWidth(data::Config::STAGE_WIDTH);
        backdrop->setHeight(data::Config::STAGE_HEIGHT);
        backdrop->setTouchable(false);
        hub->gameStage->addToLayer(data::SceneData::L_SCENE, backdrop);
    }
    showStep();
    // The watch starts after the first step is up, so its first look already finds _shown true. It
    // needs no restart between steps.
    _watch =
        plat::FrameClock::main().repeatCall(_owner.bind(std::function<void()>([this] { check(); })), 0.1);
}

void PopupsDemo::showStep()
{
    // Also reached once after the last step: check() books this call even then, and it ends the
    // script with the "done" line.
    if (_current >= _steps.size()) {
        Logger::info(SOURCE, "done");
        return;
    }
    Logger::info(SOURCE, "showing >> %s", _steps[_current].name);
    _shown = true;
    _steps[_current].show();
}

void PopupsDemo::check()
{
    // _shown has to be tested before over(). In the gap before the merge step no modal is open, so
    // its over() would already be true and the step would be skipped unseen.
    if (!_shown || _current >= _steps.size() || !_steps[_current].over()) {
        return;
    }
    _shown = false;
    // With six steps, answering the last takes _current from 5 to 6. The booked showStep() then
    // only logs, and the watch is removed and zeroed so that the destructor does not remove it
    // again.
    ++_current;
    plat::FrameClock::main().delayCall(_owner.bind(std::function<void()>([this] { showStep(); })), STEP_GAP);
    if (_current >= _steps.size()) {
        plat::FrameClock::main().removeCall(_watch);
        _watch = 0;
    }
}

} // namespace vk::mobile::view
