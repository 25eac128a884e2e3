/*
 * Moves the game between its scene and one current panel. A panel is built by name through the
 * game stage, which is looked up afresh on each call; opening one hides the scene first, and
 * closing the current one brings it back. Help runs beside this: a layout handed in gets its
 * button wired, and a stored status map decides whether the page also opens by itself. Storage,
 * the help viewer and the signed-in character are reached through replaceable hooks.
 */
#include "controller/PanelManager.h"

#include "controller/GameManager.h"
#include "controller/IStorageManager.h"
#include "controller/Popup.h"
#include "controller/TutorialManager.h"
#include "controller/character/CharacterMain.h"
#include "controller/character/Player.h"
#include "platform/display/Button.h"
#include "platform/display/Sprite.h"
#include "platform/io/Json.h"
#include "utils/Logger.h"
#include "view/IGameStage.h"
#include "view/IPanelCore.h"

#include <nlohmann/json.hpp>

namespace vk::controller {

using nlohmann::json;

namespace {
constexpr const char* SOURCE = "PanelManager";
constexpr const char* HELP_BUTTON = "btnHelp";

view::IGameStage* stage()
{
    GameManager* hub = GameManager::i();
    return hub ? hub->gameStage : nullptr;
}
} // namespace

PanelManager& PanelManager::getInstance()
{
    static PanelManager instance;
    return instance;
}

// Each hook looks its service up when it is called, not when it is set, so the manager can be
// built before the hub or the storage exists. Without storage, loading gives an empty object and
// saving does nothing.
PanelManager::Hooks PanelManager::defaultHooks()
{
    Hooks defaults;
    defaults.showHelp = [](const json& entry) { Popup::getInstance().showHelp(entry); };
    defaults.loadHelpStatus = [] {
        IStorageManager* storage = GameManager::storageManager.get();
        return storage ? storage->loadHelpStatus() : json::object();
    };
    defaults.saveHelpStatus = [](const json& status) {
        if (IStorageManager* storage = GameManager::storageManager.get()) {
            storage->saveHelpStatus(status);
        }
    };
    defaults.mainChar = []() -> character::Player* {
        GameManager* game = GameManager::i();
        return game ? game->mainChar.get() : nullptr;
    };
    return defaults;
}

PanelManager::PanelManager() : hooks(defaultHooks()), _data(std::make_unique<json>()) {}

// Defaulted here because _data owns a json, which the header only forward declares, and deleting
// it needs the full type.
PanelManager::~PanelManager() = default;

character::Player* PanelManager::profileCharacter() const
{
    if (_profileCharacter) {
        return _profileCharacter.get();
    }
    return hooks.mainChar ? hooks.mainChar() : nullptr;
}

void PanelManager::setProfileCharacter(std::shared_ptr<character::Player> character)
{
    // Without this return, passing the character already held would dispose the very object that
    // is to stay.
    if (character == _profileCharacter) {
        return;
    }
    // The signed-in character may be held like any other (an opener that shows the own
    // profile); letting go of it must never take it down with the shown copy.
    character::Player* main = hooks.mainChar ? hooks.mainChar() : nullptr;
    // The exchange puts the new character in place first, so code run by dispose() already sees it
    // through profileCharacter().
    if (auto old = std::exchange(_profileCharacter, std::move(character)); old && old.get() != main) {
        old->dispose();
    }
}

void PanelManager::showPanel(const std::string& panelName, const std::string& tab)
{
    view::IGameStage* root = stage();
    if (!root) {
        throw std::logic_error("PanelManager::showPanel :: no root stage >> " + panelName);
    }
    // Checked before anything changes: a name that makes no view leaves the scene and the
    // current panel as they were.
    if (!root->hasView(panelName)) {
        utils::Logger::error(SOURCE, "showPanel :: no view class registered >> %s", panelName);
        return;
    }
    root->hideScene();
    // _curPanel is emptied before close() runs, so during the close curPanel() already reads null.
    if (auto current = std::exchange(_curPanel, nullptr)) {
        current->close();
    }
    // Set before the panel is built, so the panel can read the word while it is constructed. An
    // empty tab keeps the earlier word: after setCurTab("a"), showPanel(name) still leaves "a" in
    // place.
    if (!tab.empty()) {
        _curTab = tab;
    }
    try {
        _curPanel = root->addPanel(panelName);
    } catch (...) {
        // A panel that cannot be built must not leave the player before an empty stage.
        root->unhideScene();
        throw;
    }
    _curPanel->show();
}

void PanelManager::closePanel(const std::shared_ptr<view::IPanelCore>& panel)
{
    if (panel && panel == _curPanel) {
        // The argument may refer to _curPanel itself, as in closePanel(curPanel()), and then reads
        // null after the exchange. The local pointer keeps the panel alive until its close() has
        // returned.
        auto keep = std::exchange(_curPanel, nullptr);
        keep->close();
        if (view::IGameStage* root = stage()) {
            root->unhideScene();
        }
        utils::Logger::info(SOURCE, "closePanel :: the scene is shown again");
    } else if (panel) {
        panel->close();
    }
    // Reached for a null panel too, so closePanel(nullptr) closes nothing but still clears both
    // values.
    _curTab = "";
    *_data = nullptr;
}

std::shared_ptr<view::IPanelCore> PanelManager::overlayPanel(const std::string& panelName)
{
    view::IGameStage* root = stage();
    if (!root) {
        throw std::logic_error("PanelManager::overlayPanel :: no root stage >> " + panelName);
    }
    if (!root->hasView(panelName)) {
        utils::Logger::error(SOURCE, "overlayPanel :: no view class registered >> %s", panelName);
        return nullptr;
    }
    root->hideScene();
    // _curPanel is left alone, so closePanel later takes its second branch for this panel.
    auto panel = root->addPanel(panelName);
    panel->show();
    return panel;
}

void PanelManager::clearPanels()
{
    if (auto current = std::exchange(_curPanel, nullptr)) {
        current->close();
    }
    if (view::IGameStage* root = stage()) {
        root->clearPanels();
    }
}

void PanelManager::setupHelp(const std::string& uiName, plat::Sprite* ui)
{
    if (!ui) {
        return;
    }
    auto button = ui->getChildByName(HELP_BUTTON);
    if (!button) {
        return;
    }
    auto* asButton = dynamic_cast<plat::Button*>(button.get());
    GameManager* hub = GameManager::i();
    const json& help = hub ? hub->helpData() : plat::Json::null();
    const json& entry = plat::Json::field(help, uiName);
    if (!entry.is_object()) {
        if (asButton) {
            asButton->setEnabled(false);
        }
        button->setVisible(false);
        return;
    }
    if (asButton) {
        asButton->setEnabled(true);
    }
    button->setVisible(true);
    // The listener sits on the layout and picks out the button by the target's name. The entry is
    // captured as a copy, so a later change to the hub's help data does not reach it.
    ui->addEventListener(plat::Event::TRIGGERED, [this, entry](plat::Event& event) {
        auto* pressed = dynamic_cast<plat::DisplayObject*>(event.target());
        if (pressed && pressed->name() == HELP_BUTTON && hooks.showHelp) {
            hooks.showHelp(entry);
        }
    });

    json status = hooks.loadHelpStatus ? hooks.loadHelpStatus() : json::object();
    // Writing by key into a json array, string or number throws, so anything but an object is
    // replaced before the write below.
    if (!status.is_object()) {
        status = json::object();
    }
    // During the tutorial the visit is not recorded, so the page still opens by itself on the
    // first visit after it.
    if (plat::Json::intField(status, uiName) == 1 || TutorialManager::getInstance().getStep()) {
        return;
    }
    // Recorded before the page opens, so that a page that fails to show is not forced on the
    // player at every visit.
    status[uiName] = 1;
    if (hooks.saveHelpStatus) {
        hooks.saveHelpStatus(status);
    }
    if (hooks.showHelp) {
        hooks.showHelp(entry);
    }
}

void PanelManager::reset()
{
    _curPanel.reset();
    // Back to no value at all, as at the start, which differs from the "" that closePanel leaves.
    _curTab.reset();
    *_data = nullptr;
    skillSlot = -1;
    _profileCharacter.reset();
    hooks = defaultHooks();
}

} // namespace vk::controller
