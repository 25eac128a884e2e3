// The village hub: the village at dusk with one sign per side screen, the status bar on top, the
// two free chests with their countdowns and the badges on the signs. The game comes back here
// between quests; a sign opens its panel, and each return re-checks the story-event quests, the
// new UTC day and the badges. It also carries the village's share of the tutorial.
//
// Symbol "VillageScene" (children: the signs MainScene::BUTTONS); scene set "MainScene": the
// picture "village", the chest textures "btn_ordinary" and "btn_premium", the music MUSIC.
#pragma once

#include "mobile/view/SceneCore.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/FrameClock.h"
#include "platform/core/OwnerToken.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plat {
class AssetSet;
class Button;
} // namespace plat

namespace vk::mobile::utils {
struct AssetManifest;
class UIConverter;
} // namespace vk::mobile::utils

namespace vk::mobile::view {

class MainScene : public SceneCore
{
public:
    static constexpr const char* VIEW_NAME = "MainScene";
    static constexpr const char* UI_NAME = "VillageScene";
    static constexpr const char* BACKGROUND_LAYER = "backgroundLayer";
    static constexpr const char* MENU_LAYER = "menuLayer";
    static constexpr const char* PICTURE = "village";
    static constexpr const char* MUSIC = "Dozov Uziz";
    static constexpr const char* TEXTURE_ORDINARY = "btn_ordinary";
    static constexpr const char* TEXTURE_PREMIUM = "btn_premium";

    // The signs of the layout.
    static constexpr const char* BTN_MARKET = "btnMarket";
    static constexpr const char* BTN_QUEST = "btnQuest";
    static constexpr const char* BTN_PROFILE = "btnProfile";
    static constexpr const char* BTN_PAYMENT = "btnPayment";
    static constexpr const char* BTN_SOCIAL = "btnSocial";
    static constexpr const char* BTN_MAIL = "btnMail";
    static constexpr const char* BTN_TASK = "btnTask";
    static constexpr const char* BTN_NEWS = "btnNews";
    static constexpr const char* BTN_GUARDIAN = "btnGuardian";
    static constexpr const char* BTN_TAMA = "btnTama";
    static constexpr const char* BTN_ARENA = "btnArena";
    static constexpr const char* BTN_EVENT = "btnEvent";
    static constexpr const char* BTN_CHAT = "btnChat";
    static constexpr const char* BTN_CODE = "btnCode";
    static constexpr std::array<const char*, 14> BUTTONS = {
        BTN_MARKET, BTN_QUEST,    BTN_PROFILE, BTN_PAYMENT, BTN_SOCIAL, BTN_MAIL, BTN_TASK,
        BTN_NEWS,   BTN_GUARDIAN, BTN_TAMA,    BTN_ARENA,   BTN_EVENT,  BTN_CHAT, BTN_CODE};

    // The chests and their texts (the hand-written table).
    static constexpr const char* BTN_DRAW_1 = "btnDraw1";
    static constexpr const char* BTN_DRAW_2 = "btnDraw2";
    static constexpr const char* TIMER_TITLE_1 = "tfTimerTitle1";
    static constexpr const char* TIMER_TITLE_2 = "tfTimerTitle2";
    static constexpr const char* DRAW_TIMER_1 = "tfDrawTimer1";
    static constexpr const char* DRAW_TIMER_2 = "tfDrawTimer2";
    static constexpr const char* DRAW_PATH = "character/freechest/draw";
    static constexpr const char* NOT_READY = "You can draw this chest in ";
    static constexpr double PAYMENT_Y = 515;

    // The badges, children of the scene itself.
    static constexpr const char* NOTICE = "notice";
    static constexpr const char* SKILL_ARROW = "arrow";
    static constexpr const char* MAIL_NOTICE = "mail_notice";
    static constexpr const char* TASK_NOTICE = "task_notice";
    static constexpr const char* REQUEST_NOTICE = "request_notice";
    static constexpr const char* QUEST_NOTICE = "quest_notice";
    static constexpr int PAL_PER_NOTICE = 200;
    static constexpr int REQUESTS_PER_LEVEL = 3;

    // Shown when a feature switch names a text the language file lacks.
    static constexpr const char* FEATURE_FALLBACK = "This feature is not available yet.";
    static constexpr double FADE_IN = 1.0;
    // Shown when a chest's prize cannot be read (nothing enters the bag).
    static constexpr const char* DRAW_REFUSED = "village_draw_refused";

    static const utils::AssetManifest& assets();

    MainScene();
    ~MainScene() override;

    void show() override;
    void close() override;
    // Rewrites the two chest countdowns.
    void refresh() override;
    void enableInput() override;
    void disableInput() override;
    // Shows the village's part of the current tutorial step.
    void refreshTutorial();
    // The same on the village when it is the scene shown: a lesson's panel hands back to it.
    static void refreshShownTutorial();
    // Rebuilds the badges; nothing while a tutorial step holds.
    void refreshNotifications();

    // The ready steps have run.
    bool isReady() const { return _ready; }
    const std::shared_ptr<utils::UIConverter>& layout() const { return _ui; }
    // Whether the server's BUTTON_ENABLED list brings the sign back; a list that cannot be read
    // enables nothing.
    static bool serverEnables(const std::string& button, const nlohmann::json& uiControl);

    // Whether a draw reply's item is a prize the bag can take: a known asset id and its copy key.
    static bool isPrize(const nlohmann::json& item);

protected:
    void inputEvent(const plat::TouchEvent& event) override;

private:
    std::shared_ptr<utils::UIConverter> _ui;
    std::shared_ptr<plat::Sprite> _backgroundLayer;
    std::shared_ptr<plat::Sprite> _menuLayer;
    std::shared_ptr<plat::AssetSet> _sceneAssets;
    plat::CallId _freeChestTimer = 0;
    plat::ListenerId _chestListener = 0;
    bool _ready = false;
    plat::Owner _owner;

    void build();
    void ready();
    void applySwitches();
    void runTutorialEntry();
    void afterEntry();
    void listen();
    void listenScene();
    void onButton(const std::string& name, plat::Button& button);
    bool tutorialButton(const std::string& step, const std::string& name);
    void openButton(const std::string& name);
    bool featureDisabled(const std::string& name);
    void onStatusBarTouch(const plat::TouchEvent& event);
    bool startStoryQuest();
    void putArrow(const char* button);
    void removeArrow();
    void fadeIn();
    void message(std::vector<std::string> keys, std::function<void()> then);

    // Chests.
    void refreshFreeChestDisplay();
    void draw(const std::string& chest);
    void onDrawReply(const std::string& chest, const nlohmann::json& reply);

    // Badges.
    void putNotice(const char* name, const char* button, int number, bool topLeft, bool blinks);
    void putSkillArrow();

    std::shared_ptr<plat::DisplayObject> child(const std::string& name) const;
    std::function<void()> bound(std::function<void()> fn) const;
};

} // namespace vk::mobile::view
