// What the signed-in character reaches beyond its own record: the account balances, the event
// hub's status and stamina countdown, the language texts, the popup, the fatal stop and the
// social network's sign-in state. The game hub installs its own; tests install a recorder.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vk::controller::character {

class IMainCharContext
{
public:
    virtual ~IMainCharContext() = default;

    // The account's gold and jade; each setter raises "StatusUpdate" on the event hub.
    virtual int gold() const = 0;
    virtual void setGold(int value) = 0;
    virtual int jade() const = 0;
    virtual void setJade(int value) = 0;

    // "StatusUpdate" on the event hub.
    virtual void dispatchStatusUpdate() = 0;
    // staSyncTime of the event hub: the Unix second at which stamina data was last stored.
    virtual void setStaSyncTime(std::int64_t unixSeconds) = 0;
    // Restarts the event hub's stamina countdown from the stored data.
    virtual void startStaminaTimer() = 0;

    // The text of a language key with each argument put into the next "{0}".
    virtual std::string getLang(const std::string& key, const std::vector<std::string>& args) const = 0;
    // The popup's modal message with an OK button.
    virtual void message(const std::string& text) = 0;
    // The popup's short info line.
    virtual void info(const std::string& text) = 0;

    // The fatal stop of the game; without a text it shows the default stop message.
    virtual void stopGame(const std::optional<std::string>& msg) = 0;

    // The social network login is authenticated.
    virtual bool isSocialEnabled() const = 0;
};

} // namespace vk::controller::character
