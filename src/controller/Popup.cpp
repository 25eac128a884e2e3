#include "controller/Popup.h"

#include "platform/core/UncaughtError.h"
#include "platform/io/Json.h"
#include "utils/Logger.h"
#include "view/IPopupView.h"

#include <nlohmann/json.hpp>

namespace vk::controller {

using nlohmann::json;
using utils::Logger;

namespace {
constexpr const char* SOURCE = "Popup";

std::unique_ptr<Popup>& instanceSlot()
{
    static std::unique_ptr<Popup> instance;
    return instance;
}
} // namespace

Popup& Popup::getInstance()
{
    if (!instanceSlot()) {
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
    const ModalId id = ++_nextId;
    _open.emplace(id, std::move(onDropped));
    return id;
}

void Popup::answer(ModalId id, Callback then)
{
    if (!isOpen(id)) {
        return; // cleared by an earlier answer: it never calls back
    }
    std::vector<Callback> dropped;
    for (auto& [openId, onDropped] : _open) {
        if (openId != id && onDropped) {
            dropped.push_back(std::move(onDropped));
        }
    }
    _open.clear();
    if (then) {
        plat::runGuarded(then);
    }
    for (const Callback& notice : dropped) {
        plat::runGuarded(notice);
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
    const ModalId id = openModal({});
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
    if (plat::Json::textField(helpData, "url").empty()) {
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
    if (needsView("playStoryEvent")) {
        _view->playStoryEvent(std::move(onComplete));
    }
}

// A stand-in until the advert countdown lands: the result scene already calls it where it belongs.
void Popup::refreshAds()
{
    Logger::debug(SOURCE, "refreshAds");
}

} // namespace vk::controller
