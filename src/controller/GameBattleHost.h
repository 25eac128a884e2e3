// The battle's host in the running game: the scene switch, the open battle screen and the texts
// come from the hub, "BattleStart" and "BattleEnd" go to the event hub, questions and messages to
// the popups, jade and the paid revive to the account and the server client. The main
// character, the sounds and the item store are hooks for their managers, harmless while unset;
// every other member takes a hook in place of its default too (tests, tools).
#pragma once

#include "controller/IBattleHost.h"

namespace vk::controller {

class GameBattleHost : public IBattleHost
{
public:
    std::optional<std::string> stateScene() const override;
    void changeScene(const std::string& sceneName) override;
    view::IBattleScene* currentBattleScene() const override;
    std::string getLang(const std::string& key) const override;

    std::shared_ptr<character::CharacterDisplay> mainChar() const override;
    void dispatchEvent(const std::string& type) override;
    void message(const std::string& key, const std::vector<std::string>& args) override;
    void info(const std::string& key) override;
    void confirm(const std::string& key, std::function<void()> onYes, std::function<void()> onNo) override;
    void playSound(const std::string& name) override;
    int countItem(int id) const override;
    void useItem(int id) override;
    int jade() const override;
    void payRevive() override;

    // Set by the managers of the main character, sounds and items; any other set hook replaces
    // the member's default.
    struct Hooks
    {
        std::function<std::shared_ptr<character::CharacterDisplay>()> mainChar;
        std::function<void(const std::string& type)> dispatchEvent;
        std::function<void(const std::string& key, const std::vector<std::string>& args)> message;
        std::function<void(const std::string& key)> info;
        std::function<void(const std::string& key, std::function<void()> onYes, std::function<void()> onNo)>
            confirm;
        std::function<void(const std::string& name)> playSound;
        std::function<int(int id)> countItem;
        std::function<void(int id)> useItem;
        std::function<int()> jade;
        std::function<void()> payRevive;
    };
    Hooks hooks;
};

} // namespace vk::controller
