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
#include <array>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string_view>

namespace vk::controller::character {

using data::EffectData;
using data::Formula;
using nlohmann::json;
using utils::Logger;

namespace {

// Works out a unit's stats from its JSON record, worn gear, socketed tama, team and battle
// effects, and runs its turns and its own choice of action. Stat reads pass through keptStat,
// which answers from _kept while record stats are held and computes from the record and the
// effects otherwise. Code that changes a source of the stats has to call statsChanged, or old
// values stay in use. A turn begins in nextTurn; ai then picks a skill, a charge, a move or a
// pass, and acts through BattleManager. The context that supplies asset records and teams is
// shared by the units.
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

// Stands in until setContext installs a context, and again when it is given null: gear and tama
// find no record, and battle effects add nothing to the stats.
class NoUnitContext final : public IUnitContext
{
public:
    const json* getAssetData(int) const override { return nullptr; }
    bool isBattleScene() const override { return false; }
    std::vector<CharacterCore*> getTeam(int) const override { return {}; }
    // One counter serves every prefix: a call with 3 and then one with 4 give 30001 and 40002.
    int createIdCounter(int prefix) override { return prefix * 10000 + ++_counter; }

private:
    int _counter = 0;
};

// Built on first use, so it is ready even for a unit created during static initialization.
std::shared_ptr<IUnitContext>& installedContext()
{
    static std::shared_ptr<IUnitContext> context = std::make_shared<NoUnitContext>();
    return context;
}

TypedRecordCache& installedTypedRecords()
{
    static TypedRecordCache cache;
    return cache;
}

// The installed context as read on every stat read: set with it, so a read pays no guard.
IUnitContext* currentContext = nullptr;

// readRecordStats fills its own array in this same order, so held attributes and gear bonuses both
// run weapon, clothing, head.
const char* const WORN_WITH_TAMA[] = {"weapon", "clothing", "head"};

// B(n), the battle terms of one stat read, with the scene asked once: the sum of the active
// amounts of a code, 0 outside the battle scene.
struct BattleTerms
{
    // A reference, not a copy: the terms are valid only while the unit's effect list lives, so
    // they are built for one read and dropped.
    const std::vector<BattleEffectEntry>& effects;
    bool inBattle;

    int operator()(int effect) const
    {
        if (!inBattle) {
            return 0;
        }
        std::int64_t sum = 0;
        for (const auto& entry : effects) {
            if (entry.effect == effect && entry.isActive()) {
                sum += entry.amount;
            }
        }
        return clampToInt(sum);
    }
};

// The effect codes the stats read: entries of any other code change none of them.
constexpr std::uint64_t STAT_CODES =
    (1ull << EffectData::POWER_UP) | (1ull << EffectData::POWER_DOWN) | (1ull << EffectData::ARMOR_UP) |
    (1ull << EffectData::ARMOR_DOWN) | (1ull << EffectData::HP_MAX_UP) | (1ull << EffectData::CP_MAX_UP) |
    (1ull << EffectData::AGILITY_UP) | (1ull << EffectData::CRITICAL_UP) |
    (1ull << EffectData::POWER_UP_PERC) | (1ull << EffectData::STATS_DOWN) | (1ull << EffectData::STATS_UP);

bool readByStats(int effect)
{
    // The range is tested before the shift, because shifting a 64-bit value by a negative count or
    // by 64 and more is undefined.
    return effect >= 0 && effect < 64 && ((STAT_CODES >> effect) & 1u) != 0;
}

// "[CharacterCore] :: id >> " + id, written in place: every unit of every battle builds one.
std::string logSourceOf(int id)
{
    constexpr std::string_view prefix = "[CharacterCore] :: id >> ";
    // The longest int, -2147483648, takes 11 characters, so to_chars cannot run out of room.
    std::array<char, 12> digits{};
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), id).ptr;
    std::string source;
    source.reserve(prefix.size() + static_cast<std::size_t>(written - digits.data()));
    source.append(prefix).append(digits.data(), written);
    return source;
}

// Runs a rare path as a call of its own, so the common path around it stays a few instructions.
template <class Path> [[gnu::noinline]] auto outOfLine(Path&& path)
{
    return path();
}

bool holds(const std::vector<int>& list, int value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

} // namespace

// A missing record becomes an empty object, so _record is never null after construction. A given
// record is shared with the caller: later changes to it show in direct reads, but not in stats
// already held.
CharacterCore::CharacterCore(int id, std::shared_ptr<json> record)
    : _record(record ? std::move(record) : std::make_shared<json>(json::object())), _id(id),
      _logSource(logSourceOf(id))
{
}

CharacterCore::~CharacterCore() = default;

// Replaces the context for every unit and returns the old one, so that a caller can put it back.
// The raw pointer has to follow the shared one here, and the typed records go because they belong
// to the old context. Units that hold stats keep what they read before.
std::shared_ptr<IUnitContext> CharacterCore::setContext(std::shared_ptr<IUnitContext> context)
{
    auto previous = installedContext();
    installedContext() = context ? std::move(context) : std::make_shared<NoUnitContext>();
    currentContext = installedContext().get();
    installedTypedRecords().clear();
    return previous;
}

TypedRecordCache& CharacterCore::typedRecords()
{
    return installedTypedRecords();
}

IUnitContext& CharacterCore::context()
{
    // Covers units used before any setContext call, when only the default context exists.
    if (currentContext == nullptr) {
        currentContext = installedContext().get();
    }
    return *currentContext;
}

// Held stats answer first, as in level, skill and charType, so a change to the record shows only
// once the stats are held anew or released. A name that is not text is given as its JSON text: the
// number 42 becomes "42".
std::string CharacterCore::name() const
{
    if (_heldStats) {
        return _heldStats->name;
    }
    const json& value = field(record(), "name");
    if (value.is_string()) {
        return value.get<std::string>();
    }
    return value.is_null() ? std::string() : value.dump();
}

int CharacterCore::level() const
{
    return _heldStats ? _heldStats->level : intOf(field(record(), "level"));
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

// Returns a pointer into the record, or null when there is no such piece, where weapon, clothing
// and head return a reference in either case.
const json* CharacterCore::back() const
{
    const json& value = field(record(), "back");
    return value.is_null() ? nullptr : &value;
}

std::vector<int> CharacterCore::skill() const
{
    if (_heldStats) {
        return _heldStats->skills;
    }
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
    return _heldStats ? _heldStats->type : intOf(field(record(), "type"));
}

// Empty here, so outside battle collectAttributeBonus gets no guardian records to match from this
// version.
std::vector<json> CharacterCore::guardian() const
{
    return {};
}

namespace {

// The unit record's fields the stats read, in key order, read in one walk along it.
enum RecordStatField : std::size_t
{
    // Each enumerator is the index of its key in RECORD_STAT_FIELDS, so a new field goes into both
    // lists at the same place.
    AGILITY,
    AI,
    CLOTHING,
    CP,
    HEAD,
    HP,
    LEVEL,
    MOVE,
    NAME,
    POWER,
    SKILL,
    TYPE,
    WEAPON,
    FIELD_COUNT
};
// The position matters: forFields hands back an index into this list, and the switch in
// readRecordStats takes it as an enumerator. With two names swapped, one stat would be read from
// the other's value.
constexpr std::array<std::string_view, FIELD_COUNT> RECORD_STAT_FIELDS = {
    "agility", "ai",   "clothing", "cp",    "head", "hp",    "level",
    "move",    "name", "power",    "skill", "type", "weapon"};

} // namespace

std::span<const std::string_view> CharacterCore::recordStatFields()
{
    return RECORD_STAT_FIELDS;
}

// Gathers in one pass what the stat formulas need. The walk along the record only notes where the
// worn pieces are; their tama and gear records are looked up through the context afterwards.
// Fields the record lacks keep the defaults of RecordStats.
RecordStats CharacterCore::readRecordStats() const
{
    // A null JSON value in place of each piece not worn, so the loops below can go through all
    // three without testing pointers.
    static const json missing;
    // Weapon, clothing and head, as WORN_WITH_TAMA lists them.
    std::array<const json*, 3> worn = {&missing, &missing, &missing};

    RecordStats stats;
    RecordReader::forFields(record(), RECORD_STAT_FIELDS, [&](std::size_t name, const json& value) {
        switch (name) {
        case AGILITY:
            stats.agility = intOf(value);
            break;
        case AI:
            stats.skillRules = SkillRules::read(value);
            break;
        case CLOTHING:
            worn[1] = &value;
            break;
        case CP:
            stats.cp = realOf(value);
            break;
        case HEAD:
            worn[2] = &value;
            break;
        case HP:
            stats.hp = realOf(value);
            break;
        case LEVEL:
            stats.level = intOf(value);
            break;
        case MOVE:
            stats.move = intOf(value);
            break;
        case NAME:
            // Has to give the same text as name() does without held stats.
            stats.name = value.is_string() ? value.get<std::string>()
                         : value.is_null() ? std::string()
                                           : value.dump();
            break;
        case POWER:
            stats.power = intOf(value);
            break;
        case SKILL:
            if (value.is_array()) {
                stats.skills.reserve(value.size());
                for (const json& id : value) {
                    stats.skills.push_back(intOf(id));
                }
            }
            break;
        case TYPE:
            stats.type = intOf(value);
            break;
        case WEAPON:
            worn[0] = &value;
            break;
        default:
            break;
        }
    });
    stats.baseArmor = baseArmor();
    for (const json* piece : worn) {
        const json& tama = field(*piece, "tama");
        if (!tama.is_array()) {
            continue;
        }
        for (const json& socket : tama) {
            const int tamaId = intOf(socket);
            // A socket of 0 is taken as empty and costs no lookup; an id without a record is
            // passed over in the same way.
            const json* tamaRecord = tamaId == 0 ? nullptr : context().getAssetData(tamaId);
            if (tamaRecord == nullptr) {
                continue;
            }
            const int effect = intOf(field(*tamaRecord, "effect"));
            // The code is used as an array index, so one outside 0 to TAMA_CODES - 1 is dropped
            // here, and equipmentTerm gives 0 tama for it.
            if (effect >= 0 && effect < RecordStats::TAMA_CODES) {
                // Summed with fractions, which the stats cut only later: two amounts of 0.5 for
                // the same code add one point of power, while cutting each alone would add none.
                stats.tama[static_cast<std::size_t>(effect)] += realOf(field(*tamaRecord, "amount"));
            }
        }
    }
    stats.attributes = attribute();
    stats.gearBonuses.reserve(worn.size());
    for (const json* piece : worn) {
        const json* gear = context().getAssetData(intOf(field(*piece, "id")));
        if (gear != nullptr) {
            stats.gearBonuses.push_back({intOf(field(*gear, "effect")), intOf(field(*gear, "amount")),
                                         numberList(field(*gear, "attrbonus"))});
            // One piece that lists an attribute is enough. While this stays false,
            // buildAttributeBonus and resetAttributeBonus can skip the team altogether.
            stats.teamBonus = stats.teamBonus || !stats.gearBonuses.back().attributes.empty();
        }
    }
    return stats;
}

std::optional<SkillRow> CharacterCore::readSkillRow(int skillId)
{
    const json* skillRecord = context().getAssetData(skillId);
    if (skillRecord == nullptr) {
        return std::nullopt;
    }
    return SkillRow::read(*skillRecord);
}

// Adds the skill rows to the record stats, so a battle need not look them up again. The charge
// skill comes along because aiCharge uses it whether or not the unit lists it.
std::shared_ptr<const RecordStats> CharacterCore::readTypedStats() const
{
    auto stats = std::make_shared<RecordStats>(readRecordStats());
    stats->skillRows.reserve(stats->skills.size() + 1);
    const auto hold = [&stats](int id) {
        // Keeps one row per id: a skill list of 5, 5, 7 gives rows for 5, 7 and the charge skill.
        const bool known = std::any_of(stats->skillRows.begin(), stats->skillRows.end(),
                                       [id](const RecordStats::Skill& held) { return held.id == id; });
        if (!known) {
            stats->skillRows.push_back({id, BattleManager::i().skillRow(id)});
        }
    };
    for (int id : stats->skills) {
        hold(id);
    }
    hold(BattleManager::CHARGE_SKILL);
    return stats;
}

void CharacterCore::holdRecordStats()
{
    // Dropped before the new read, since members such as skill() answer from held stats as long as
    // there are any.
    _heldStats.reset();
    _heldStats = _preparedStats ? _preparedStats : readTypedStats();
    // A cooldown for each skill at most: the turns set them without growing the list.
    _cooldowns.reserve(_heldStats->skills.size() + 1);
    statsChanged();
}

void CharacterCore::holdReadStats(RecordStats stats)
{
    holdReadStats(std::make_shared<const RecordStats>(std::move(stats)));
}

// Takes stats read elsewhere. They are const and shared, so several units can hold the same ones,
// and the values kept from the former stats are given up.
void CharacterCore::holdReadStats(std::shared_ptr<const RecordStats> stats)
{
    _heldStats = std::move(stats);
    statsChanged();
}

// From here on each stat read goes to the record again, and keptStat stores nothing until stats
// are held once more.
void CharacterCore::releaseRecordStats()
{
    _heldStats.reset();
    statsChanged();
}

std::optional<SkillRow> CharacterCore::skillRow(int skillId) const
{
    // The row is copied out, so the result does not depend on how long the pointer given to the
    // callback lives.
    return withSkillRow(
        skillId, [](const SkillRow* row) { return row ? std::optional<SkillRow>(*row) : std::nullopt; });
}

// What worn gear adds to one effect code: the tama sum plus the bonus from attributes shared with
// the team. A code beyond the tama table can still have a team bonus.
double CharacterCore::equipmentTerm(const RecordStats& stats, int effect) const
{
    const double tama =
        effect >= 0 && effect < RecordStats::TAMA_CODES ? stats.tama[static_cast<std::size_t>(effect)] : 0.0;
    return tama + getAttributeBonus(effect);
}

// Reading also lowers the stored HP to the present maximum, and it does not climb back by itself.
// With 100 of 100 HP, a stats-down of 1 makes the maximum 80; HP read then is 80, and remains 80
// when the effect ends.
int CharacterCore::hp()
{
    _hp = std::min(_hp, hpMax());
    return _hp;
}

// Reads one stat, computing it only when no valid value is kept. Each bit must belong to exactly
// one slot, since the bit alone tells whether the slot is filled. Without held stats nothing is
// kept and each call reads the record.
template <class T, class Compute>
T CharacterCore::keptStat(unsigned bit, T KeptStats::*slot, Compute compute) const
{
    // The read of nearly every call: the stat kept, and no battle effect in it to ask the scene.
    if (_heldStats && _attributeBonusBuilt && (_kept.known & bit) != 0 && !_kept.sceneBound) {
        return _kept.*slot;
    }
    return outOfLine([&] {
        if (_heldStats) {
            if (!_attributeBonusBuilt) {
                // Every stat reads the team bonus first: reading it here changes nothing but when.
                buildAttributeBonus();
            }
            // Tested only after the bonus is built, because a changed bonus calls statsChanged and
            // the bit seen earlier would no longer count. A value with battle terms in it is good
            // only for the scene it was computed in.
            if ((_kept.known & bit) != 0 &&
                (!_kept.sceneBound || _kept.inBattle == context().isBattleScene())) {
                return _kept.*slot;
            }
        }
        const bool inBattle = context().isBattleScene();
        const T value = withRecordStats([&](const RecordStats& r) {
            return compute(r, BattleTerms{_effects, inBattle});
        });
        if (_heldStats) {
            // The first value kept after a change decides for all the slots whether they depend on
            // the scene. That is why adding or ending an effect that the stats read must call
            // statsChanged.
            if (_kept.known == 0) {
                _kept.sceneBound =
                    std::any_of(_effects.begin(), _effects.end(), [](const BattleEffectEntry& e) {
                        return e.isActive() && readByStats(e.effect);
                    });
                _kept.inBattle = inBattle;
            } else if (_kept.sceneBound && _kept.inBattle != inBattle) {
                // The scene has changed since the other slots were filled, so all of them are
                // given up and only this stat is marked as known below.
                _kept.known = 0;
                _kept.inBattle = inBattle;
            }
            _kept.*slot = value;
            _kept.known |= bit;
        }
        return value;
    });
}

int CharacterCore::hpMax() const
{
    return keptStat(1u << 0, &KeptStats::hpMax,
                    [this](const RecordStats& r, const BattleTerms& B) { return hpMaxOf(r, B.inBattle); });
}

// Kept apart from hpMax so that restoreStatus can get both maxima from a single read of the
// record.
int CharacterCore::hpMaxOf(const RecordStats& r, bool inBattle) const
{
    const BattleTerms B{_effects, inBattle};
    // Gear's STATS_UP is left out here because it adds plain points after the factor, while the
    // battle effect counts in units. With 10 in the record and 3 from gear, the maximum is 10 * 20
    // + 3 = 203; a battle effect of 3 would give 13 * 20 = 260.
    const double units = r.hp + equipmentTerm(r, EffectData::HP_MAX_UP) + B(EffectData::HP_MAX_UP) +
                         B(EffectData::STATS_UP) - B(EffectData::STATS_DOWN);
    // Never 0 or below: a maximum is divided by wherever a ratio is shown, and a stats-down
    // effect must not kill by itself.
    return std::max(1, Formula::dropFraction(units * 20 + equipmentTerm(r, EffectData::STATS_UP)));
}

// As with hp(), the read itself lowers the stored value when the maximum has fallen.
int CharacterCore::cp()
{
    _cp = std::min(_cp, cpMax());
    return _cp;
}

int CharacterCore::cpMax() const
{
    return keptStat(1u << 1, &KeptStats::cpMax,
                    [this](const RecordStats& r, const BattleTerms& B) { return cpMaxOf(r, B.inBattle); });
}

int CharacterCore::cpMaxOf(const RecordStats& r, bool inBattle) const
{
    const BattleTerms B{_effects, inBattle};
    // Built like hpMaxOf with a factor of 5: 10 in the record and 3 from gear's STATS_UP give 10 *
    // 5 + 3 = 53.
    const double units = r.cp + equipmentTerm(r, EffectData::CP_MAX_UP) + B(EffectData::CP_MAX_UP) +
                         B(EffectData::STATS_UP) - B(EffectData::STATS_DOWN);
    // Never 0 or below, for the same reason as hpMax.
    return std::max(1, Formula::dropFraction(units * 5 + equipmentTerm(r, EffectData::STATS_UP)));
}

int CharacterCore::power() const
{
    return keptStat(1u << 2, &KeptStats::power, [this](const RecordStats& r, const BattleTerms& B) {
        // The first term is 64 bits wide, which makes the whole sum wide, so extreme amounts
        // cannot overflow before clampToInt.
        const std::int64_t p =
            std::int64_t{r.power} + Formula::dropFraction(equipmentTerm(r, EffectData::POWER_UP)) +
            Formula::dropFraction(equipmentTerm(r, EffectData::STATS_UP)) + B(EffectData::POWER_UP) -
            B(EffectData::POWER_DOWN) + B(EffectData::STATS_UP) - B(EffectData::STATS_DOWN);
        // The percentage applies to the finished sum, gear and battle terms included: a sum of 40
        // with 25 percent gives 50.
        return Formula::halfUp(static_cast<double>(clampToInt(p)) *
                               (1 + B(EffectData::POWER_UP_PERC) / 100.0));
    });
}

int CharacterCore::agility() const
{
    // The result may be negative, which nextTurn turns into a longer wait than TURN_TICKS.
    return keptStat(1u << 3, &KeptStats::agility, [this](const RecordStats& r, const BattleTerms& B) {
        const std::int64_t a =
            std::int64_t{r.agility} + Formula::dropFraction(equipmentTerm(r, EffectData::AGILITY_UP)) +
            Formula::dropFraction(equipmentTerm(r, EffectData::STATS_UP)) + B(EffectData::AGILITY_UP) +
            B(EffectData::STATS_UP) - B(EffectData::STATS_DOWN);
        return clampToInt(a);
    });
}

int CharacterCore::armor() const
{
    return keptStat(1u << 4, &KeptStats::armor, [this](const RecordStats& r, const BattleTerms& B) {
        const std::int64_t a =
            std::int64_t{r.baseArmor} + Formula::dropFraction(equipmentTerm(r, EffectData::ARMOR_UP)) +
            Formula::dropFraction(equipmentTerm(r, EffectData::STATS_UP)) + B(EffectData::ARMOR_UP) -
            B(EffectData::ARMOR_DOWN) + B(EffectData::STATS_UP) - B(EffectData::STATS_DOWN);
        // Armor stops at 0 however strong the reductions are; power and agility have no such
        // floor.
        return std::max(0, clampToInt(a));
    });
}

double CharacterCore::critical() const
{
    // Stays a fraction, unlike the other stats: 2.5 from gear and 10 from effects give 12.5.
    return keptStat(1u << 5, &KeptStats::critical, [this](const RecordStats& r, const BattleTerms& B) {
        return equipmentTerm(r, EffectData::CRITICAL_UP) + B(EffectData::CRITICAL_UP);
    });
}

// Lists each attribute of the worn gear once, in the order first met. It reads the record even
// when stats are held, as readRecordStats calls it to fill them.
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

// Counts only the cells already moved. A slow is not part of it; aiMove applies that itself.
int CharacterCore::moveRange() const
{
    Logger::debug(_logSource, "moveRange :: _moved >> %s", _moved);
    return std::max(0, MOVE_CELLS - _moved);
}

bool CharacterCore::isMoveable() const
{
    Logger::debug(_logSource, "isMoveable :: _moved >> %s", _moved);
    return _moved < MOVE_CELLS;
}

// Builds the list on the first read after a reset, so a const stat read can change the mutable
// caches.
double CharacterCore::getAttributeBonus(int effectType) const
{
    if (!_attributeBonusBuilt) {
        buildAttributeBonus();
    }
    for (const auto& [effect, amount] : _attributeBonus) {
        if (effect == effectType) {
            return amount;
        }
    }
    return 0.0;
}

void CharacterCore::buildAttributeBonus() const
{
    // Set before the work, so that a stat read made while building would not start the build
    // again.
    _attributeBonusBuilt = true;
    if (_heldStats && !_heldStats->teamBonus) {
        keepNoBonus();
        return;
    }
    // Built beside the last list: the stats kept from it stay while the team gives the same.
    std::vector<std::pair<int, int>>& bonus = _attributeBonusBuilding;
    bonus.clear();
    collectAttributeBonus(bonus);
    // Compared in order, so the same bonuses in another order count as a change; that costs a new
    // computation but no wrong value.
    if (bonus != _attributeBonus) {
        // The swap leaves the old list as the buffer for the next build, which saves an
        // allocation.
        _attributeBonus.swap(bonus);
        statsChanged();
    }
}

// Fills bonus with one total per effect code: a piece's amount counts once for each pair of an
// attribute it lists and a team list that contains it. The team is the living mates in battle and
// the guardians elsewhere.
void CharacterCore::collectAttributeBonus(std::vector<std::pair<int, int>>& bonus) const
{
    const IUnitContext& game = context();
    withRecordStats([&](const RecordStats& own) {
        const bool inBattle = game.isBattleScene();
        const bool anyBonus =
            std::any_of(own.gearBonuses.begin(), own.gearBonuses.end(),
                        [](const RecordStats::GearBonus& gear) { return !gear.attributes.empty(); });
        // Without an attribute to match, no team list changes anything; in battle the lists are
        // not even gathered. Elsewhere they are, as reading the guardians builds their list.
        if (inBattle && !anyBonus) {
            return;
        }
        // The mates' lists are read in place where their stats are held; the others are read
        // into lists of this call.
        std::vector<const std::vector<int>*>& teamLists = _teamLists;
        teamLists.clear();
        std::vector<std::vector<int>> read;
        if (inBattle) {
            std::vector<CharacterCore*>& team = _team;
            game.collectTeam(side, team);
            for (CharacterCore* mate : team) {
                // The unit's own gear never matches itself, and a dead mate gives nothing, so a
                // death can change the bonus at the next build.
                if (mate == nullptr || mate == this || mate->isDead) {
                    continue;
                }
                if (mate->_heldStats) {
                    teamLists.push_back(&mate->_heldStats->attributes);
                } else {
                    read.push_back(mate->attribute());
                    // A null keeps the place in the order; the address of the list just read could
                    // still change as more are added.
                    teamLists.push_back(nullptr);
                }
            }
        } else {
            for (const json& item : guardian()) {
                const json* guardianRecord = game.getAssetData(intOf(field(item, "id")));
                if (guardianRecord != nullptr) {
                    read.push_back(numberList(field(*guardianRecord, "attribute")));
                    teamLists.push_back(nullptr);
                }
            }
        }
        // Filled once read has stopped growing, so the pointers stay valid.
        std::size_t nextRead = 0;
        for (const std::vector<int>*& list : teamLists) {
            if (list == nullptr) {
                // Nulls were added in step with read, so the n-th null belongs to the n-th list
                // there.
                list = &read[nextRead++];
            }
        }
        // A piece with amount 5 and one attribute that two mates share adds 10; if it lists two
        // attributes and one mate has both, that is 10 as well.
        for (const RecordStats::GearBonus& gear : own.gearBonuses) {
            for (int a : gear.attributes) {
                for (const std::vector<int>* list : teamLists) {
                    if (!holds(*list, a)) {
                        continue;
                    }
                    auto entry = std::find_if(bonus.begin(), bonus.end(), [&gear](const auto& held) {
                        return held.first == gear.effect;
                    });
                    if (entry == bonus.end()) {
                        bonus.emplace_back(gear.effect, 0);
                        // Adding an element may move the whole vector, so the old iterator cannot
                        // be used any more.
                        entry = std::prev(bonus.end());
                    }
                    entry->second += gear.amount;
                }
            }
        }
    });
}

void CharacterCore::resetAttributeBonus()
{
    if (_heldStats && !_heldStats->teamBonus) {
        // The battle drops every unit's bonus at every turn: most have nothing to build again.
        keepNoBonus();
        _attributeBonusBuilt = true;
        return;
    }
    // Read again at the next stat read; the stats kept go only if the list then differs.
    _attributeBonusBuilt = false;
}

void CharacterCore::keepNoBonus() const
{
    // No worn piece lists an attribute: the bonus is empty whoever the team is, in any scene.
    if (!_attributeBonus.empty()) {
        // Only a list that had something in it calls statsChanged; otherwise the kept stats would
        // be thrown away at each reset for nothing.
        _attributeBonus.clear();
        statsChanged();
    }
}

// A negative value is damage, a positive one healing: 30 HP with -50 ends at 0. The sum is wide,
// so a huge value cannot wrap round, and hpMax is at least 1, which keeps the clamp bounds in
// order. Reaching 0 does not set isDead here.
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
    // Cleared before the maxima are read, so that no old effect raises or lowers the HP and CP the
    // unit starts with.
    _cooldowns.clear();
    _effects.clear();
    statsChanged();
    if (_heldStats) {
        _hp = hpMax();
        _cp = cpMax();
    } else {
        // Both maxima from one read of the record: each read of a stat apart walks it whole.
        const bool inBattle = context().isBattleScene();
        withRecordStats([&](const RecordStats& read) {
            _hp = hpMaxOf(read, inBattle);
            _cp = cpMaxOf(read, inBattle);
        });
    }
    isDead = false;
}

// Runs a full turn start, so an effect set before this call has already aged by one when battle
// begins.
void CharacterCore::initForBattle()
{
    nextTurn();
    _moved = 0;
}

void CharacterCore::updateBattleTick(int value)
{
    _battleTick = clampToInt(std::int64_t{_battleTick} + value);
}

// Starts the unit's turn. The new tick is taken from agility before the effects age, so an agility
// effect that ends at this very turn start still shortens the coming wait.
void CharacterCore::nextTurn()
{
    _moved = 0;
    selectedSkill = 0;
    _attacked = false;
    // Agility of TURN_TICKS or more would give a tick of 0 or less, and a unit that never
    // waits would take every turn: the tick is at least 1.
    _battleTick = clampToInt(std::max<std::int64_t>(1, std::int64_t{TURN_TICKS} - agility()));

    for (auto& cooldown : _cooldowns) {
        --cooldown.second;
    }
    // A cooldown of 2 is 1 after the next turn start and still blocks the skill; at the one after
    // that it reaches 0 and goes.
    std::erase_if(_cooldowns, [](const auto& cooldown) { return cooldown.second <= 0; });
    // An entry ages out when one more turn start would pass its duration; dropping those first
    // means the count of every entry kept is below its duration and can grow without overflow.
    std::erase_if(_effects, [this](const BattleEffectEntry& entry) {
        // With duration 2 the count goes 0, 1, 2 and the entry is dropped at the third turn start.
        // With duration 0 it lasts until the next one.
        const bool ends = entry.turnPassed >= entry.duration;
        // Entries ended by removeBattleEffect are inactive by now and changed the stats back then,
        // so they go without another statsChanged.
        if (ends && entry.isActive() && readByStats(entry.effect)) {
            statsChanged();
        }
        return ends;
    });
    // The entries kept were active before and stay active after: no stat changes with them.
    for (auto& entry : _effects) {
        ++entry.turnPassed;
    }
}

// Nothing to do in this version; aiPass calls it last, when the turn is already marked as used.
void CharacterCore::actionComplete() {}

void CharacterCore::setSkillCooldown(int skillId)
{
    withSkillRow(skillId, [&](const SkillRow* row) {
        if (row == nullptr) {
            Logger::error(_logSource, "setSkillCooldown :: skill not found >> %s", skillId);
            return;
        }
        const auto held = std::find_if(_cooldowns.begin(), _cooldowns.end(),
                                       [skillId](const auto& cooldown) { return cooldown.first == skillId; });
        // An existing entry is restarted, not doubled, so each skill has at most one and the space
        // reserved in holdRecordStats is enough.
        if (held != _cooldowns.end()) {
            held->second = row->cooldown;
        } else {
            _cooldowns.emplace_back(skillId, row->cooldown);
        }
    });
}

// The cooldown is tested first, being the cheaper question. A skill whose cost equals the CP left
// is usable; an unknown one is logged and refused.
bool CharacterCore::isSkillUsable(int skillId)
{
    if (getSkillCooldown(skillId) > 0) {
        return false;
    }
    return withSkillRow(skillId, [&](const SkillRow* row) {
        if (row == nullptr) {
            Logger::error(_logSource, "isSkillUsable :: skill not found >> %s", skillId);
            return false;
        }
        return costOf(*row) <= cp();
    });
}

// An unknown skill costs 0, which does not make it usable: isSkillUsable refuses it.
int CharacterCore::skillCost(int skillId) const
{
    return withSkillRow(skillId, [&](const SkillRow* row) { return row ? costOf(*row) : 0; });
}

int CharacterCore::costOf(const SkillRow& row) const
{
    if (row.type == EffectData::TYPE_KIDO && calcBattleEffect(EffectData::UNLIMITED_KIDO) > 0) {
        return 0;
    }
    // The reduction is looked up by the skill's type and cannot turn the cost into a gain: 10 CP
    // with a reduction of 15 costs 0.
    const std::int64_t cost =
        std::int64_t{row.cp} -
        calcBattleEffect(EffectData::familyEffect(EffectData::CP_REDUCTION_T, row.type));
    return clampToInt(std::max<std::int64_t>(0, cost));
}

int CharacterCore::getSkillCooldown(int skillId) const
{
    for (const auto& [id, turns] : _cooldowns) {
        if (id == skillId) {
            return turns;
        }
    }
    return 0;
}

// Entries of the same code are not merged: each keeps its own duration, and their amounts add up
// while both are active.
void CharacterCore::setBattleEffect(int effect, int duration, int amount)
{
    // One below the int maximum, so that ageing and ending an entry never overflow its count.
    _effects.push_back({effect, std::min(duration, std::numeric_limits<int>::max() - 1), amount, 0});
    if (readByStats(effect)) {
        statsChanged();
    }
}

// Returns copies, so changing them leaves the unit as it is. Unlike calcBattleEffect, it does not
// ask for the scene.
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

// Asks for presence, not strength: an entry with amount 0 counts here, though calcBattleEffect
// gives 0 for it.
bool CharacterCore::hasBattleEffect(int effect) const
{
    return std::any_of(_effects.begin(), _effects.end(),
                       [effect](const BattleEffectEntry& e) { return e.effect == effect && e.isActive(); });
}

int CharacterCore::calcBattleEffect(int effect) const
{
    // The scene is asked only when some entry would count in it.
    const int sum = BattleTerms{_effects, true}(effect);
    return sum != 0 && context().isBattleScene() ? sum : 0;
}

// Takes the smallest amount, not the sum: entries of 3 and 1 give 1. No active entry gives an
// empty result, which keeps that case apart from an amount of 0.
std::optional<int> CharacterCore::leastBattleEffect(int effect) const
{
    std::optional<int> least;
    for (const auto& entry : _effects) {
        if (entry.effect == effect && entry.isActive()) {
            least = least ? std::min(*least, entry.amount) : entry.amount;
        }
    }
    return least;
}

// Ends only the first active entry of the code; a second one stays in force.
void CharacterCore::removeBattleEffect(int effect)
{
    for (auto& entry : _effects) {
        if (entry.effect == effect && entry.isActive()) {
            // Pushed past its duration, the entry is inactive at once but stays in the list until
            // nextTurn drops it. The cap in setBattleEffect leaves room for the + 1.
            entry.turnPassed = entry.duration + 1;
            if (readByStats(effect)) {
                statsChanged();
            }
            return;
        }
    }
}

// Replaces whatever the list held. The order of the record is kept, and ai() takes the first
// entry, so the order ranks the skills.
void CharacterCore::getUsableSkills(std::vector<int>& usable)
{
    withRecordStats(
        [&](const RecordStats& stats) { usable.assign(stats.skills.begin(), stats.skills.end()); });
    keepUsable(usable);
}

std::vector<int> CharacterCore::usableSkills()
{
    std::vector<int> usable;
    getUsableSkills(usable);
    return usable;
}

void CharacterCore::keepUsable(std::vector<int>& skills)
{
    std::size_t kept = 0;
    for (const int id : skills) {
        if (isSkillUsable(id)) {
            // Filters in place without a second list: kept never runs ahead of the element being
            // read. With 4, 9, 6 and 9 on cooldown, 4 and 6 remain.
            skills[kept++] = id;
        }
    }
    skills.resize(kept);
}

// Plays the unit's turn: the first usable skill on a random target, a move when that skill reaches
// nobody, and a charge or a move when no skill is usable.
void CharacterCore::ai()
{
    Logger::info(_logSource, "ai");
    std::vector<int>& usable = _usableSkills;
    getUsableSkills(usable);
    if (usable.empty()) {
        // Dividing by 2.0 keeps the half: at 2 of 5 CP the unit charges, since 2 is below 2.5,
        // while whole numbers would compare 2 with 2 and move.
        if (cp() < cpMax() / 2.0) {
            aiCharge();
        } else {
            aiMove();
        }
        return;
    }
    // Has to be set before showTargets, which is not told the skill as an argument.
    selectedSkill = usable.front();
    BattleManager& battle = BattleManager::i();
    const auto& targets = battle.showTargets();
    if (targets.empty()) {
        aiMove();
        return;
    }
    // The list is not empty here, so the last index is at least 0.
    const auto* target = targets[static_cast<std::size_t>(
        utils::NumberUtil::randomInteger(0, static_cast<int>(targets.size()) - 1))];
    battle.clickGrid(target->gridX, target->gridY);
}

void CharacterCore::aiCharge()
{
    Logger::info(_logSource, "aiCharge");
    selectedSkill = BattleManager::CHARGE_SKILL;
    // A charge that cannot be paid would be refused and leave the turn waiting.
    if (!isSkillUsable(BattleManager::CHARGE_SKILL)) {
        aiPass();
        return;
    }
    // The charge is aimed at the unit's own cell.
    BattleManager::i().clickGrid(gridX, gridY);
}

void CharacterCore::aiMove()
{
    Logger::info(_logSource, "aiMove :: %s", _moved);
    selectedSkill = 0;
    // A rooted unit, or one that has used up its cells, passes, so that the turn still ends.
    if (hasBattleEffect(EffectData::ROOT) || !isMoveable()) {
        aiPass();
        return;
    }
    int range = MOVE_CELLS - _moved;
    if (const std::optional<int> slow = leastBattleEffect(EffectData::SLOW)) {
        // A slow replaces the range instead of being subtracted: the smallest active amount
        // becomes the range, and an amount of 0 or less still allows one cell.
        range = std::max(1, *slow);
    }
    requestWalkableGrid(range);
}

void CharacterCore::requestWalkableGrid(int range)
{
    battle::BattleField& field = BattleManager::field();
    // Registered before the range is requested, so a COMPLETE sent during that call is not missed.
    // The listener keeps a plain this, so the unit must still exist when the event comes.
    field.addOnceListener(plat::Event::COMPLETE, [this](plat::Event&) { gotWalkableGrid(); });
    field.showGridRange({gridX, gridY}, range);
}

void CharacterCore::gotWalkableGrid()
{
    BattleManager& battle = BattleManager::i();
    const std::vector<plat::Tile>& cells = BattleManager::field().results;
    const CharacterCore* opponent = battle.getNearestOpponent(*this);
    // With nowhere to go or nobody to go towards, passing keeps the turn from hanging.
    if (cells.empty() || opponent == nullptr) {
        aiPass();
        return;
    }
    const plat::Tile goal{opponent->gridX, opponent->gridY};
    plat::Tile best = cells.front();
    int bestDistance = battle::BattleField::getDistance(best, goal);
    for (const plat::Tile cell : cells) {
        const int distance = battle::BattleField::getDistance(cell, goal);
        // Strictly less, so the first of equally near cells wins: distances 3, 2, 2 choose the
        // second cell.
        if (distance < bestDistance) {
            best = cell;
            bestDistance = distance;
        }
    }
    // The whole move is spent, however short the way, and before the click, so that whatever the
    // click sets off already finds the unit unable to move again.
    _moved = MOVE_CELLS;
    battle.clickGrid(best.x, best.y);
}

// Gives up the rest of the turn: move and attack are marked as used first, so actionComplete sees
// a unit with nothing left to do.
void CharacterCore::aiPass()
{
    Logger::info(_logSource, "pass");
    _moved = MOVE_CELLS;
    _attacked = true;
    actionComplete();
}

void CharacterCore::dispose()
{
    // Held stats stay: a used-up trap is still read while its last animation plays.
    _attributeBonus.clear();
    // A later stat read then builds the bonus afresh instead of taking the emptied list as the
    // answer.
    _attributeBonusBuilt = false;
    _cooldowns.clear();
    _effects.clear();
    statsChanged();
}

} // namespace vk::controller::character
