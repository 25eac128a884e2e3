// The signed-in account's balances and counters for every screen: id, jade, gold, unread mail
// and the two free chests. Setting jade or gold announces the change on the event hub.
#pragma once

#include "controller/account/FreeChest.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>

namespace vk::controller {

class Account
{
public:
    static Account& getInstance();
    // Test hook: forgets the instance.
    static void destroyInstance();

    // The account id of the last login reply; the player's id.
    int id = 0;
    // Unread mail count.
    int mail = 0;
    // Whether an e-mail login is stored on the device.
    bool autoLogin = false;

    int jade() const { return _jade; }
    // Stores the value and raises "StatusUpdate", also when it is unchanged.
    void setJade(int value);
    int gold() const { return _gold; }
    void setGold(int value);

    // The free chests of the last login or character creation; null before the first.
    account::FreeChest* freeChest() const { return _freeChest.get(); }
    // Builds new free chests from the free_chest of a login or character-creation reply's character.
    void setServerData(const nlohmann::json& reply);

private:
    Account() = default;

    int _jade = 0;
    int _gold = 0;
    std::unique_ptr<account::FreeChest> _freeChest;
};

} // namespace vk::controller
