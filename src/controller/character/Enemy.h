// A unit of the enemy side in quest battles: built from its enemy table row, the enemy level
// curves and the quest's spawn record, and playing its own turns by the spawn's skill rules (a
// first-turn rule and hit-point bands). A record of type 2 is built as its scripted boss class.
#pragma once

#include "controller/character/CharacterDisplay.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vk::controller::character {

class Enemy : public CharacterDisplay
{
public:
    static constexpr const char* TYPE = "enemy";
    // Boss classes are registered under this prefix followed by the enemy table id.
    static constexpr const char* BOSS_CLASS_PREFIX = "korvane.vk.controller.battle.ai.Ene";

    // What the class registry holds for a boss class: its maker from a unit id and record.
    struct Maker
    {
        std::function<std::shared_ptr<Enemy>(int id, std::shared_ptr<nlohmann::json> record)> make;
    };

    // The unit of an enemy table id from a spawn record (or a record of only level, for a
    // summon). nullptr, with an error line, for an id without a row.
    static std::shared_ptr<Enemy> create(int id, const nlohmann::json& data);
    // Registers the seven boss classes with the class registry; a second call changes nothing.
    static void registerBossClasses();

    Enemy(int id, std::shared_ptr<nlohmann::json> record);

    // The enemy's turn: the AI turn counter rises, then the base turn runs on this unit's
    // candidates.
    void ai() override;
    // AI turns taken so far.
    int aiTurns() const { return _aiTurns; }

protected:
    int baseArmor() const override;
    // Walks up to the record's move (Slow's least amount instead), or passes.
    void aiMove() override;
    // The skills of the rule that applies now (or the whole list), kept when usable.
    void getUsableSkills(std::vector<int>& usable) override;

    // A skill group withheld while hp >= hpMax x fraction; the group of a skill id is its
    // last three digits.
    struct Withheld
    {
        double fraction;
        std::vector<int> groups;
    };
    // The unit's usable skills in list order, less the groups withheld at its current HP.
    void usableExcept(const std::vector<Withheld>& rules, std::vector<int>& usable);
    // The skill at a position of the unit's list, or 0.
    int skillAt(std::size_t position) const;
    // {id} when the skill is usable now, else nothing.
    void onlyIfUsable(int id, std::vector<int>& usable);

private:
    // The skill ids at a rule's positions; "serial" keeps only the first usable one.
    void ruleSelection(const SkillRules::Rule& rule, const std::vector<int>& skills,
                       std::vector<int>& chosen);

    int _aiTurns = 0;
};

} // namespace vk::controller::character
