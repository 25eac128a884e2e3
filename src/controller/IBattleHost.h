// What the battle engine reaches outside itself: the scene switch, the main character, the
// event hub, the popups, the sound effects and the account's revive means. The game installs its
// own; tests install fakes. Every member has a harmless default, so an engine without a host
// runs a battle to its end with no revive offered.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vk::view {
class IBattleScene;
}

namespace vk::controller::character {
class CharacterDisplay;
}

namespace vk::controller {

class IBattleHost
{
public:
    virtual ~IBattleHost() = default;

    // The name of the current scene ("BattleScene" while the battle screen is open).
    virtual std::optional<std::string> stateScene() const { return std::nullopt; }
    // Opens a scene by name; the battle opens "BattleScene".
    virtual void changeScene(const std::string& /*sceneName*/) {}
    // The current scene of the root stage as a battle screen, or nullptr.
    virtual view::IBattleScene* currentBattleScene() const { return nullptr; }

    // The signed-in player's unit, or nullptr.
    virtual std::shared_ptr<character::CharacterDisplay> mainChar() const { return nullptr; }

    // "BattleStart" and "BattleEnd" on the game's event hub.
    virtual void dispatchEvent(const std::string& /*type*/) {}

    // The text of a language key (the key itself when none).
    virtual std::string getLang(const std::string& key) const { return key; }
    // A popup message of a language key with its arguments ("b3" with the cost).
    virtual void message(const std::string& /*key*/, const std::vector<std::string>& /*args*/) {}
    // The info line of a language key ("b6").
    virtual void info(const std::string& /*key*/) {}
    // A yes / no question of a language key ("b4", "b5"); exactly one of the two answers runs,
    // at most once.
    virtual void confirm(const std::string& /*key*/, std::function<void()> /*onYes*/,
                         std::function<void()> onNo)
    {
        if (onNo) {
            onNo();
        }
    }
    // A sound effect of the scene's assets ("defeat").
    virtual void playSound(const std::string& /*name*/) {}

    // Owned copies of an item (the resurrection stone) and the use of one.
    virtual int countItem(int /*id*/) const { return 0; }
    virtual void useItem(int /*id*/) {}
    // The account's jade, and the paid revive (the jade taken and the server told).
    virtual int jade() const { return 0; }
    virtual void payRevive() {}
};

} // namespace vk::controller
