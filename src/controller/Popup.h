// The one entry through which the game shows popups: it forwards each request to the popup view
// and turns the view's answers into the caller's callbacks. One answer to any modal popup clears
// every modal popup: the others never call back. It also runs the advert countdown shown when a
// quest result is left.
#pragma once

#include "platform/core/FrameClock.h"
#include "platform/core/OwnerToken.h"
#include "platform/io/Json.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace plat {
class TextField;
}
namespace vk::view {
class IPopupView;
}
namespace vk::mobile::utils {
struct AssetManifest;
}
namespace vk::controller::character {
class CharacterCore;
}

namespace vk::controller {

class Popup
{
public:
    // Names one modal popup while it is open; 0 names none.
    using ModalId = std::uint64_t;
    using Callback = std::function<void()>;

    // The advert countdown: from this character level on, for so many seconds, on this line.
    static constexpr int ADS_MIN_LEVEL = 3;
    static constexpr int ADS_SECONDS = 15;
    static constexpr double ADS_LINE_X = 130;
    static constexpr double ADS_LINE_Y = 510;
    static constexpr double ADS_LINE_WIDTH = 700;
    static constexpr double ADS_LINE_HEIGHT = 50;
    static constexpr double ADS_LINE_SIZE = 16;
    static constexpr const char* ADS_LINE = "adsCountdown";

    // Nothing of the packaged files: the countdown's line is a literal in the game font.
    static const mobile::utils::AssetManifest& assets();

    static Popup& getInstance();
    // Test hook: forgets the instance and its view.
    static void destroyInstance();
    ~Popup();
    Popup(const Popup&) = delete;
    Popup& operator=(const Popup&) = delete;

    // Set once at start-up by the mobile bootstrap; every operation below needs it.
    void setView(std::shared_ptr<view::IPopupView> view);
    view::IPopupView* view() const { return _view.get(); }

    // A message of one text, or of several shown one after another; fn runs after OK on the
    // last one. An empty text or list shows nothing and logs "showMessage :: msg is empty".
    // onDropped runs when another popup's answer cleared this one before it was answered, after
    // that answer's own callback: a caller that must not lose its question asks again there.
    ModalId message(const std::string& msg, Callback fn = {},
                    const nlohmann::json& options = plat::Json::null(), Callback onDropped = {});
    ModalId message(const std::vector<std::string>& texts, Callback fn = {},
                    const nlohmann::json& options = plat::Json::null(), Callback onDropped = {});
    // The input-blocking wait box; a second call only changes its text.
    void lockMessage(const std::string& msg);
    void closeLockMessage();
    // A yes/no question; a null callback is skipped.
    ModalId confirm(const std::string& msg, Callback yesCallback, Callback noCallback);
    // The jade-price question: yes is the price button, no the close button.
    ModalId confirmJade(const std::string& msg, unsigned jade, Callback yesCallback, Callback noCallback);
    // A short notice that fades by itself.
    void info(const std::string& msg);
    // The network activity indicator on or off.
    void connecting(bool active);
    void tooltip(int id, double srcX, double srcY, const character::CharacterCore* data = nullptr,
                 const nlohmann::json& src = plat::Json::null());
    void hideTooltip();
    ModalId showReward(const nlohmann::json& rewards);
    // The account-merge offer; choice(true) when the player keeps the account that owns the social
    // user, choice(false) when they cancel.
    ModalId showMergeAccount(const nlohmann::json& existingAccount, const nlohmann::json& localAccount,
                             std::function<void(bool)> choice);
    // A help page; nothing for a null entry, one without url, or one whose url is not a plain
    // relative path of a picture on the asset server (logged).
    ModalId showHelp(const nlohmann::json& helpData);
    // The story banner; onComplete runs when it has left, 3.2 s later.
    void playStoryEvent(Callback onComplete = {});
    // An advert picture ({url}), refused as a help page's would be; when the view can show one.
    void showAds(const nlohmann::json& ads);
    // From character level 3, where adverts are supported: a fresh banner is shown for 15 s with
    // a countdown line on "InfoLayer", then hidden. A second call starts the countdown afresh.
    void refreshAds();
    // The countdown's text for a number of seconds left.
    static std::string adsCountdownText(int seconds);
    // The countdown line while it shows, else null.
    const std::shared_ptr<plat::TextField>& adsLine() const { return _adsLine; }

    // True while the modal popup is shown and unanswered.
    bool isOpen(ModalId id) const { return _open.count(id) != 0; }
    std::size_t openModalCount() const { return _open.size(); }

private:
    Popup() = default;

    ModalId openModal(Callback onDropped);
    // The answer rule: every open modal popup is cleared, then the answered popup's own callback
    // runs, then the dropped popups hear of it. An answer from a popup already cleared is ignored.
    void answer(ModalId id, Callback then);
    bool needsView(const char* method) const;
    void endAdsCountdown();

    std::shared_ptr<view::IPopupView> _view;
    std::map<ModalId, Callback> _open; // the dropped-notice of each open modal popup
    ModalId _nextId = 0;
    std::shared_ptr<plat::TextField> _adsLine;
    plat::CallId _adsCall = 0;
    int _adsLeft = 0;
    plat::Owner _owner;
};

} // namespace vk::controller
