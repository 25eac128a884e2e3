// The server calls that the character model makes for the player's own changes. The server
// client implements them; each returns at once, and the replies that write back (the stamina
// resync, the task refresh) reach the signed-in character through the client.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <functional>

namespace vk::controller {

class ICharacterNet
{
public:
    virtual ~ICharacterNet() = default;

    // "character/equip/" + setId: the active equipment set.
    virtual void equipSet(int setId) = 0;
    // "character/equip/update/" + setId with the EquipSet as setData.
    virtual void updateEquipSet(int setId, const nlohmann::json& setData) = 0;
    // "character/refresh" (parallel); its reply goes to setStaminaData of the signed-in character.
    virtual void syncStamina() = 0;
    // "character/tasks/update"; its reply goes to setTask of the signed-in character.
    virtual void refreshTask() = 0;
    // The item-use call with the spent item and the extra body keys.
    virtual void useItem(const nlohmann::json& item, const nlohmann::json& extra) = 0;
    // "character/embed": the tama into the gear's socket slot.
    virtual void embed(const nlohmann::json& gear, const nlohmann::json& tama, int slot) = 0;
    // "character/train/" + sid with the spent materials as remove.
    virtual void trainSkill(int sid, const nlohmann::json& remove) = 0;
    // "character/craft/" + upgradeId: the gear as it was (item) and the spent materials (remove);
    // onRefused runs when the server refuses the craft.
    virtual void craftGear(const nlohmann::json& gear, int upgradeId, const nlohmann::json& remove,
                           std::function<void()> onRefused) = 0;
};

} // namespace vk::controller
