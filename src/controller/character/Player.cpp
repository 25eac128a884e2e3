// Player characters: level bases, equipment sets, equipped guardians and the arena standing.
#include "controller/character/Player.h"

#include "controller/ICharacterNet.h"
#include "controller/character/RecordReader.h"
#include "data/AssetData.h"
#include "utils/Logger.h"
#include "view/ICharacterView.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <span>
#include <string_view>

namespace vk::controller::character {

using nlohmann::json;
using utils::Logger;

namespace {

constexpr auto intOf = &RecordReader::intOf;
constexpr auto textOf = &RecordReader::textOf;
constexpr auto field = &RecordReader::field;

// The three slots an equipment set stores. The back slot is not among them, so wearing another set
// leaves it as it is.
const char* const SET_GEAR[] = {"weapon", "clothing", "head"};

class NoNet final : public ICharacterNet
{
public:
    void equipSet(int) override {}
    void updateEquipSet(int, const json&) override {}
    void syncStamina() override {}
    void refreshTask() override {}
    void useItem(const json&, const json&) override {}
    void embed(const json&, const json&, int) override {}
    void trainSkill(int, const json&) override {}
    void craftGear(const json&, int, const json&, std::function<void()>) override {}
};

// Returned by reference so that setNet can replace the shared pointer itself. The first call from
// anywhere creates the silent client, so net() has something to dereference before any setNet.
std::shared_ptr<ICharacterNet>& installedNet()
{
    static std::shared_ptr<ICharacterNet> net = std::make_shared<NoNet>();
    return net;
}

// The base of a level: start + floor((level - 1) / 2), one more every second level.
int levelBase(int start, int level)
{
    // Widened before the subtraction, because the lowest 32-bit level minus one would overflow an
    // int.
    const std::int64_t steps = std::int64_t{level} - 1;
    // Integer division rounds toward zero, so negative steps are rounded down by hand. With start
    // 10, level 4 gives 3 steps, half 1, base 11; level 0 gives -1 step, half -1, base 9.
    const std::int64_t half = steps >= 0 ? steps / 2 : -((-steps + 1) / 2);
    return static_cast<int>(std::clamp<std::int64_t>(start + half, INT32_MIN, INT32_MAX));
}

bool isValidSet(int setId)
{
    return setId >= 0 && setId < Player::EQUIP_SET_COUNT;
}

} // namespace

std::shared_ptr<Player> Player::create(std::shared_ptr<json> record)
{
    // The id is read in its own statement because the next one moves the record away.
    const int id = record ? intOf(field(*record, "id")) : 0;
    return std::make_shared<Player>(id, std::move(record));
}

Player::Player(int id, std::shared_ptr<json> record) : CharacterDisplay(id, std::move(record))
{
    // Later writes use the record's key operator, which throws on a list, a number or a text. The
    // value is replaced in place, so other holders of the same record see the empty object too.
    if (!_record->is_object()) {
        Logger::error(toString(), "Player :: record is not an object >> %s", *_record);
        *_record = json::object();
    }
}

Player::~Player() = default;

std::shared_ptr<ICharacterNet> Player::setNet(std::shared_ptr<ICharacterNet> net)
{
    auto previous = installedNet();
    // A null argument installs a fresh silent client, which keeps net() free of null checks.
    installedNet() = net ? std::move(net) : std::make_shared<NoNet>();
    return previous;
}

ICharacterNet& Player::net()
{
    return *installedNet();
}

void Player::writeLevelBase(const char* key, int start) const
{
    (*_record)[key] = levelBase(start, level());
}

RecordStats Player::readRecordStats() const
{
    // The method is const but writes through the shared record, so whatever the server sent for
    // these four fields is overwritten. At level 10 they become 14, 24, 5 and 5.
    writeLevelBase("hp", 10);
    writeLevelBase("cp", 20);
    writeLevelBase("power", 1);
    writeLevelBase("agility", 1);
    return CharacterDisplay::readRecordStats();
}

std::shared_ptr<const RecordStats> Player::keptRecordStats() const
{
    const std::optional<std::uint64_t> version = context().assetRecordsVersion();
    // The test for kept stats must come first: statFieldsAsKept indexes _keptFields, which stays
    // empty until a first read has been kept. The field walk comes last as the costliest check.
    if (_keptStats && version && *version == _keptVersion && statFieldsAsKept()) {
        return _keptStats;
    }
    return nullptr;
}

std::shared_ptr<const RecordStats> Player::readTypedStats() const
{
    if (std::shared_ptr<const RecordStats> kept = keptRecordStats()) {
        return kept;
    }
    // Taken before the read: should the asset records change during it, the older version is kept
    // and the next hold reads again.
    const std::optional<std::uint64_t> version = context().assetRecordsVersion();
    std::shared_ptr<const RecordStats> read = CharacterDisplay::readTypedStats();
    if (!version) {
        // Records that may change unseen are read at every hold.
        _keptStats.reset();
        return read;
    }
    _keptStats = read;
    _keptVersion = *version;
    // Taken after the read, which writes the level bases: an unchanged level finds them again.
    const std::span<const std::string_view> names = recordStatFields();
    // Every slot starts as null and the walk fills in the fields that exist, so an absent field
    // stays null, which is what statFieldsAsKept compares against.
    _keptFields.assign(names.size(), json());
    RecordReader::forFields(*_record, names,
                            [this](std::size_t index, const json& value) { _keptFields[index] = value; });
    return read;
}

// Compares the record with the kept fields in one walk. It relies on forFields reporting indexes
// in rising order: if the record holds names 0 and 2, the visit for 2 first checks that slot 1 was
// null when kept, then compares slot 2.
bool Player::statFieldsAsKept() const
{
    const std::span<const std::string_view> names = recordStatFields();
    std::size_t index = 0;
    bool same = true;
    RecordReader::forFields(*_record, names, [&](std::size_t found, const json& value) {
        // A field missing now but held then shows as a skipped index.
        for (; index < found; ++index) {
            same = same && _keptFields[index].is_null();
        }
        same = same && _keptFields[index] == value;
        ++index;
    });
    // Names after the last one found get no visit, so they are checked here. For a record with
    // none of the fields, this loop does the whole comparison.
    for (; index < names.size(); ++index) {
        same = same && _keptFields[index].is_null();
    }
    return same;
}

int Player::curEquipSet() const
{
    const json& stored = field(*_record, "curEquipSet");
    const int setId = intOf(stored);
    if (!isValidSet(setId)) {
        Logger::error(toString(), "curEquipSet :: index out of range >> %s", stored);
    }
    // Repairs the record even though this is a getter. A text "2" is stored as the number 2, a
    // missing value as 0, and an index of 7 as 0, so the error above is logged once and not at
    // each read.
    if (!isValidSet(setId) || !stored.is_number_integer()) {
        (*_record)["curEquipSet"] = isValidSet(setId) ? setId : 0;
    }
    return isValidSet(setId) ? setId : 0;
}

void Player::setCurEquipSet(int setId)
{
    if (!isValidSet(setId)) {
        Logger::error(toString(), "curEquipSet :: index out of range >> %s", setId);
        return;
    }
    record()["curEquipSet"] = setId;
}

// Each missing or malformed set becomes a snapshot of what is worn at this moment, so the call
// must come before a change of gear if the old gear is to be the one captured.
json& Player::equipSets()
{
    json& sets = record()["equipSets"];
    if (!sets.is_array()) {
        if (!sets.is_null()) {
            Logger::error(toString(), "equipSets :: not a list >> %s", sets);
        }
        sets = json::array();
    }
    for (int index = 0; index < EQUIP_SET_COUNT; ++index) {
        if (static_cast<int>(sets.size()) > index && sets[index].is_object()) {
            continue;
        }
        json set = json::object();
        for (const char* slot : SET_GEAR) {
            // An empty slot gives the key "0-". Unless the inventory holds an item with that key,
            // wearing the set later leaves the slot unchanged.
            set[slot] = RecordReader::idKey(field(record(), slot));
        }
        const json& skills = field(record(), "skill");
        set["skill"] = skills.is_array() ? skills : json::array();
        json keys = json::array();
        for (const json& item : guardian()) {
            keys.push_back(RecordReader::idKey(item));
        }
        set["guardian"] = std::move(keys);
        // A malformed entry is replaced at its own index. Appending is right otherwise, because
        // the earlier passes have already filled all lower indexes.
        if (static_cast<int>(sets.size()) > index) {
            sets[index] = std::move(set);
        } else {
            sets.push_back(std::move(set));
        }
    }
    return sets;
}

std::vector<json> Player::guardian() const
{
    if (!_guardians) {
        // Created before the lookup, so an empty result is kept as well and not searched for
        // again.
        _guardians = std::make_unique<std::vector<json>>();
        const json& entries = field(*_record, "guardian");
        const json& owned = inv();
        if (entries.is_array() && owned.is_array()) {
            for (const json& entry : entries) {
                const std::string u = textOf(field(entry, "u"));
                const auto it = std::find_if(owned.begin(), owned.end(), [&u](const json& item) {
                    // Entries are matched by u within the guardian type; the entry's own id is not
                    // compared.
                    return data::AssetData::typeOf(intOf(field(item, "id"))) ==
                               data::AssetData::GUARDIAN_ID &&
                           textOf(field(item, "u")) == u;
                });
                // An entry without an owned item is dropped, so the list can be shorter than the
                // record's and its positions can differ.
                if (it != owned.end()) {
                    _guardians->push_back(*it);
                }
            }
        }
    }
    return *_guardians;
}

std::vector<json>& Player::guardianList()
{
    // Called for its side effect of building the list. The returned reference dangles once
    // dropGuardianCache runs, which useEquipSet does.
    guardian();
    return *_guardians;
}

void Player::dropGuardianCache()
{
    _guardians.reset();
}

// The pointer leads into the inventory itself, so it must not be kept across a change of that
// list.
const json* Player::ownedByKey(const std::string& key) const
{
    const json& owned = inv();
    if (!owned.is_array()) {
        return nullptr;
    }
    for (const json& item : owned) {
        if (RecordReader::idKey(item) == key) {
            return &item;
        }
    }
    return nullptr;
}

void Player::useEquipSet(int setId, bool updateServer)
{
    if (!isValidSet(setId)) {
        Logger::error(toString(), "useEquipSet :: index out of range >> %s", setId);
        return;
    }
    setCurEquipSet(setId);
    // Read before any gear is written, since equipSets fills missing sets from the worn gear. The
    // copy keeps the chosen set independent of the record writes below.
    const json set = equipSets()[setId];

    for (const char* slot : SET_GEAR) {
        // A piece no longer owned is skipped, and the slot keeps what it held.
        if (const json* item = ownedByKey(textOf(field(set, slot)))) {
            record()[slot] = *item;
        }
    }

    json guardians = json::array();
    const json& keys = field(set, "guardian");
    if (keys.is_array()) {
        for (const json& key : keys) {
            const std::string text = textOf(key);
            // Only the first dash separates, so a u containing dashes stays whole: "4012-7-a"
            // gives id 4012 and u "7-a". A key without a dash is all id, with an empty u.
            const std::size_t dash = text.find('-');
            guardians.push_back({{"id", intOf(json(text.substr(0, dash)))},
                                 {"u", dash == std::string::npos ? std::string() : text.substr(dash + 1)}});
        }
    }
    record()["guardian"] = std::move(guardians);
    // Must follow the write above. The equipSets call may just have built the list from the
    // previous guardians, and guardian() would go on returning them.
    dropGuardianCache();

    const json& skills = field(set, "skill");
    record()["skill"] = skills.is_array() ? skills : json::array();

    if (view::ICharacterView* characterView = view()) {
        characterView->destroyActiveAction();
    }
    // The worn gear and skills changed: a fighting unit reads them again.
    if (recordStatsHeld()) {
        holdRecordStats();
    }
    resetAttributeBonus();

    if (updateServer) {
        net().equipSet(setId);
    }
}

json Player::getInvByType(const std::vector<int>& types) const
{
    const json& owned = inv();
    if (!owned.is_array()) {
        // Becomes a json null, which callers can tell from the empty array of an inventory without
        // matches.
        return nullptr;
    }
    json items = json::array();
    for (const json& item : owned) {
        const int type = data::AssetData::typeOf(intOf(field(item, "id")));
        if (std::find(types.begin(), types.end(), type) != types.end()) {
            items.push_back(item);
        }
    }
    return items;
}

void Player::setArenaRecord(const json& arenaRecord)
{
    // Anything but an object becomes an empty record, so hasArenaRecord turns true and the
    // counters read 0. The value is copied: later setters do not reach the caller's json.
    _arenaRecord = std::make_unique<json>(arenaRecord.is_object() ? arenaRecord : json::object());
}

int Player::arenaField(const char* key) const
{
    return _arenaRecord ? intOf(field(*_arenaRecord, key)) : 0;
}

void Player::setArenaField(const char* key, int value)
{
    // Writing one counter creates the record, after which hasArenaRecord is true and the other
    // fields read 0.
    if (!_arenaRecord) {
        _arenaRecord = std::make_unique<json>(json::object());
    }
    (*_arenaRecord)[key] = value;
}

int Player::badge() const
{
    return arenaField("badge");
}
void Player::setBadge(int value)
{
    setArenaField("badge", value);
}
int Player::attackWon() const
{
    return arenaField("attackWon");
}
void Player::setAttackWon(int value)
{
    setArenaField("attackWon", value);
}
int Player::attackLost() const
{
    return arenaField("attackLost");
}
void Player::setAttackLost(int value)
{
    setArenaField("attackLost", value);
}
int Player::helper() const
{
    return arenaField("helper");
}
void Player::setHelper(int value)
{
    setArenaField("helper", value);
}
// This and the getters below have no setter; their values come from setArenaRecord alone.
int Player::defendWon() const
{
    return arenaField("defendWon");
}
int Player::defendLost() const
{
    return arenaField("defendLost");
}
int Player::totalRecruit() const
{
    return arenaField("totalRecruit");
}
int Player::arenaRank() const
{
    return arenaField("rank");
}
int Player::arenaLeague() const
{
    return arenaField("league");
}

} // namespace vk::controller::character
