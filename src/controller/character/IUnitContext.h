// What a battle unit reads from the rest of the game: the static asset records, whether the
// battle scene is the current scene, and the teams of the running battle. The game hub installs
// its own; tests install a small fixture.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <vector>

namespace vk::controller::character {

class CharacterCore;

class IUnitContext
{
public:
    virtual ~IUnitContext() = default;

    // The static record of an asset id (gear, tama, guardian, skill), or nullptr when it has none.
    virtual const nlohmann::json* getAssetData(int id) const = 0;

    // True while the battle scene is the current scene: battle effects count only then.
    virtual bool isBattleScene() const = 0;

    // Every unit of a side in the running battle, the dead ones included.
    virtual std::vector<CharacterCore*> getTeam(int side) const = 0;
};

} // namespace vk::controller::character
