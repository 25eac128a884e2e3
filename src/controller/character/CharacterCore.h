// The base of every unit on the battle grid (player characters, guardians, enemies, allied units
// and traps): the unit record, cell, side, HP and CP, turn tick, moves, skill cooldowns and battle
// effects, with stats computed at every read from the record, socketed tama, the team-attribute
// bonus and the active effects. Works bare outside battle too, to read a record's gear.
#pragma once

#include "controller/character/BattleEffectEntry.h"
#include "controller/character/IUnitContext.h"

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vk::controller::character {

class CharacterCore
{
public:
    // Ticks of one full round of turns; a unit's tick after its turn is this minus its agility.
    static constexpr int TURN_TICKS = 600;
    // Cells a unit may walk in one turn.
    static constexpr int MOVE_CELLS = 3;

    // Keeps the unit id and shares the record (later changes to it show in every read).
    CharacterCore(int id, std::shared_ptr<nlohmann::json> record);
    virtual ~CharacterCore();
    CharacterCore(const CharacterCore&) = delete;
    CharacterCore& operator=(const CharacterCore&) = delete;

    // The game's asset records, scene and battle teams for every unit; returns the previous one.
    // Without one installed, no asset has a record, no battle runs and teams are empty.
    static std::shared_ptr<IUnitContext> setContext(std::shared_ptr<IUnitContext> context);
    static IUnitContext& context();

    // "[CharacterCore] :: id >> " + id; opens the unit's log lines.
    std::string toString() const;

    // Record getters.
    int id() const { return _id; }
    std::string name() const;
    int level() const;
    int xp() const;
    // The worn pieces as inventory items; null json when the record has none.
    const nlohmann::json& weapon() const;
    const nlohmann::json& clothing() const;
    const nlohmann::json& head() const;
    // The worn back piece, or nullptr.
    const nlohmann::json* back() const;
    std::vector<int> skill() const;
    const nlohmann::json& inv() const;
    int inv_size() const;
    int charType() const;
    // The unit's equipped guardians as inventory items; none for a bare unit.
    virtual std::vector<nlohmann::json> guardian() const;

    // Stats, computed at every read. HP and CP above a lowered maximum are lowered for good.
    int hp();
    virtual int hpMax() const;
    int cp();
    virtual int cpMax() const;
    virtual int power() const;
    virtual int agility() const;
    int armor() const;
    double critical() const;
    // Attribute numbers of the worn weapon, clothing and head, first occurrence kept.
    virtual std::vector<int> attribute() const;

    // Turn state.
    int battleTick() const { return _battleTick; }
    int moveRange() const;
    bool attacked() const { return _attacked; }
    bool isMoveable() const;

    // The team-attribute bonus of one effect code, building the cache when it is empty.
    double getAttributeBonus(int effectType) const;
    void resetAttributeBonus();

    // Adds to HP or CP, clamped to 0..maximum; returns the new value.
    int changeHP(int value);
    int changeCP(int value);

    // Clears cooldowns and effects, fills HP and CP, revives.
    void restoreStatus();
    // Placed on the field: one turn start (ageing effects and cooldowns once), no cells moved.
    virtual void initForBattle();
    void updateBattleTick(int value);
    // Start of the unit's own turn: moves, skill choice and pass cleared, tick from agility,
    // cooldowns lowered, effects aged.
    void nextTurn();
    // End of one of the unit's animations; the display side gives it its meaning.
    virtual void actionComplete();

    // Skill cooldowns from the skill records; a skill without a record is never usable.
    void setSkillCooldown(int skillId);
    // No cooldown left and the CP the skill will actually take (skillCost) at hand.
    bool isSkillUsable(int skillId);
    // The CP a skill takes: its record's cost less the unit's reductions of the skill's element,
    // nothing for an unlimited-kido unit's kido skill, never below 0. Without a record: 0.
    int skillCost(int skillId) const;
    int getSkillCooldown(int skillId) const;

    // Battle effects: entries are never merged; sums add every active entry of a code.
    void setBattleEffect(int effect, int duration, int amount);
    const std::vector<BattleEffectEntry>& getBattleEffect() const { return _effects; }
    std::vector<BattleEffectEntry> getBattleEffectByType(int effect) const;
    bool hasBattleEffect(int effect) const;
    // The sum of the active amounts of a code; 0 outside the battle scene.
    int calcBattleEffect(int effect) const;
    // Ends the first active entry of the code only.
    void removeBattleEffect(int effect);

    // Clears the bonus cache, cooldowns and effects; the unit is not used afterwards.
    virtual void dispose();

    // The unit's turn by itself: the first usable skill on a random target in reach, else a
    // charge when CP is below half, else a walk towards the nearest opponent.
    virtual void ai();
    // The field's reachable cells are in: walks to the one nearest the nearest opponent, or
    // passes when there is none.
    void gotWalkableGrid();
    // Gives up the rest of the turn.
    void aiPass();

    int side = 0;
    bool isDead = false;
    // Anchor cell; -9 asks the battle to place the unit at random.
    int gridX = 0;
    int gridY = 0;
    int sizeX = 1;
    int sizeY = 1;
    // Skill picked for the next grid click; 0 = move.
    int selectedSkill = 0;
    bool blockage = true;

protected:
    // The equipped skills that can be used now, in list order.
    virtual std::vector<int> getUsableSkills();
    // Uses the charge skill on the unit's own cell; passes when the charge cannot be paid.
    virtual void aiCharge();
    // Asks the field for the cells reachable with the rest of the turn's moves (less under
    // Slow); passes when rooted or out of moves.
    virtual void aiMove();
    // Listens once for the field's range display and asks for it.
    void requestWalkableGrid(int range);
    // Armor of the unit's own kind; 0 for a bare unit.
    virtual int baseArmor() const { return 0; }

    nlohmann::json& record() { return *_record; }
    const nlohmann::json& record() const { return *_record; }

    std::shared_ptr<nlohmann::json> _record;
    int _moved = 0;
    bool _attacked = false;
    int _battleTick = 0;

private:
    // T(n): socketed tama of weapon, clothing and head plus the team-attribute bonus.
    double equipmentTerm(int effect) const;
    void buildAttributeBonus() const;

    int _id;
    mutable std::map<int, int> _attributeBonus;
    // Built since the last reset; a unit without any bonus keeps an empty map, built all the same.
    mutable bool _attributeBonusBuilt = false;
    int _hp = 0;
    int _cp = 0;
    std::map<int, int> _cooldowns;
    std::vector<BattleEffectEntry> _effects;
};

} // namespace vk::controller::character
