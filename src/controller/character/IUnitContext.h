// What a battle unit reads from and reports to the rest of the game: the static asset records,
// whether the battle scene is the current scene, the teams and screen of the running battle, the
// game-wide counter of battle unit ids and the music volume. The game hub installs its own;
// tests install a small fixture.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace vk::view {
class IBattleScene;
}

namespace vk::controller::character {

class CharacterCore;

class IUnitContext
{
public:
    virtual ~IUnitContext() = default;

    // The static record of an asset id (gear, tama, guardian, skill), or nullptr when it has none.
    virtual const nlohmann::json* getAssetData(int id) const = 0;

    // Names the state of the asset records: it changes whenever one of them changes, so typed
    // records read from them are kept, across battles too, while it stays. A context that cannot
    // tell gives nothing, and every unit then reads its own as it joins.
    virtual std::optional<std::uint64_t> assetRecordsVersion() const { return std::nullopt; }

    // True while the battle scene is the current scene: battle effects count only then.
    virtual bool isBattleScene() const = 0;

    // Every unit of a side in the running battle, the dead ones included.
    virtual std::vector<CharacterCore*> getTeam(int side) const = 0;
    // The same units written into team, so a stat read in the turn loop reuses its list.
    virtual void collectTeam(int side, std::vector<CharacterCore*>& team) const { team = getTeam(side); }

    // The next battle unit id of a prefix: prefix x 10000 + a counter shared by every prefix,
    // raised before each id and never reset.
    virtual int createIdCounter(int prefix) = 0;

    // The sound and battle reports below belong to managers that land after the hub; until the
    // hub forwards them, they change nothing.

    // The background music volume, 0..1: lowered while a unit's action plays.
    virtual void changeSoundVolume(double /*volume*/) {}

    // The screen of the running battle, or nullptr outside a battle.
    virtual view::IBattleScene* battleScene() const { return nullptr; }

    // A unit's animation ended and its death test passed: the battle's turn flow goes on.
    virtual void battleActionComplete() {}

    // The acting unit's animation reached a hit moment of its skill.
    virtual void battleEffectHit() {}
};

} // namespace vk::controller::character
