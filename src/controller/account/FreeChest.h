// The account's two free chests, "hr3" and "hr36", built from the server's free-chest record:
// when each can next be drawn for free and how many free draws wait.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>

namespace vk::controller::account {

// One chest.
struct ChestRecord
{
    // When the next free draw becomes available, in milliseconds since 1970.
    std::int64_t next = 0;
    // Pending free draws; above 0 the chest can be drawn now.
    int draw = 0;

    // Whole seconds (half up) until the chest can be drawn; 0 when it can be drawn now.
    int getRemainTime(std::optional<std::int64_t> nowMs = std::nullopt) const;
};

class FreeChest
{
public:
    static constexpr const char* HR3 = "hr3";
    static constexpr const char* HR36 = "hr36";

    FreeChest() = default;
    explicit FreeChest(const nlohmann::json& record);

    // Rebuilds both chests from a record {hr3: {next, draw}, hr36: {next, draw}} (next in Unix
    // seconds) and raises "FreeChestUpdate" on the event hub. A record that lacks either chest
    // is refused with an error line: the chests stay as they were and nothing is raised.
    void setServerData(const nlohmann::json& record);

    // The chest of that name, or null for any other name and for a chest never received.
    const ChestRecord* getRecord(const std::string& type) const;

private:
    std::optional<ChestRecord> _hr3;
    std::optional<ChestRecord> _hr36;
};

} // namespace vk::controller::account
