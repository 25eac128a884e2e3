// Draws the game's popups: modal message boxes, yes/no and jade-price questions, the reward
// window, the account-merge offer and the help viewer on "PopupLayer", the advert picture beside
// them, and on "InfoLayer" above them the input-blocking lock message, red notices, the network
// indicator, the item tooltip and the story banner. One answer to any modal popup takes every
// modal popup and mask off the view; the answered popup's callback runs after that, so a popup it
// opens stays.
#pragma once

#include "mobile/utils/AssetManifest.h"
#include "mobile/utils/TweenBite.h"
#include "platform/display/Sprite.h"
#include "view/IAdvertView.h"
#include "view/IPopupView.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plat {
class MovieClip;
}

namespace vk::view {
class IGameStage;
}

namespace vk::mobile::view {

class PopupTooltip;

class PopupView : public plat::Sprite, public vk::view::IPopupView, public vk::view::IAdvertView
{
public:
    static constexpr const char* MASK = "bgmask";
    static constexpr const char* TEXT = "txt";
    static constexpr const char* OK = "OK";
    static constexpr const char* YES = "Yes";
    static constexpr const char* NO = "No";
    static constexpr const char* JADE = "Jade";
    static constexpr const char* CLOSE = "Close";
    static constexpr double MESSAGE_MASK_ALPHA = 0.3;
    static constexpr double MASK_ALPHA = 0.6;
    static constexpr double SLIDE_SECONDS = utils::TweenBite::SLIDE_DURATION;
    static constexpr double INFO_Y = 150;
    static constexpr double INFO_STEP = 30;
    static constexpr double INFO_HOLD = 2.5;
    static constexpr double INFO_FADE = 0.5;
    static constexpr std::uint32_t INFO_SHADOW_COLOR = 0x1A0A06;
    static constexpr double INFO_SHADOW_DISTANCE = 2.0;
    // A notice line's height, and the dark band across the stage under its text.
    static constexpr double INFO_HEIGHT = 80;
    static constexpr double INFO_BAND_HEIGHT = 40;
    static constexpr double INFO_BAND_ALPHA = 0.85;
    static constexpr double CONNECTING_FPS = 6;
    static constexpr double TOOLTIP_START_SCALE = 0.1;
    static constexpr double TOOLTIP_GROW_SECONDS = 0.2;
    static constexpr const char* MERGE_FIRST_KEY = "popup2";
    static constexpr const char* MERGE_SECOND_KEY = "popup3";

    // What the popups take from the packaged files.
    static const utils::AssetManifest& assets();

    // The view on "PopupLayer" of the root stage; its lock message, notices and indicator go to
    // the stage's "InfoLayer".
    static std::shared_ptr<PopupView> create(vk::view::IGameStage& stage);
    explicit PopupView(vk::view::IGameStage& stage);

    // Plays a sound of the common set by name: by default through the hub, which keeps to the
    // player's sound setting (silent without a hub or a common set).
    std::function<void(const std::string& sound)> playSound = &PopupView::playCommonSound;
    static void playCommonSound(const std::string& sound);

    void showMessage(const std::vector<std::string>& texts, Answer onOk,
                     const nlohmann::json& options) override;
    void showLockMessage(const std::string& msg) override;
    void closeLockMessage() override;
    void showConfirm(const std::string& msg, Choice cb) override;
    void showJadeConfirm(const std::string& msg, unsigned jade, Choice cb) override;
    void showInfo(const std::string& msg) override;
    void showConnecting() override;
    void closeConnecting() override;
    // The tooltip goes on "InfoLayer" and leaves at the end of the next touch anywhere.
    void showTooltip(int id, double srcX, double srcY, const vk::controller::character::CharacterCore* data,
                     const nlohmann::json& src) override;
    void hideTooltip() override;
    void showReward(const nlohmann::json& rewards, Answer onOk) override;
    // The messages "popup2" and "popup3", then the offer's layout.
    void showMergeAccount(const nlohmann::json& existingAccount, const nlohmann::json& localAccount,
                          Choice cb) override;
    void showHelp(const nlohmann::json& helpData, Answer onClose) override;
    void playStoryEvent(std::function<void()> onComplete) override;
    void showAds(const nlohmann::json& ads) override;

    const std::shared_ptr<PopupTooltip>& tooltip() const { return _tooltip; }
    const std::shared_ptr<plat::Sprite>& lockMessage() const { return _lockMessage; }
    const std::shared_ptr<plat::Sprite>& infoBox() const { return _infoBox; }
    const std::shared_ptr<plat::MovieClip>& connecting() const { return _connecting; }

    void dispose() override;

private:
    vk::view::IGameStage& _stage;
    std::shared_ptr<plat::Sprite> _lockMessage;
    std::shared_ptr<plat::Sprite> _infoBox;
    std::shared_ptr<plat::MovieClip> _connecting;
    std::shared_ptr<PopupTooltip> _tooltip;
    // The stage listener that takes the tooltip away, and the stage it listens on.
    plat::ListenerId _tooltipCloser = 0;
    std::weak_ptr<plat::DisplayObject> _tooltipStage;

    void addMask(double alpha);
    void slideIn(const std::shared_ptr<plat::DisplayObject>& box, std::function<void()> onEnd = nullptr);
    // The view's half of the answer rule: "select", every modal popup and mask off the view,
    // then the answered popup's callback.
    void answered(const std::function<void()>& then);
    static void logAnswerPlace(const char* method, const plat::DisplayObject& button);
    void dropTooltipCloser();
};

} // namespace vk::mobile::view
