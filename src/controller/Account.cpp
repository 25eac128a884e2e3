/*
 * Holds one account object, created on first use, and raises a status event after a balance is
 * stored, so listeners already read the new value. A reference from getInstance ends with
 * destroyInstance.
 */
#include "controller/Account.h"

#include "controller/EventManager.h"
#include "platform/io/Json.h"
#include "utils/Logger.h"

#include <nlohmann/json.hpp>

namespace vk::controller {

using plat::Json;
using utils::Logger;

namespace {
std::unique_ptr<Account>& instanceSlot()
{
    static std::unique_ptr<Account> instance;
    return instance;
}
} // namespace

Account& Account::getInstance()
{
    if (!instanceSlot()) {
        instanceSlot().reset(new Account());
    }
    return *instanceSlot();
}

void Account::destroyInstance()
{
    instanceSlot().reset();
}

void Account::setJade(int value)
{
    _jade = value;
    EventManager::getInstance().dispatchEventWith(EventManager::STATUS_UPDATE);
}

void Account::setGold(int value)
{
    _gold = value;
    EventManager::getInstance().dispatchEventWith(EventManager::STATUS_UPDATE);
}

void Account::setServerData(const nlohmann::json& reply)
{
    const nlohmann::json& record = Json::field(Json::field(reply, "character"), "free_chest");
    Logger::debug("Account", "freeChest >> %s", record);
    // The old chests are destroyed here, so a pointer taken earlier from freeChest() must be
    // fetched again after each call.
    _freeChest = std::make_unique<account::FreeChest>(record);
}

} // namespace vk::controller
