/*
 * Turns the server's free-chest record into two stored chests and answers how long each must still
 * wait. A record is parsed into locals first, so both chests are replaced together or neither is,
 * and listeners hear of it once both are in place. The wait is worked out from the clock at each
 * call, so nothing here counts down.
 */
#include "controller/account/FreeChest.h"

#include "controller/EventManager.h"
#include "platform/io/Json.h"
#include "utils/Logger.h"
#include "utils/TimeUtil.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <string>

namespace vk::controller::account {

using nlohmann::json;
using plat::Json;
using utils::Logger;

namespace {
constexpr const char* SOURCE = "FreeChest";

std::optional<ChestRecord> chestFrom(const json& entry)
{
    if (!entry.is_object() || !Json::has(entry, "next")) {
        return std::nullopt;
    }
    ChestRecord chest;
    chest.next = static_cast<std::int64_t>(std::floor(Json::numberField(entry, "next") * 1000.0));
    chest.draw = Json::intField(entry, "draw");
    return chest;
}
} // namespace

int ChestRecord::getRemainTime(std::optional<std::int64_t> nowMs) const
{
    if (draw > 0) {
        return 0;
    }
    const std::int64_t now = nowMs ? *nowMs : utils::TimeUtil::nowMs();
    // Adding 0.5 before the floor rounds half up: 1499 ms left gives 1, 1500 gives 2, and 400
    // gives 0.
    const double seconds = std::floor(static_cast<double>(next - now) / 1000.0 + 0.5);
    if (seconds <= 0) {
        return 0;
    }
    // Capped before the cast, since converting a double beyond int's range is undefined.
    return seconds >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                      : static_cast<int>(seconds);
}

FreeChest::FreeChest(const json& record)
{
    setServerData(record);
}

void FreeChest::setServerData(const json& record)
{
    Logger::debug(SOURCE, "setServerData :: %s", Logger::printObject(record));
    std::optional<ChestRecord> hr3 = chestFrom(Json::field(record, HR3));
    std::optional<ChestRecord> hr36 = chestFrom(Json::field(record, HR36));
    if (!hr3 || !hr36) {
        Logger::error(SOURCE, "setServerData :: record lacks a chest >> %s", record);
        return;
    }
    _hr3 = hr3;
    _hr36 = hr36;
    EventManager::getInstance().dispatchEventWith(EventManager::FREECHEST_UPDATE);
}

const ChestRecord* FreeChest::getRecord(const std::string& type) const
{
    const std::optional<ChestRecord>* chest = type == HR3 ? &_hr3 : type == HR36 ? &_hr36 : nullptr;
    // Points into the member itself, so a later setServerData changes what the caller sees.
    return chest && *chest ? &**chest : nullptr;
}

} // namespace vk::controller::account
