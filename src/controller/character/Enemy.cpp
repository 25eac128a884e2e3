// Enemy units: the record from the table, curves and spawn, the rules of their skill choice.
#include "controller/character/Enemy.h"

#include "controller/BattleManager.h"
#include "controller/battle/ai/Ene10044.h"
#include "controller/battle/ai/Ene10045.h"
#include "controller/battle/ai/Ene10046.h"
#include "controller/battle/ai/Ene10047.h"
#include "controller/battle/ai/Ene10048.h"
#include "controller/battle/ai/Ene10066.h"
#include "controller/battle/ai/Ene10085.h"
#include "controller/character/RecordReader.h"
#include "data/AssetData.h"
#include "data/EffectData.h"
#include "data/EnemyData.h"
#include "data/Formula.h"
#include "platform/core/ClassRegistry.h"
#include "utils/Logger.h"
#include "view/ICharacterView.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <optional>

namespace vk::controller::character {

using data::EffectData;
using data::Formula;
using nlohmann::json;
using utils::Logger;

namespace {

constexpr auto intOf = &RecordReader::intOf;
constexpr auto field = &RecordReader::field;

// Wraps a bare asset id as an object holding only "id". An id of 0 is wrapped too, so the slot's
// key is present in the record even then.
json gear(int assetId)
{
    json piece = json::object();
    piece.get_ref<json::object_t&>().emplace("id", assetId);
    return piece;
}

// Keys whose spawn value is a bare asset id. It has to go through gear() so that an override has
// the same shape as the row's own piece.
bool isGearSlot(const std::string& key)
{
    return key == "weapon" || key == "clothing" || key == "head" || key == "back";
}

// Registers a Maker rather than the boss itself, because the registry creates entries without
// arguments while a boss needs its unit id and record. A name already present is left alone, so
// this may run again for each boss created.
template <class Boss> void addBoss(plat::ClassRegistry& registry, int id)
{
    const std::string name = std::string(Enemy::BOSS_CLASS_PREFIX) + std::to_string(id);
    if (registry.contains(name)) {
        return;
    }
    registry.add<Enemy::Maker>(name, [] {
        return std::make_shared<Enemy::Maker>(
            Enemy::Maker{[](int unitId, std::shared_ptr<json> record) -> std::shared_ptr<Enemy> {
                return std::make_shared<Boss>(unitId, std::move(record));
            }});
    });
}

// The unit record of a row with a spawn's fields over it. It holds no "id": the unit's
// id is its own, so one record serves every enemy of the row and spawn.
std::shared_ptr<json> buildRecord(const data::EnemyRow* row, const json& data)
{
    // The curves read a level of at least 1; a spawn's own level stands in the record.
    const int level = std::max(1, intOf(field(data, "level")));
    // Field by field in key order, each placed after the last without a search: a braced
    // record copies every value it holds once more.
    auto record = std::make_shared<json>(json::object());
    json::object_t& fields = record->get_ref<json::object_t&>();
    // The hint is right only while keys arrive in ascending order. A key out of order still lands
    // correctly but costs a search, and a repeated key is dropped without replacing the earlier
    // value.
    const auto add = [&fields](const char* key, json value) {
        fields.emplace_hint(fields.end(), key, std::move(value));
    };
    add("agility", Formula::enemyAgility(row->agility, level));
    add("armor", Formula::enemyArmor(row->armor, level));
    add("back", gear(0));
    add("clothing", gear(row->clothing));
    add("cp", Formula::enemyCp(row->cp, level));
    add("head", gear(row->head));
    // A row value above 10 is taken as hit points and does not scale with level: 50 is stored as
    // 2.5. A value of 10 or less is an input to the level curve instead.
    add("hp", row->hp > 10 ? row->hp / 20.0 : static_cast<double>(Formula::enemyHp(row->hp, level)));
    add("level", level);
    add("move", row->move);
    add("name", row->name);
    add("power", Formula::enemyPower(row->power, level));
    add("skill", row->skill);
    // Without a texture the key is left out, not stored as an empty string. It sits here because
    // "texture" sorts between "skill" and "type".
    if (!row->texture.empty()) {
        add("texture", row->texture);
    }
    add("type", row->type);
    add("weapon", gear(row->weapon));
    // The spawn is applied after the row, so its values win. Keys with no special case below, "ai"
    // among them, are copied as they are.
    if (data.is_object()) {
        for (auto it = data.begin(); it != data.end(); ++it) {
            const std::string& key = it.key();
            if (key == "id") {
                continue;
            }
            if (key == "hp") {
                // Hit points in the spawn; the record keeps units of 20, the fraction kept.
                (*record)["hp"] = intOf(it.value()) / 20.0;
            } else if (key == "cp") {
                (*record)["cp"] = Formula::halfUp(intOf(it.value()) / 5.0);
            } else if (isGearSlot(key)) {
                (*record)[key] = gear(intOf(it.value()));
            } else {
                (*record)[key] = it.value();
            }
        }
    }
    return record;
}

// The spawn's skill rules, as the record takes them.
void logRules(const json& data)
{
    // The level is checked before the rules are dumped to text, so a spawn costs no serialisation
    // when debug output is off.
    if (!data.is_object() || !Logger::writes(Logger::LOG_DEBUG)) {
        return;
    }
    const auto rules = data.find("ai");
    if (rules != data.end()) {
        Logger::debug("Enemy", ".create :: ai >> " + rules->dump());
    }
}

} // namespace

void Enemy::registerBossClasses()
{
    auto& registry = plat::ClassRegistry::instance();
    addBoss<battle::ai::Ene10044>(registry, 10044);
    addBoss<battle::ai::Ene10045>(registry, 10045);
    addBoss<battle::ai::Ene10046>(registry, 10046);
    addBoss<battle::ai::Ene10047>(registry, 10047);
    addBoss<battle::ai::Ene10048>(registry, 10048);
    addBoss<battle::ai::Ene10066>(registry, 10066);
    addBoss<battle::ai::Ene10085>(registry, 10085);
}

// Returns null for an id without a row, before a unit id is drawn. Otherwise it finds or builds
// the shared record, picks the class, then attaches the stats. Changing the record through one
// enemy would change every other enemy sharing it.
std::shared_ptr<Enemy> Enemy::create(int id, const json& data)
{
    const data::EnemyRow* row = data::EnemyData::get(id);
    if (row == nullptr) {
        return nullptr;
    }
    IUnitContext& game = context();
    const int unitId = game.createIdCounter(data::AssetData::ENEMY_PREFIX);
    // Nothing writes an enemy's record once built: the row and the spawn give it and its stats,
    // read for the first enemy of them and shared by the next, across battles too.
    TypedRecordCache& typed = typedRecords();
    // The spawn data is part of the look-up, since its fields are merged into the record. Both
    // shared pointers are copied out at once, so the entry is not read again after the store
    // below.
    const TypedRecordCache::Typed* kept = typed.find(TypedRecordCache::Kind::ENEMY, id, row->name, data);
    std::shared_ptr<const RecordStats> stats = kept ? kept->stats : nullptr;
    std::shared_ptr<json> record = kept ? kept->record : buildRecord(row, data);
    logRules(data);
    std::shared_ptr<Enemy> unit;
    // A spawn may override "type", so the merged record decides and not the row. Type 2 asks for a
    // boss class; when none is registered for the id, the error is logged and a plain Enemy is
    // made.
    if ((stats ? stats->type : intOf(field(*record, "type"))) == 2) {
        registerBossClasses();
        const std::string name = std::string(BOSS_CLASS_PREFIX) + std::to_string(id);
        auto& registry = plat::ClassRegistry::instance();
        if (registry.isA<Maker>(name)) {
            unit = registry.create<Maker>(name)->make(unitId, record);
        } else {
            Logger::error("Enemy", "create :: no boss class >> " + name);
        }
    }
    if (!unit) {
        unit = std::make_shared<Enemy>(unitId, record);
    }
    // The stats are read through the finished unit, so this comes after the class is chosen. They
    // are stored with the record before prepareStats, which takes the local pointer away.
    if (!stats) {
        stats = unit->readTypedStats();
        typed.store(TypedRecordCache::Kind::ENEMY, id, row->name, data, {record, stats});
    }
    unit->prepareStats(std::move(stats));
    return unit;
}

Enemy::Enemy(int id, std::shared_ptr<json> record) : CharacterDisplay(id, std::move(record))
{
    type = TYPE;
}

int Enemy::baseArmor() const
{
    return intOf(field(record(), "armor"));
}

// The turn is counted before the base logic runs, so a skill choice made during it sees the
// current number. getUsableSkills applies the first-turn rule only while the count is 1.
void Enemy::ai()
{
    ++_aiTurns;
    CharacterDisplay::ai();
}

// Drops the previously selected skill, then either passes or asks for the walkable grid. A rooted
// unit passes even when there is no view to show the text.
void Enemy::aiMove()
{
    Logger::info(logSource(), "aiMove :: %s", _moved);
    selectedSkill = 0;
    if (hasBattleEffect(EffectData::ROOT)) {
        const data::EffectRow* root = EffectData::getRow(EffectData::ROOT);
        if (root != nullptr && view() != nullptr) {
            view()->showCombatText(root->name, 0xFFFFFF);
        }
        aiPass();
        return;
    }
    const int move = withRecordStats([](const RecordStats& stats) { return stats.move; });
    // Tested before the slow, whose minimum of 1 would otherwise let a unit with a move of 0 walk.
    if (!isMoveable() || move <= 0) {
        aiPass();
        return;
    }
    int range = move;
    // The smallest slow value becomes the range itself and is not subtracted: a move of 4 under
    // slows of 3 and 2 gives 2, and a slow of 0 gives 1.
    if (const std::optional<int> slow = leastBattleEffect(EffectData::SLOW)) {
        range = std::max(1, *slow);
    }
    requestWalkableGrid(range);
}

// Turns a rule's zero-based positions into skill ids, in the rule's order. With skills 101, 102,
// 103 and positions 2, 0, 5 the result is 103, 101. A serial rule then keeps just the first usable
// one: 103, or 101 when 103 is not usable.
void Enemy::ruleSelection(const SkillRules::Rule& rule, const std::vector<int>& skills,
                          std::vector<int>& chosen)
{
    chosen.clear();
    for (const int index : rule.positions) {
        // Positions outside the skill list name nothing.
        if (index >= 0 && index < static_cast<int>(skills.size())) {
            chosen.push_back(skills[static_cast<std::size_t>(index)]);
        }
    }
    if (rule.serial) {
        const auto first =
            std::find_if(chosen.begin(), chosen.end(), [this](int id) { return isSkillUsable(id); });
        // The id is copied out before the clear, which invalidates the iterator. 0 stands for no
        // usable skill and leaves the list empty.
        const int kept = first == chosen.end() ? 0 : *first;
        chosen.clear();
        if (kept != 0) {
            chosen.push_back(kept);
        }
    }
}

void Enemy::usableExcept(const std::vector<Withheld>& rules, std::vector<int>& usable)
{
    usable.clear();
    const double life = hp();
    const double most = hpMax();
    withRecordStats([&](const RecordStats& stats) {
        for (int id : stats.skills) {
            // The group is the last three digits of the id, so 21007 and 22007 both belong to
            // group 7 and are withheld together.
            const int group = id % 1000;
            bool withheld = false;
            for (const Withheld& rule : rules) {
                // The limit itself still withholds: with a maximum of 200 and a fraction of 0.5,
                // the groups are held at 100 and released below it. One matching rule is enough.
                const bool held = life >= most * rule.fraction;
                withheld = withheld || (held && std::find(rule.groups.begin(), rule.groups.end(), group) !=
                                                    rule.groups.end());
            }
            if (!withheld && isSkillUsable(id)) {
                usable.push_back(id);
            }
        }
    });
}

// A position past the end gives 0, which onlyIfUsable treats as no skill, so the two can be
// chained without a size check.
int Enemy::skillAt(std::size_t position) const
{
    return withRecordStats([position](const RecordStats& stats) {
        return position < stats.skills.size() ? stats.skills[position] : 0;
    });
}

void Enemy::onlyIfUsable(int id, std::vector<int>& usable)
{
    usable.clear();
    if (id != 0 && isSkillUsable(id)) {
        usable.push_back(id);
    }
}

void Enemy::getUsableSkills(std::vector<int>& usable)
{
    withRecordStats([&](const RecordStats& stats) {
        // The candidates: the skills of the rule that applies now (every matching band is read,
        // the last one counts), else the whole list.
        const SkillRules& rules = stats.skillRules;
        bool selected = false;
        if (rules.any) {
            // On the first turn this rule takes precedence and the life bands are not read at all.
            if (rules.first && _aiTurns == 1) {
                ruleSelection(*rules.first, stats.skills, usable);
                selected = true;
            } else {
                // Rounded down to a whole percent, so 199 of 200 is 99 and only full life reaches
                // 100, while 1 of 200 is 0. Both ends of a band are inclusive.
                const int life = static_cast<int>(std::floor(static_cast<double>(hp()) / hpMax() * 100));
                for (const SkillRules::Band& band : rules.bands) {
                    if (band.lo <= life && life <= band.hi) {
                        // ruleSelection clears the list on each call, which is why a later
                        // matching band replaces an earlier one instead of adding to it.
                        ruleSelection(band.rule, stats.skills, usable);
                        selected = true;
                    }
                }
            }
        }
        // The flag is tested and not the list: a rule that applied but named no skill leaves the
        // choice empty and does not fall back to all skills.
        if (!selected) {
            usable.assign(stats.skills.begin(), stats.skills.end());
        }
        // Rules other than serial ones pick by position alone, so usability is settled here for
        // every path.
        keepUsable(usable);
    });
}

} // namespace vk::controller::character
