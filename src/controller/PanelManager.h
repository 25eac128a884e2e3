// Keeps at most one current panel over the current scene, replaces it when another panel is asked
// for, and carries what flows from one panel to the next: the mode word, one hand-over value and
// the skill slot being filled. Also wires every layout's help button and opens each help page by
// itself the first time its screen is seen outside the tutorial.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace plat {
class Sprite;
}

namespace vk::view {
class IPanelCore;
}

namespace vk::controller::character {
class Player;
}

namespace vk::controller {

class PanelManager
{
public:
    static PanelManager& getInstance();

    // The panel opened last by showPanel and not yet closed, or null.
    const std::shared_ptr<view::IPanelCore>& curPanel() const { return _curPanel; }
    // The mode word the next panel reads: null at start, "" after closePanel.
    const std::optional<std::string>& curTab() const { return _curTab; }
    void setCurTab(std::optional<std::string> tab) { _curTab = std::move(tab); }
    // One value handed to the next panel; null after closePanel.
    nlohmann::json& data() { return *_data; }
    // The skill slot picked in the battle preparation; -1 for none.
    int skillSlot = -1;

    // The character whose pages are shown: the one held, else the signed-in one.
    character::Player* profileCharacter() const;
    // Disposes the character held so far (unless it is the same one or the signed-in one), then
    // holds character (null: none).
    void setProfileCharacter(std::shared_ptr<character::Player> character);

    // Takes the scene off the stage, closes the current panel, takes tab as the mode word when it
    // is not empty, then builds the panel by name on "PanelLayer" and shows it. A name no view is
    // registered under is logged and changes nothing.
    void showPanel(const std::string& panelName, const std::string& tab = "");
    // Closes the panel; the current one is forgotten and the scene comes back. The mode word
    // becomes "" and the hand-over value null in both cases.
    void closePanel(const std::shared_ptr<view::IPanelCore>& panel);
    // Closes a panel from within itself: through closePanel while a pointer holds it (so the
    // scene comes back when it is the current one), else by its own close().
    template <class Panel> static void closeFromWithin(Panel& panel)
    {
        if (auto self = std::dynamic_pointer_cast<view::IPanelCore>(panel.weak_from_this().lock())) {
            getInstance().closePanel(self);
        } else {
            panel.close();
        }
    }
    // Hides the scene and shows a panel by name without making it current; null, with nothing
    // changed, for a name no view is registered under.
    std::shared_ptr<view::IPanelCore> overlayPanel(const std::string& panelName);
    // Closes and forgets the current panel, then removes and disposes everything on "PanelLayer".
    // The mode word and the hand-over value stay.
    void clearPanels();

    // The help button "btnHelp" of a layout: hidden without a help page for uiName, else it opens
    // the page; outside the tutorial the page also opens by itself on the first visit, after the
    // visit has been recorded.
    void setupHelp(const std::string& uiName, plat::Sprite* ui);

    // The services help pages need; they start wired to the popup's help viewer, the hub's
    // storage and the hub's signed-in character. Unset ones are skipped (the help status then
    // reads as empty).
    struct Hooks
    {
        std::function<void(const nlohmann::json& entry)> showHelp;     // the popup's help viewer
        std::function<nlohmann::json()> loadHelpStatus;                // storage
        std::function<void(const nlohmann::json& map)> saveHelpStatus; // storage
        std::function<character::Player*()> mainChar;                  // the hub's signed-in character
    };
    Hooks hooks;

    // Test hook: no panel, no mode word, no value, no character, the hooks as at the start.
    void reset();

    ~PanelManager();
    PanelManager(const PanelManager&) = delete;
    PanelManager& operator=(const PanelManager&) = delete;

private:
    PanelManager();

    std::shared_ptr<view::IPanelCore> _curPanel;
    std::unique_ptr<nlohmann::json> _data;
    std::shared_ptr<character::Player> _profileCharacter;

    static Hooks defaultHooks();
    std::optional<std::string> _curTab;
};

} // namespace vk::controller
