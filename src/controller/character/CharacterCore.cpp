// Stats, turns, cooldowns and battle effects of a unit.
#include "controller/character/CharacterCore.h"

#include "controller/character/RecordReader.h"

#include "controller/BattleManager.h"
#include "controller/battle/BattleField.h"
#include "controller/character/CharacterDisplay.h"
#include "data/EffectData.h"
#include "data/Formula.h"
#include "platform/core/Event.h"
#include "utils/Logger.h"
#include "utils/NumberUtil.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace vk::controller::character {

using data::EffectData;
using data::Formula;
using nlohmann::json;
using utils::Logger;

namespace {

constexpr auto intOf = &RecordReader::intOf;
constexpr auto realOf = &RecordReader::realOf;
constexpr auto field = &RecordReader::field;
constexpr auto numberList = &RecordReader::numberList;

// Sums of ints that may meet extreme record values: computed wide, stored clamped.
int clampToInt(std::int64_t value)
{
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

class NoUnitContext final : public IUnitContext
{
public:
    const json* getAssetData(int) const override { return nullptr; }
    bool isBattleScene() const override { return false; }
    std::vector<CharacterCore*> getTeam(int) const override { return {}; }
    int createIdCounter(int prefix) override { return prefix * 10000 + ++_counter; }

private:
    int _counter = 0;
};

std::shared_ptr<IUnitContext>& installedContext()
{
    static std::shared_ptr<IUnitContext> context = std::make_shared<NoUnitContext>();
    return context;
}

const char* const WORN_WITH_TAMA[] = {"weapon", "clothing", "head"};

} // namespace

CharacterCore::CharacterCore(int id, std::shared_ptr<json> record)
    : _record(record ? std::move(record) : std::make_shared<json>(json::object())), _id(id)
{
}

CharacterCore::~CharacterCore() = default;

std::shared_ptr<IUnitContext> CharacterCore::setContext(std::shared_ptr<IUnitContext> context)
{
    auto previous = installedContext();
    installedContext() = context ? std::move(context) : std::make_shared<NoUnitContext>();
    return previous;
}

IUnitContext& CharacterCore::context()
{
    return *installedContext();
}

std::string CharacterCore::toString() const
{
    return "[CharacterCore] :: id >> " + std::to_string(_id);
}

std::string CharacterCore::name() const
{
    const json& value = field(record(), "name");
    if (value.is_string()) {
        return value.get<std::string>();
    }
    return value.is_null() ? std::string() : value.dump();
}

int CharacterCore::level() const
{
    return intOf(field(record(), "level"));
}

int CharacterCore::xp() const
{
    return intOf(field(record(), "xp"));
}

const json& CharacterCore::weapon() const
{
    return field(record(), "weapon");
}

const json& CharacterCore::clothing() const
{
    return field(record(), "clothing");
}

const json& CharacterCore::head() const
{
    return field(record(), "head");
}

const json* CharacterCore::back() const
{
    const json& value = field(record(), "back");
    return value.is_null() ? nullptr : &value;
}

std::vector<int> CharacterCore::skill() const
{
    std::vector<int> skills;
    const json& list = field(record(), "skill");
    if (list.is_array()) {
        for (const json& id : list) {
            skills.push_back(intOf(id));
        }
    }
    return skills;
}

const json& CharacterCore::inv() const
{
    return field(record(), "inv");
}

int CharacterCore::inv_size() const
{
    return intOf(field(record(), "inv_size"));
}

int CharacterCore::charType() const
{
    return intOf(field(record(), "type"));
}

std::vector<json> CharacterCore::guardian() const
{
    return {};
}

double CharacterCore::equipmentTerm(int effect) const
{
    double sum = 0;
    for (const char* slot : WORN_WITH_TAMA) {
        const json& tama = field(field(record(), slot), "tama");
        if (!tama.is_array()) {
            continue;
        }
        for (const json& socket : tama) {
            const int tamaId = intOf(socket);
            const json* tamaRecord = tamaId == 0 ? nullptr : context().getAssetData(tamaId);
            if (tamaRecord != nullptr && intOf(field(*tamaRecord, "effect")) == effect) {
                sum += realOf(field(*tamaRecord, "amount"));
            }
        }
    }
    return sum + getAttributeBonus(effect);
}

int CharacterCore::hp()
{
    _hp = std::min(_hp, hpMax());
    return _hp;
}

int CharacterCore::hpMax() const
{
    const double units = realOf(field(record(), "hp")) + equipmentTerm(EffectData::HP_MAX_UP) +
                         calcBattleEffect(EffectData::HP_MAX_UP) + calcBattleEffect(EffectData::STATS_UP) -
                         calcBattleEffect(EffectData::STATS_DOWN);
    // Never 0 or below: a maximum is divided by wherever a ratio is shown, and a stats-down
    // effect must not kill by itself.
    return std::max(1, Formula::dropFraction(units * 20 + equipmentTerm(EffectData::STATS_UP)));
}

int CharacterCore::cp()
{
    _cp = std::min(_cp, cpMax());
    return _cp;
}

int CharacterCore::cpMax() const
{
    const double units = realOf(field(record(), "cp")) + equipmentTerm(EffectData::CP_MAX_UP) +
                         calcBattleEffect(EffectData::CP_MAX_UP) + calcBattleEffect(EffectData::STATS_UP) -
                         calcBattleEffect(EffectData::STATS_DOWN);
    // Never 0 or below, for the same reason as hpMax.
    return std::max(1, Formula::dropFraction(units * 5 + equipmentTerm(EffectData::STATS_UP)));
}

int CharacterCore::power() const
{
    const std::int64_t p = std::int64_t{intOf(field(record(), "power"))} +
                           Formula::dropFraction(equipmentTerm(EffectData::POWER_UP)) +
                           Formula::dropFraction(equipmentTerm(EffectData::STATS_UP)) +
                           calcBattleEffect(EffectData::POWER_UP) - calcBattleEffect(EffectData::POWER_DOWN) +
                           calcBattleEffect(EffectData::STATS_UP) - calcBattleEffect(EffectData::STATS_DOWN);
    return Formula::halfUp(static_cast<double>(clampToInt(p)) *
                           (1 + calcBattleEffect(EffectData::POWER_UP_PERC) / 100.0));
}

int CharacterCore::agility() const
{
    const std::int64_t a = std::int64_t{intOf(field(record(), "agility"))} +
                           Formula::dropFraction(equipmentTerm(EffectData::AGILITY_UP)) +
                           Formula::dropFraction(equipmentTerm(EffectData::STATS_UP)) +
                           calcBattleEffect(EffectData::AGILITY_UP) + calcBattleEffect(EffectData::STATS_UP) -
                           calcBattleEffect(EffectData::STATS_DOWN);
    return clampToInt(a);
}

int CharacterCore::armor() const
{
    const std::int64_t a = std::int64_t{baseArmor()} +
                           Formula::dropFraction(equipmentTerm(EffectData::ARMOR_UP)) +
                           Formula::dropFraction(equipmentTerm(EffectData::STATS_UP)) +
                           calcBattleEffect(EffectData::ARMOR_UP) - calcBattleEffect(EffectData::ARMOR_DOWN) +
                           calcBattleEffect(EffectData::STATS_UP) - calcBattleEffect(EffectData::STATS_DOWN);
    return std::max(0, clampToInt(a));
}

double CharacterCore::critical() const
{
    return equipmentTerm(EffectData::CRITICAL_UP) + calcBattleEffect(EffectData::CRITICAL_UP);
}

std::vector<int> CharacterCore::attribute() const
{
    std::vector<int> attributes;
    for (const char* slot : WORN_WITH_TAMA) {
        const json* gear = context().getAssetData(intOf(field(field(record(), slot), "id")));
        if (gear == nullptr) {
            continue;
        }
        for (int a : numberList(field(*gear, "attribute"))) {
            if (std::find(attributes.begin(), attributes.end(), a) == attributes.end()) {
                attributes.push_back(a);
            }
        }
    }
    return attributes;
}

int CharacterCore::moveRange() const
{
    Logger::debug(toString(), "moveRange :: _moved >> %s", _moved);
    return std::max(0, MOVE_CELLS - _moved);
}

bool CharacterCore::isMoveable() const
{
    Logger::debug(toString(), "isMoveable :: _moved >> %s", _moved);
    return _moved < MOVE_CELLS;
}

double CharacterCore::getAttributeBonus(int effectType) const
{
    if (!_attributeBonusBuilt) {
        buildAttributeBonus();
    }
    const auto it = _attributeBonus.find(effectType);
    return it == _attributeBonus.end() ? 0.0 : it->second;
}

void CharacterCore::buildAttributeBonus() const
{
    _attributeBonusBuilt = true;
    const IUnitContext& game = context();
    std::vector<std::vector<int>> teamLists;
    if (game.isBattleScene()) {
        for (CharacterCore* mate : game.getTeam(side)) {
            if (mate != nullptr && mate != this && !mate->isDead) {
                teamLists.push_back(mate->attribute());
            }
        }
    } else {
        for (const json& item : guardian()) {
            const json* guardianRecord = game.getAssetData(intOf(field(item, "id")));
            if (guardianRecord != nullptr) {
                teamLists.push_back(numberList(field(*guardianRecord, "attribute")));
            }
        }
    }
    for (const char* slot : WORN_WITH_TAMA) {
        const json* gear = game.getAssetData(intOf(field(field(record(), slot), "id")));
        if (gear == nullptr) {
            continue;
        }
        const int effect = intOf(field(*gear, "effect"));
        const int amount = intOf(field(*gear, "amount"));
        for (int a : numberList(field(*gear, "attrbonus"))) {
            for (const auto& list : teamLists) {
                if (std::find(list.begin(), list.end(), a) != list.end()) {
                    _attributeBonus[effect] += amount;
                }
            }
        }
    }
}

void CharacterCore::resetAttributeBonus()
{
    _attributeBonus.clear();
    _attributeBonusBuilt = false;
}

int CharacterCore::changeHP(int value)
{
    _hp = clampToInt(std::clamp<std::int64_t>(std::int64_t{hp()} + value, 0, hpMax()));
    return _hp;
}

int CharacterCore::changeCP(int value)
{
    _cp = clampToInt(std::clamp<std::int64_t>(std::int64_t{cp()} + value, 0, cpMax()));
    return _cp;
}

void CharacterCore::restoreStatus()
{
    _cooldowns.clear();
    _effects.clear();
    _hp = hpMax();
    _cp = cpMax();
    isDead = false;
}

void CharacterCore::initForBattle()
{
    nextTurn();
    _moved = 0;
}

void CharacterCore::updateBattleTick(int value)
{
    _battleTick = clampToInt(std::int64_t{_battleTick} + value);
}

void CharacterCore::nextTurn()
{
    _moved = 0;
    selectedSkill = 0;
    _attacked = false;
    // Agility of TURN_TICKS or more would give a tick of 0 or less, and a unit that never
    // waits would take every turn: the tick is at least 1.
    _battleTick = clampToInt(std::max<std::int64_t>(1, std::int64_t{TURN_TICKS} - agility()));

    for (auto it = _cooldowns.begin(); it != _cooldowns.end();) {
        if (--it->second <= 0) {
            it = _cooldowns.erase(it);
        } else {
            ++it;
        }
    }
    // An entry ages out when one more turn start would pass its duration; dropping those first
    // means the count of every entry kept is below its duration and can grow without overflow.
    std::erase_if(_effects,
                  [](const BattleEffectEntry& entry) { return entry.turnPassed >= entry.duration; });
    for (auto& entry : _effects) {
        ++entry.turnPassed;
    }
}

void CharacterCore::actionComplete() {}

void CharacterCore::setSkillCooldown(int skillId)
{
    const json* skillRecord = context().getAssetData(skillId);
    if (skillRecord == nullptr) {
        Logger::error(toString(), "setSkillCooldown :: skill not found >> %s", skillId);
        return;
    }
    _cooldowns[skillId] = intOf(field(*skillRecord, "cooldown"));
}

bool CharacterCore::isSkillUsable(int skillId)
{
    if (getSkillCooldown(skillId) > 0) {
        return false;
    }
    const json* skillRecord = context().getAssetData(skillId);
    if (skillRecord == nullptr) {
        Logger::error(toString(), "isSkillUsable :: skill not found >> %s", skillId);
        return false;
    }
    return skillCost(skillId) <= cp();
}

int CharacterCore::skillCost(int skillId) const
{
    const json* skillRecord = context().getAssetData(skillId);
    if (skillRecord == nullptr) {
        return 0;
    }
    const int type = intOf(field(*skillRecord, "type"));
    if (type == EffectData::TYPE_KIDO && calcBattleEffect(EffectData::UNLIMITED_KIDO) > 0) {
        return 0;
    }
    const std::int64_t cost = std::int64_t{intOf(field(*skillRecord, "cp"))} -
                              calcBattleEffect(EffectData::familyEffect(EffectData::CP_REDUCTION_T, type));
    return clampToInt(std::max<std::int64_t>(0, cost));
}

int CharacterCore::getSkillCooldown(int skillId) const
{
    const auto it = _cooldowns.find(skillId);
    return it == _cooldowns.end() ? 0 : it->second;
}

void CharacterCore::setBattleEffect(int effect, int duration, int amount)
{
    // One below the int maximum, so that ageing and ending an entry never overflow its count.
    _effects.push_back({effect, std::min(duration, std::numeric_limits<int>::max() - 1), amount, 0});
}

std::vector<BattleEffectEntry> CharacterCore::getBattleEffectByType(int effect) const
{
    std::vector<BattleEffectEntry> entries;
    for (const auto& entry : _effects) {
        if (entry.effect == effect && entry.isActive()) {
            entries.push_back(entry);
        }
    }
    return entries;
}

bool CharacterCore::hasBattleEffect(int effect) const
{
    return std::any_of(_effects.begin(), _effects.end(),
                       [effect](const BattleEffectEntry& e) { return e.effect == effect && e.isActive(); });
}

int CharacterCore::calcBattleEffect(int effect) const
{
    if (!context().isBattleScene()) {
        return 0;
    }
    std::int64_t sum = 0;
    for (const auto& entry : _effects) {
        if (entry.effect == effect && entry.isActive()) {
            sum += entry.amount;
        }
    }
    return clampToInt(sum);
}

void CharacterCore::removeBattleEffect(int effect)
{
    for (auto& entry : _effects) {
        if (entry.effect == effect && entry.isActive()) {
            entry.turnPassed = entry.duration + 1;
            return;
        }
    }
}

std::vector<int> CharacterCore::getUsableSkills()
{
    std::vector<int> usable;
    for (int id : skill()) {
        if (isSkillUsable(id)) {
            usable.push_back(id);
        }
    }
    return usable;
}

void CharacterCore::ai()
{
    Logger::info(toString(), "ai");
    const std::vector<int> usable = getUsableSkills();
    if (usable.empty()) {
        if (cp() < cpMax() / 2.0) {
            aiCharge();
        } else {
            aiMove();
        }
        return;
    }
    selectedSkill = usable.front();
    BattleManager& battle = BattleManager::i();
    const auto targets = battle.showTargets();
    if (targets.empty()) {
        aiMove();
        return;
    }
    const auto* target = targets[static_cast<std::size_t>(
        utils::NumberUtil::randomInteger(0, static_cast<int>(targets.size()) - 1))];
    battle.clickGrid(target->gridX, target->gridY);
}

void CharacterCore::aiCharge()
{
    Logger::info(toString(), "aiCharge");
    selectedSkill = BattleManager::CHARGE_SKILL;
    // A charge that cannot be paid would be refused and leave the turn waiting.
    if (!isSkillUsable(BattleManager::CHARGE_SKILL)) {
        aiPass();
        return;
    }
    BattleManager::i().clickGrid(gridX, gridY);
}

void CharacterCore::aiMove()
{
    Logger::info(toString(), "aiMove :: %s", _moved);
    selectedSkill = 0;
    if (hasBattleEffect(EffectData::ROOT) || !isMoveable()) {
        aiPass();
        return;
    }
    int range = MOVE_CELLS - _moved;
    const auto slows = getBattleEffectByType(EffectData::SLOW);
    if (!slows.empty()) {
        int least = slows.front().amount;
        for (const auto& entry : slows) {
            least = std::min(least, entry.amount);
        }
        range = std::max(1, least);
    }
    requestWalkableGrid(range);
}

void CharacterCore::requestWalkableGrid(int range)
{
    battle::BattleField& field = BattleManager::field();
    field.addOnceListener(plat::Event::COMPLETE, [this](plat::Event&) { gotWalkableGrid(); });
    field.showGridRange({gridX, gridY}, range);
}

void CharacterCore::gotWalkableGrid()
{
    BattleManager& battle = BattleManager::i();
    const std::vector<plat::Tile> cells = BattleManager::field().results;
    const CharacterCore* opponent = battle.getNearestOpponent(*this);
    if (cells.empty() || opponent == nullptr) {
        aiPass();
        return;
    }
    const plat::Tile goal{opponent->gridX, opponent->gridY};
    plat::Tile best = cells.front();
    int bestDistance = battle::BattleField::getDistance(best, goal);
    for (const plat::Tile cell : cells) {
        const int distance = battle::BattleField::getDistance(cell, goal);
        if (distance < bestDistance) {
            best = cell;
            bestDistance = distance;
        }
    }
    _moved = MOVE_CELLS;
    battle.clickGrid(best.x, best.y);
}

void CharacterCore::aiPass()
{
    Logger::info(toString(), "pass");
    _moved = MOVE_CELLS;
    _attacked = true;
    actionComplete();
}

void CharacterCore::dispose()
{
    _attributeBonus.clear();
    _attributeBonusBuilt = false;
    _cooldowns.clear();
    _effects.clear();
}

} // namespace vk::controller::character
