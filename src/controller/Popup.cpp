/*
 * Passes popup requests to the view and routes the player's answers back. A modal request is given
 * an id and entered in the map of open popups; the view gets a callback carrying that id, and
 * every such callback ends in one answer step, which empties the map before it runs anything.
 * Notices, the wait box, tooltips and the story banner bypass the map, so answers leave them
 * alone. The advert countdown is separate again, with its own timer and text line.
 */
#include "controller/Popup.h"

#include "controller/GameManager.h"
#include "controller/character/CharacterMain.h"
#include "data/Config.h"
#include "data/SceneData.h"
#include "mobile/utils/AssetManifest.h"
#include "mobile/utils/ServerPicture.h"
#include "platform/core/UncaughtError.h"
#include "platform/display/TextField.h"
#include "platform/io/Json.h"
#include "plugins/AdMobManager.h"
#include "utils/Logger.h"
#include "view/IAdvertView.h"
#include "view/IGameStage.h"
#include "view/IPopupView.h"

#include <nlohmann/json.hpp>

namespace vk::controller {

using nlohmann::json;
using utils::Logger;

namespace {
constexpr const char* SOURCE = "Popup";

// Held by pointer so that destroyInstance can delete the popup. The next getInstance then builds a
// new one without a view, whose ids start again at 1.
std::unique_ptr<Popup>& instanceSlot()
{
    static std::unique_ptr<Popup> instance;
    return instance;
}
} // namespace

const mobile::utils::AssetManifest& Popup::assets()
{
    static const mobile::utils::AssetManifest list{.owner = "Popup"};
    return list;
}

Popup& Popup::getInstance()
{
    if (!instanceSlot()) {
        // The constructor is private, so std::make_unique could not call it.
        instanceSlot().reset(new Popup());
    }
    return *instanceSlot();
}

void Popup::destroyInstance()
{
    instanceSlot().reset();
}

void Popup::setView(std::shared_ptr<view::IPopupView> view)
{
    _view = std::move(view);
}

// Logs the calling method's name when there is no view. Requests that only close or hide
// something, and connecting(), test _view directly instead and stay silent.
bool Popup::needsView(const char* method) const
{
    if (!_view) {
        Logger::error(SOURCE, "%s :: no popup view", method);
        return false;
    }
    return true;
}

Popup::ModalId Popup::openModal(Callback onDropped)
{
    // Incremented before use, so the first id is 1 and 0 stays free to mean that no popup was
    // opened.
    const ModalId id = ++_nextId;
    _open.emplace(id, std::move(onDropped));
    return id;
}

// The callback is taken by value, so it outlives the view's own closure if the view lets go of
// that while the callback runs.
void Popup::answer(ModalId id, Callback then)
{
    if (!isOpen(id)) {
        return; // cleared by an earlier answer: it never calls back
    }
    // With 1, 2 and 3 open, answer(2) collects the notices of 1 and 3 in that order, since the map
    // is sorted by id. Popups without a notice vanish silently.
    std::vector<Callback> dropped;
    for (auto& [openId, onDropped] : _open) {
        if (openId != id && onDropped) {
            dropped.push_back(std::move(onDropped));
        }
    }
    // Cleared before any callback runs, so a popup opened from a callback or a notice is a new
    // entry and survives this answer. A second answer to the same id finds nothing and returns at
    // the top.
    _open.clear();
    if (then) {
        plat::runGuarded(then);
    }
    for (const Callback& notice : dropped) {
        plat::runGuarded(notice);
    }
    // Still empty here means that neither the callback nor a notice left a new modal popup open.
    if (_open.empty()) {
        Logger::info(SOURCE, "answer :: no popup waits");
    }
}

Popup::ModalId Popup::message(const std::string& msg, Callback fn, const json& options, Callback onDropped)
{
    if (msg.empty()) {
        return message(std::vector<std::string>{}, std::move(fn), options, std::move(onDropped));
    }
    return message(std::vector<std::string>{msg}, std::move(fn), options, std::move(onDropped));
}

Popup::ModalId Popup::message(const std::vector<std::string>& texts, Callback fn, const json& options,
                              Callback onDropped)
{
    // One empty text rejects the whole list: {"a", ""} shows nothing. The result is then 0, and
    // neither fn nor onDropped is ever called.
    bool empty = texts.empty();
    for (const std::string& text : texts) {
        empty = empty || text.empty();
    }
    if (empty) {
        Logger::error(SOURCE, "showMessage :: msg is empty");
        return 0;
    }
    if (!needsView("message")) {
        return 0;
    }
    // Registered before the view is called, so that an answer given during showMessage itself is
    // recognised. The other modal requests keep the same order.
    const ModalId id = openModal(std::move(onDropped));
    _view->showMessage(
        texts, [this, id, fn = std::move(fn)] { answer(id, fn); },
        options.is_object() ? options : json::object());
    return id;
}

void Popup::lockMessage(const std::string& msg)
{
    if (needsView("lockMessage")) {
        _view->showLockMessage(msg);
    }
}

void Popup::closeLockMessage()
{
    if (_view) {
        _view->closeLockMessage();
    }
}

Popup::ModalId Popup::confirm(const std::string& msg, Callback yesCallback, Callback noCallback)
{
    if (!needsView("confirm")) {
        return 0;
    }
    // No dropped-notice is given, so when another popup is answered first, neither yes nor no
    // runs.
    const ModalId id = openModal({});
    // An empty yes or no still goes through answer(), which clears the open popups and skips just
    // the callback.
    _view->showConfirm(msg, [this, id, yes = std::move(yesCallback),
                             no = std::move(noCallback)](bool chosen) { answer(id, chosen ? yes : no); });
    return id;
}

Popup::ModalId Popup::confirmJade(const std::string& msg, unsigned jade, Callback yesCallback,
                                  Callback noCallback)
{
    if (!needsView("confirmJade")) {
        return 0;
    }
    const ModalId id = openModal({});
    _view->showJadeConfirm(msg, jade,
                           [this, id, yes = std::move(yesCallback), no = std::move(noCallback)](bool chosen) {
                               answer(id, chosen ? yes : no);
                           });
    return id;
}

void Popup::info(const std::string& msg)
{
    if (needsView("info")) {
        _view->showInfo(msg);
    }
}

void Popup::connecting(bool active)
{
    if (!_view) {
        return;
    }
    if (active) {
        _view->showConnecting();
    } else {
        _view->closeConnecting();
    }
}

void Popup::tooltip(int id, double srcX, double srcY, const character::CharacterCore* data, const json& src)
{
    if (needsView("tooltip")) {
        _view->showTooltip(id, srcX, srcY, data, src);
    }
}

void Popup::hideTooltip()
{
    if (_view) {
        _view->hideTooltip();
    }
}

Popup::ModalId Popup::showReward(const json& rewards)
{
    if (!needsView("showReward")) {
        return 0;
    }
    const ModalId id = openModal({});
    // Anything but an array is shown as an empty reward list. The popup has no callback of its
    // own, but its answer still clears the other modal popups.
    _view->showReward(rewards.is_array() ? rewards : json::array(), [this, id] { answer(id, {}); });
    return id;
}

Popup::ModalId Popup::showMergeAccount(const json& existingAccount, const json& localAccount,
                                       std::function<void(bool)> choice)
{
    if (!needsView("showMergeAccount")) {
        return 0;
    }
    const ModalId id = openModal({});
    // The view draws summaries only; whatever token a caller kept in them stays out of it.
    _view->showMergeAccount(Logger::redact(existingAccount), Logger::redact(localAccount),
                            [this, id, choice = std::move(choice)](bool keep) {
                                // answer() takes a callback without arguments, so the player's
                                // choice is bound into one here. Both values are captured by copy
                                // and do not depend on the view's closure.
                                answer(id, [choice, keep] {
                                    if (choice) {
                                        choice(keep);
                                    }
                                });
                            });
    return id;
}

Popup::ModalId Popup::showHelp(const json& helpData)
{
    const std::string url = plat::Json::textField(helpData, "url");
    if (url.empty()) {
        return 0;
    }
    // The entry comes from the login reply: it may name a picture on the asset server only.
    if (const std::string refused = mobile::utils::ServerPicture::refusal(url); !refused.empty()) {
        Logger::error(SOURCE, "showHelp :: picture refused >> %s :: %s", url, refused);
        return 0;
    }
    if (!needsView("showHelp")) {
        return 0;
    }
    const ModalId id = openModal({});
    _view->showHelp(helpData, [this, id] { answer(id, {}); });
    return id;
}

void Popup::playStoryEvent(Callback onComplete)
{
    // Not a modal popup: no id is given and no answer can drop it. Without a view, onComplete is
    // not called.
    if (needsView("playStoryEvent")) {
        _view->playStoryEvent(std::move(onComplete));
    }
}

void Popup::showAds(const json& ads)
{
    const std::string url = plat::Json::textField(ads, "url");
    if (url.empty()) {
        return;
    }
    if (const std::string refused = mobile::utils::ServerPicture::refusal(url); !refused.empty()) {
        Logger::error(SOURCE, "showAds :: picture refused >> %s :: %s", url, refused);
        return;
    }
    // The cast gives null both when no view is set and when the view cannot show adverts, so
    // either case is skipped without a log line.
    if (auto* adverts = dynamic_cast<view::IAdvertView*>(_view.get())) {
        adverts->showAds(ads);
    }
}

std::string Popup::adsCountdownText(int seconds)
{
    return "Please visit our sponsor to support us! Closing in " + std::to_string(seconds) + "s.";
}

void Popup::refreshAds()
{
    Logger::debug(SOURCE, "refreshAds");
    GameManager* hub = GameManager::i();
    // A missing hub or character counts as too low a level. The level test is strict, so level 2
    // stops here and level 3 goes on.
    if (!hub || !hub->mainChar || hub->mainChar->level() < ADS_MIN_LEVEL) {
        Logger::info(SOURCE, "refreshAds halted :: character level is below 3.");
        return;
    }
    plugins::AdMobManager& adverts = plugins::AdMobManager::getInstance();
    if (!adverts.isSupported()) {
        return;
    }
    adverts.refreshAd();
    adverts.showAd();

    // Ends a countdown still running, since two timers would both lower _adsLeft and the line
    // would run down at double speed.
    endAdsCountdown();
    _adsLeft = ADS_SECONDS;
    _adsLine = std::make_shared<plat::TextField>(ADS_LINE_WIDTH, ADS_LINE_HEIGHT, adsCountdownText(_adsLeft),
                                                 data::Config::FONT_NAME, ADS_LINE_SIZE, 0xFFFFFF, true);
    _adsLine->setName(ADS_LINE);
    _adsLine->setAutoScale(true);
    _adsLine->setTouchable(false);
    _adsLine->setX(ADS_LINE_X);
    _adsLine->setY(ADS_LINE_Y);
    // Without a stage the line is not displayed, but the timer still runs and hides the advert at
    // its end.
    if (hub->gameStage) {
        hub->gameStage->addToLayer(data::SceneData::L_INFO, _adsLine);
    }
    // Runs once a second. From 15, the first run shows 14 and the fifteenth reaches 0, which
    // removes the line and hides the advert.
    _adsCall = plat::FrameClock::main().delayCall(_owner.bind(std::function<void()>([this] {
        --_adsLeft;
        if (_adsLine) {
            _adsLine->setText(adsCountdownText(_adsLeft));
        }
        if (_adsLeft <= 0) {
            endAdsCountdown();
            plugins::AdMobManager::getInstance().hideAd();
        }
    })),
                                                  1.0, ADS_SECONDS);
}

void Popup::endAdsCountdown()
{
    // The timer and the line are checked separately and each is reset once removed, so calling
    // this with no countdown running, or twice in a row, does nothing more.
    if (_adsCall) {
        plat::FrameClock::main().removeCall(_adsCall);
        _adsCall = 0;
    }
    if (_adsLine) {
        _adsLine->removeFromParent(true);
        _adsLine.reset();
    }
}

Popup::~Popup()
{
    // The scheduled call uses this object, so it must be taken off the frame clock before the
    // members are destroyed.
    endAdsCountdown();
}

} // namespace vk::controller
