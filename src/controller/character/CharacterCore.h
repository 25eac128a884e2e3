// The base of every unit on the battle grid (player characters, guardians, enemies, allied units
// and traps): the unit record, cell, side, HP and CP, turn tick, moves, skill cooldowns and battle
// effects, with stats computed at every read from the record, socketed tama, the team-attribute
// bonus and the active effects. Works bare outside battle too, to read a record's gear. While a
// battle holds the unit, the part of the stats that records give is read once (RecordStats).
#pragma once

#include "controller/character/BattleEffectEntry.h"
#include "controller/character/IUnitContext.h"
#include "controller/character/RecordStats.h"
#include "controller/character/TypedRecordCache.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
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
    // The typed records of table units read through the installed context; emptied when another
    // context is installed.
    static TypedRecordCache& typedRecords();

    // "[CharacterCore] :: id >> " + id; opens the unit's log lines.
    std::string toString() const { return _logSource; }
    // The same text, kept: log lines name the unit without building it.
    const std::string& logSource() const { return _logSource; }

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

    // The battle holds a fighting unit's record stats: read from the records here, once, and used
    // by every stat read until released. Holding again reads them anew (the battle does at each
    // join, a gear change does while they are held). Unheld, every stat read reads the records.
    // The skill rows come from the running battle's, read once a battle. A unit given typed stats
    // (prepareStats) holds those instead of reading.
    void holdRecordStats();
    void releaseRecordStats();
    bool recordStatsHeld() const { return _heldStats != nullptr; }
    // The row of a skill's record (the held one while held), or nothing when it has none.
    std::optional<SkillRow> skillRow(int skillId) const;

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
    // The equipped skills that can be used now, in list order, written into usable.
    virtual void getUsableSkills(std::vector<int>& usable);
    // The same in a list of its own.
    std::vector<int> usableSkills();
    // Keeps, in order, the skills that can be used now.
    void keepUsable(std::vector<int>& skills);
    // Uses the charge skill on the unit's own cell; passes when the charge cannot be paid.
    virtual void aiCharge();
    // Asks the field for the cells reachable with the rest of the turn's moves (less under
    // Slow); passes when rooted or out of moves.
    virtual void aiMove();
    // Listens once for the field's range display and asks for it.
    void requestWalkableGrid(int range);
    // Armor of the unit's own kind; 0 for a bare unit.
    virtual int baseArmor() const { return 0; }

    // Reads the record stats from the records (without the skill rows, which only a hold reads).
    virtual RecordStats readRecordStats() const;
    // Holds stats read another way (a trap's, from its row) as they are: no skill rows.
    void holdReadStats(RecordStats stats);
    void holdReadStats(std::shared_ptr<const RecordStats> stats);
    // The record stats with their skill rows, as a hold reads them.
    virtual std::shared_ptr<const RecordStats> readTypedStats() const;
    // The fields of the unit record that the record stats read, in key order.
    static std::span<const std::string_view> recordStatFields();
    // Record stats that stand for a read while none are held, or nullptr: the prepared ones, or
    // ones a kind keeps while its record stays as they were read from.
    virtual std::shared_ptr<const RecordStats> keptRecordStats() const { return _preparedStats; }
    // Stats that every later hold takes as they are, read once for a record that never changes
    // (a table unit's, shared by the units of one row and spawn).
    void prepareStats(std::shared_ptr<const RecordStats> stats) { _preparedStats = std::move(stats); }
    // The smallest amount among the active entries of a code, or nothing when none is active.
    std::optional<int> leastBattleEffect(int effect) const;
    // Calls use with the record stats: the held ones, the kept ones, or ones read for this call.
    // use must not hold or release them.
    template <class Use> auto withRecordStats(Use&& use) const
    {
        if (_heldStats) {
            return use(*_heldStats);
        }
        if (const std::shared_ptr<const RecordStats> kept = keptRecordStats()) {
            return use(*kept);
        }
        const RecordStats read = readRecordStats();
        return use(read);
    }
    // Calls use with the row of a skill, or with nullptr when the skill has no record.
    template <class Use> auto withSkillRow(int skillId, Use&& use) const
    {
        if (_heldStats) {
            for (const RecordStats::Skill& held : _heldStats->skillRows) {
                if (held.id == skillId) {
                    return use(held.row ? &*held.row : nullptr);
                }
            }
        }
        const std::optional<SkillRow> read = readSkillRow(skillId);
        return use(read ? &*read : nullptr);
    }
    static std::optional<SkillRow> readSkillRow(int skillId);

    nlohmann::json& record() { return *_record; }
    const nlohmann::json& record() const { return *_record; }

    std::shared_ptr<nlohmann::json> _record;
    int _moved = 0;
    bool _attacked = false;
    int _battleTick = 0;

private:
    // The stats last computed while the record stats are held, for the scene they were computed
    // in: a turn reads each many times, and they change only with what statsChanged() names.
    struct KeptStats
    {
        unsigned known = 0;
        // Some active entry of a code the stats read was there: the stats kept hold only in the
        // scene they were computed in. Without one they are the same in every scene.
        bool sceneBound = false;
        bool inBattle = false;
        int hpMax = 0;
        int cpMax = 0;
        int power = 0;
        int agility = 0;
        int armor = 0;
        double critical = 0;
    };
    // The one place the kept stats go: the held record stats, an active entry of a code the
    // stats read, or the team bonus changed.
    void statsChanged() const { _kept.known = 0; }
    // A stat from the kept ones, or computed by compute(record stats, battle terms) and kept.
    template <class T, class Compute> T keptStat(unsigned bit, T KeptStats::*slot, Compute compute) const;
    // The maxima from record stats, with the battle effects when inBattle.
    int hpMaxOf(const RecordStats& r, bool inBattle) const;
    int cpMaxOf(const RecordStats& r, bool inBattle) const;

    // skillCost of a skill with a row.
    int costOf(const SkillRow& row) const;
    // T(n): socketed tama of weapon, clothing and head plus the team-attribute bonus.
    double equipmentTerm(const RecordStats& stats, int effect) const;
    void buildAttributeBonus() const;
    // The bonus of a unit whose held gear lists no attribute: none.
    void keepNoBonus() const;
    void collectAttributeBonus(std::vector<std::pair<int, int>>& bonus) const;

    int _id;
    std::string _logSource;
    std::shared_ptr<const RecordStats> _heldStats;
    std::shared_ptr<const RecordStats> _preparedStats;
    mutable KeptStats _kept;
    // The team-attribute bonus by effect code, in the order the codes were first added.
    mutable std::vector<std::pair<int, int>> _attributeBonus;
    // Built since the last reset; a unit without any bonus keeps an empty list, built all the same.
    mutable bool _attributeBonusBuilt = false;
    // Where the next list is built, to compare with the last.
    mutable std::vector<std::pair<int, int>> _attributeBonusBuilding;
    // The team and the mates' attribute lists of the last build, kept so a build allocates nothing.
    mutable std::vector<CharacterCore*> _team;
    mutable std::vector<const std::vector<int>*> _teamLists;
    int _hp = 0;
    int _cp = 0;
    // Turns left by skill id; a short list, kept in place so a turn allocates nothing.
    std::vector<std::pair<int, int>> _cooldowns;
    std::vector<BattleEffectEntry> _effects;
    // ai()'s list of usable skills, kept so a turn reuses its storage.
    std::vector<int> _usableSkills;
};

} // namespace vk::controller::character
