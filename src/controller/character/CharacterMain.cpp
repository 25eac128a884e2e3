// The signed-in character's local state changes and the server calls they make.
#include "controller/character/CharacterMain.h"

#include "controller/ICharacterNet.h"
#include "controller/character/IMainCharContext.h"
#include "controller/character/RecordReader.h"
#include "data/AssetData.h"
#include "data/Formula.h"
#include "utils/GF.h"
#include "utils/Logger.h"
#include "utils/TimeUtil.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>
#include <map>
#include <stdexcept>

namespace vk::controller::character {

using data::AssetData;
using nlohmann::json;
using utils::GF;
using utils::Logger;
using utils::TimeUtil;

namespace {

constexpr auto intOf = &RecordReader::intOf;
constexpr auto textOf = &RecordReader::textOf;
constexpr auto field = &RecordReader::field;

// Stands in while no context is installed, so callers need no null check. Balances read 0, which
// makes craftGear() and trainSkill() refuse anything with a price, texts come back as their keys,
// and useFriends() does nothing because the social side reads as off.
class NoMainContext final : public IMainCharContext
{
public:
    int gold() const override { return 0; }
    void setGold(int) override {}
    int jade() const override { return 0; }
    void setJade(int) override {}
    void dispatchStatusUpdate() override {}
    void setStaSyncTime(std::int64_t) override {}
    void startStaminaTimer() override {}
    std::string getLang(const std::string& key, const std::vector<std::string>&) const override
    {
        return key;
    }
    void message(const std::string&) override {}
    void info(const std::string&) override {}
    void stopGame(const std::optional<std::string>&) override {}
    bool isSocialEnabled() const override { return false; }
};

// A function-local static, built on first use, so the context exists even when a call comes during
// static initialization elsewhere.
std::shared_ptr<IMainCharContext>& installedMainContext()
{
    static std::shared_ptr<IMainCharContext> context = std::make_shared<NoMainContext>();
    return context;
}

// Callers add in 64 bits and narrow here, so a sum past the int range stops at the limit instead
// of wrapping.
int saturate(std::int64_t value)
{
    return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

// C++ division truncates towards zero; this rounds down. -1 / 1000 gives q = 0 with a remainder
// and unlike signs, so the result is -1. The divisor must not be 0.
std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Now in Unix seconds, rounded half up (the stamps of daily records).
std::int64_t nowSecondsRounded()
{
    // Adding half a second before flooring rounds to the nearest second: 1500 ms becomes 2000 /
    // 1000 = 2, and 1499 ms becomes 1.
    return floorDiv(TimeUtil::nowMs() + 500, 1000);
}

// A Unix-seconds stamp in ms, saturating instead of overflowing for absurd stamps.
std::int64_t secondsToMs(std::int64_t seconds)
{
    constexpr std::int64_t limit = INT64_MAX / 1000;
    // Clamped before the multiplication, because a signed overflow would be undefined behaviour.
    return std::clamp(seconds, -limit, limit) * 1000;
}

// The worn slot of a gear type, or nullptr for anything that is not gear.
const char* gearSlot(int assetId)
{
    switch (AssetData::typeOf(assetId)) {
    case AssetData::WEAPON_ID:
        return "weapon";
    case AssetData::CLOTHING_ID:
        return "clothing";
    case AssetData::HEAD_ID:
        return "head";
    case AssetData::BACK_ID:
        return "back";
    default:
        return nullptr;
    }
}

// Id and key together name one copy: two pieces with the same id are told apart by "u". An empty u
// is compared like any other value here, unlike in getInv().
bool sameCopy(const json& item, int id, const std::string& u)
{
    return intOf(field(item, "id")) == id && textOf(field(item, "u")) == u;
}

// Skill group, the trainer's rule: the id without its first four digits (guardians read it otherwise).
int trainerSkillGroup(int skillId)
{
    const std::string digits = std::to_string(skillId);
    // An id of four digits or fewer has nothing left after the cut and falls into group 0,
    // together with every other such id.
    return digits.size() > 4 ? intOf(json(digits.substr(4))) : 0;
}

std::vector<int> intList(const json& list)
{
    std::vector<int> values;
    if (list.is_array()) {
        for (const json& value : list) {
            values.push_back(intOf(value));
        }
    }
    return values;
}

bool contains(const json& list, int value)
{
    const std::vector<int> values = intList(list);
    return std::find(values.begin(), values.end(), value) != values.end();
}

// Removes every occurrence, keeps the order of the rest and leaves a value that is not a list
// untouched. The result is built aside and moved in, so nothing is erased while the list is being
// walked.
void eraseValue(json& list, int value)
{
    if (!list.is_array()) {
        return;
    }
    json kept = json::array();
    for (const json& entry : list) {
        if (intOf(entry) != value) {
            kept.push_back(entry);
        }
    }
    list = std::move(kept);
}

} // namespace

CharacterMain::CharacterMain(int id, std::shared_ptr<json> record) : Player(id, std::move(record)) {}

CharacterMain::~CharacterMain() = default;

// Passing null puts the empty context back, so mainContext() has an object to refer to after any
// call. The caller gets the previous one and can reinstall it later.
std::shared_ptr<IMainCharContext> CharacterMain::setMainContext(std::shared_ptr<IMainCharContext> context)
{
    auto previous = installedMainContext();
    installedMainContext() = context ? std::move(context) : std::make_shared<NoMainContext>();
    return previous;
}

IMainCharContext& CharacterMain::mainContext()
{
    return *installedMainContext();
}

// Gives a writable list inside the record, creating it when missing and replacing a value of
// another kind with an empty list. Reading through this therefore changes the record; the const
// getters do not.
json& CharacterMain::list(const char* key)
{
    json& value = record()[key];
    if (!value.is_array()) {
        value = json::array();
    }
    return value;
}

// A reference into the record itself: edits through it take effect at once, but the server hears
// of them only when checkAndUpdateEquipSet() runs.
json& CharacterMain::activeSet()
{
    const int index = curEquipSet();
    return equipSets()[index];
}

// Record getters.

int CharacterMain::cur_stamina() const
{
    return intOf(field(record(), "cur_stamina"));
}

int CharacterMain::next_stamina() const
{
    return intOf(field(record(), "next_stamina"));
}

int CharacterMain::max_stamina() const
{
    return intOf(field(record(), "max_stamina"));
}

std::vector<int> CharacterMain::inv_skill() const
{
    return intList(field(record(), "inv_skill"));
}

const json& CharacterMain::frdRecord() const
{
    return field(record(), "frd");
}

int CharacterMain::pal() const
{
    return intOf(field(record(), "pal"));
}

void CharacterMain::setPal(int value)
{
    record()["pal"] = value;
}

const json& CharacterMain::quest() const
{
    return field(record(), "quest");
}

// Read from the "completed" key, the list completedQuest() appends to; quest() reads a separate
// field.
const json& CharacterMain::quests() const
{
    return field(record(), "completed");
}

const json& CharacterMain::request() const
{
    return field(record(), "request");
}

const json& CharacterMain::tasks() const
{
    return field(record(), "tasks");
}

const json& CharacterMain::lv_up_request() const
{
    return field(record(), "lv_up_request");
}

const json& CharacterMain::invite() const
{
    return field(record(), "invite");
}

int CharacterMain::gift() const
{
    return intOf(field(record(), "gift"));
}

void CharacterMain::setGift(int)
{
    record()["gift"] = saturate(std::int64_t{gift()} + 1);
}

int CharacterMain::referral() const
{
    return intOf(field(record(), "referral"));
}

void CharacterMain::setReferral(int value)
{
    record()["referral"] = value;
}

// Stamina, tries and experience.

int CharacterMain::changeStamina(int value)
{
    // The sum is capped at the maximum first and at 0 last, so a negative maximum still gives 0.
    // With 8 of 10, +5 gives 10 and -20 gives 0. Stamina already above the maximum drops to it
    // even on a gain.
    const std::int64_t wanted = std::int64_t{cur_stamina()} + value;
    const int stamina =
        static_cast<int>(std::max<std::int64_t>(0, std::min<std::int64_t>(wanted, max_stamina())));
    record()["cur_stamina"] = stamina;
    net().syncStamina();
    return stamina;
}

// Takes the three values as given, without the clamp of changeStamina() and without calling the
// server. The sync time is the current second, rounded down.
void CharacterMain::setStaminaData(int cur, int next, int max)
{
    record()["cur_stamina"] = cur;
    record()["next_stamina"] = next;
    record()["max_stamina"] = max;
    IMainCharContext& game = mainContext();
    game.setStaSyncTime(floorDiv(TimeUtil::nowMs(), 1000));
    game.startStaminaTimer();
    game.dispatchStatusUpdate();
}

// Empties the daily list when its stamp lies on an earlier day and stamps it anew; true means it
// did. A missing or non-positive date is left alone, so such a list never rolls over here. Const
// only towards the unit: the attempt passed in is changed, and callers pass the one inside the
// record.
bool CharacterMain::rollAttemptsOver(json& attempt) const
{
    const std::int64_t date = RecordReader::int64Of(field(attempt, "date"));
    if (date > 0 && GF::dayDiff(secondsToMs(date), TimeUtil::nowMs()) > 0) {
        attempt["quest"] = json::array();
        attempt["date"] = nowSecondsRounded();
        return true;
    }
    return false;
}

int CharacterMain::getQuestAttempt(int questId)
{
    json& stored = record();
    const auto it = stored.find("attempt");
    if (it == stored.end() || !it->is_object()) {
        return 0;
    }
    // A read on a new day resets the stored list, so the answer is 0 and the record is already
    // prepared for the day.
    if (rollAttemptsOver(*it)) {
        return 0;
    }
    const std::vector<int> done = intList(field(*it, "quest"));
    // The list holds one entry for each completion, so a quest finished three times today appears
    // three times and counts 3.
    return static_cast<int>(std::count(done.begin(), done.end(), questId));
}

void CharacterMain::completedQuest(int questId)
{
    // Duplicates are kept: a quest completed again is appended again.
    list("completed").push_back(questId);
    json& attempt = record()["attempt"];
    if (!attempt.is_object()) {
        attempt = {{"quest", json::array()}, {"date", nowSecondsRounded()}};
    }
    // A quest finished just after midnight counts for the new day, not for a stale list that the
    // next read would empty.
    rollAttemptsOver(attempt);
    if (!attempt["quest"].is_array()) {
        attempt["quest"] = json::array();
    }
    attempt["quest"].push_back(questId);
}

// Gives back all of today's tries of one quest. Other quests' entries and the "completed" list
// stay as they are.
void CharacterMain::resetQuestAttempt(int questId)
{
    json& stored = record();
    const auto it = stored.find("attempt");
    if (it != stored.end() && it->is_object() && it->contains("quest")) {
        eraseValue((*it)["quest"], questId);
    }
}

void CharacterMain::addXP(int value)
{
    // Experience is never taken away here; zero and negative amounts end before any listener is
    // notified.
    if (value <= 0) {
        return;
    }
    const int total = saturate(std::int64_t{xp()} + value);
    record()["xp"] = total;
    int current = level();
    // The curve ends where its threshold no longer fits an int: no total can pass it, so the
    // loop ends there whatever the stored level; a level below 1 rises to 1 in one step.
    while (current < INT_MAX && total > data::Formula::levelToXp(current + 1) &&
           data::Formula::levelToXp(current + 1) < INT_MAX) {
        current = std::max(current, 0) + 1;
        record()["level"] = current;
        // The requested items belong to one level, so each level gained starts with an empty list.
        // A gain crossing several thresholds repeats the whole step for each level, including the
        // task refresh.
        record()["lv_up_request"] = json::array();
        net().refreshTask();
    }
    // Sent once after the loop, so listeners see the final level and not the steps between.
    mainContext().dispatchStatusUpdate();
}

// Inventory.

void CharacterMain::upgradeInv()
{
    // Changes the local size by a block of 5; returnInv() takes the same block back and stops at
    // 0.
    record()["inv_size"] = saturate(std::int64_t{inv_size()} + 5);
}

void CharacterMain::returnInv()
{
    record()["inv_size"] = std::max(inv_size() - 5, 0);
}

void CharacterMain::insertInv(const json& item)
{
    list("inv").push_back(item);
}

// Index of the first copy with exactly this id and key, or -1. An index goes stale as soon as an
// earlier bag entry is removed, so callers look again after removals.
int CharacterMain::findOwned(int id, const std::string& u) const
{
    const json& owned = inv();
    if (!owned.is_array()) {
        return -1;
    }
    for (std::size_t i = 0; i < owned.size(); ++i) {
        if (sameCopy(owned[i], id, u)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Id and key alone decide the match, so item may differ from the stored entry in its other fields.
// An unowned item throws and leaves the bag as it was.
void CharacterMain::removeInv(const json& item)
{
    const int index = findOwned(intOf(field(item, "id")), textOf(field(item, "u")));
    if (index < 0) {
        throw std::logic_error(toString() + " :: removeInv :: item not found >> " + GF::printObject(item));
    }
    record()["inv"].erase(static_cast<std::size_t>(index));
}

const json* CharacterMain::getInv(int id, const std::string& u) const
{
    const json& owned = inv();
    if (!owned.is_array()) {
        return nullptr;
    }
    for (const json& item : owned) {
        // An empty key accepts any copy of the id, so the first in bag order is returned. The
        // pointer leads into the bag and must not be used after the bag changes.
        if (intOf(field(item, "id")) == id && (u.empty() || textOf(field(item, "u")) == u)) {
            return &item;
        }
    }
    return nullptr;
}

bool CharacterMain::hasInv(const json& item) const
{
    return findOwned(intOf(field(item, "id")), textOf(field(item, "u"))) >= 0;
}

int CharacterMain::countItem(int id) const
{
    const json& owned = inv();
    if (!owned.is_array()) {
        return 0;
    }
    return static_cast<int>(std::count_if(owned.begin(), owned.end(),
                                          [id](const json& item) { return intOf(field(item, "id")) == id; }));
}

// Takes the first bag entry with the id, whatever its key, and hands it over with its fields. When
// none is owned the game is stopped and null json returned, so callers that want a milder refusal
// count or match the materials beforehand.
json CharacterMain::removeMaterial(int id)
{
    const auto owned = record().find("inv");
    if (owned != record().end() && owned->is_array()) {
        for (std::size_t i = 0; i < owned->size(); ++i) {
            if (intOf(field((*owned)[i], "id")) == id) {
                json item = std::move((*owned)[i]);
                owned->erase(i);
                return item;
            }
        }
    }
    Logger::error(toString(), "removeMaterial :: item not found >> %s", id);
    mainContext().stopGame(std::nullopt);
    return nullptr;
}

json CharacterMain::useItem(int id)
{
    json item = removeMaterial(id);
    // Null means removeMaterial() found nothing and has already stopped the game, so the server is
    // not called.
    if (!item.is_null()) {
        net().useItem(item, json::object());
    }
    return item;
}

void CharacterMain::addReward(const json& reward)
{
    // A reward may be a bare asset id or a full item; a bare one is wrapped as {"id": n} so that
    // both take the same path.
    const json item = reward.is_object() ? reward : json{{"id", reward}};
    const int id = intOf(field(item, "id"));
    IMainCharContext& game = mainContext();
    switch (AssetData::typeOf(id)) {
    case AssetData::GOLD_ID:
        game.setGold(saturate(std::int64_t{game.gold()} + AssetData::goldAmount(id)));
        break;
    case AssetData::JADE_ID:
        game.setJade(saturate(std::int64_t{game.jade()} + AssetData::jadeAmount(id)));
        break;
    case AssetData::WEAPON_ID:
    case AssetData::CLOTHING_ID:
    case AssetData::HEAD_ID:
    case AssetData::BACK_ID:
    case AssetData::TAMA_ID:
    case AssetData::ITEM_ID:
    case AssetData::SCROLL_ID:
    case AssetData::GUARDIAN_ID:
    // These kinds go into the bag as they are; gear gained this way is not put on.
    case AssetData::GUARDIAN_FOOD:
        insertInv(item);
        break;
    case AssetData::PAL_POINT:
        setPal(saturate(std::int64_t{pal()} + AssetData::palAmount(id)));
        break;
    case AssetData::SKILL_ID:
        // A skill given as a reward is learned, once.
        if (!contains(list("inv_skill"), id)) {
            list("inv_skill").push_back(id);
        }
        break;
    // An id of any other type is ignored without a message.
    default:
        break;
    }
}

// Gear, tama and equipment sets.

void CharacterMain::equipGear(const json& item)
{
    const char* slot = gearSlot(intOf(field(item, "id")));
    if (slot == nullptr) {
        throw std::logic_error(toString() + " :: equipGear :: failed to equip item >> " +
                               GF::printObject(item));
    }
    activeSet()[slot] = RecordReader::idKey(item);
    checkAndUpdateEquipSet();
    useEquipSet(curEquipSet());
}

bool CharacterMain::isEquipped(int id, const json& u) const
{
    const char* slot = gearSlot(id);
    // A null key means no particular copy is meant, so it never counts as worn, even when the worn
    // piece has the same id.
    if (u.is_null() || slot == nullptr) {
        return false;
    }
    const json& worn = field(record(), slot);
    return worn.is_object() && sameCopy(worn, id, textOf(u));
}

void CharacterMain::embedTama(const json& item, const json& tama, int slot)
{
    const int gearId = intOf(field(item, "id"));
    const int tamaId = intOf(field(tama, "id"));
    const char* wornSlot = gearSlot(gearId);
    const int gearIndex = findOwned(gearId, textOf(field(item, "u")));
    const int tamaIndex = findOwned(tamaId, textOf(field(tama, "u")));
    // Everything that can fail is checked before the server hears of it or the record changes,
    // so the socket, the bag and the worn copy never disagree.
    if (wornSlot == nullptr || gearIndex < 0 || AssetData::typeOf(tamaId) != AssetData::TAMA_ID ||
        tamaIndex < 0 || slot < 0 || slot >= MAX_SOCKETS) {
        Logger::error(toString(), "embedTama :: cannot socket >> %s :: %s :: %s", item, tama, slot);
        return;
    }
    net().embed(item, tama, slot);

    // Works on any gear record, so the bag's copy and the worn copy get the same change. Sockets
    // before the wanted one are padded with 0: slot 2 of a piece without tama becomes [0, 0,
    // tamaId].
    const auto socket = [slot, tamaId](json& gear) {
        json& sockets = gear["tama"];
        if (!sockets.is_array()) {
            sockets = json::array();
        }
        while (static_cast<int>(sockets.size()) <= slot) {
            sockets.push_back(0);
        }
        sockets[static_cast<std::size_t>(slot)] = tamaId;
    };
    json& owned = record()["inv"];
    const json& sockets = field(owned[static_cast<std::size_t>(gearIndex)], "tama");
    // Read before the socket is overwritten. A slot past the end of the list counts as empty, so 0
    // means that nothing comes back to the bag.
    const int replaced = sockets.is_array() && slot < static_cast<int>(sockets.size())
                             ? intOf(sockets[static_cast<std::size_t>(slot)])
                             : 0;
    socket(owned[static_cast<std::size_t>(gearIndex)]);
    // The worn piece is a record of its own beside the bag's copy; both must agree.
    const auto worn = record().find(wornSlot);
    if (worn != record().end() && worn->is_object() && sameCopy(*worn, gearId, textOf(field(item, "u")))) {
        socket(*worn);
        // The worn gear's tama changed: a fighting unit reads them again.
        if (recordStatsHeld()) {
            holdRecordStats();
        }
    }
    // Copied before the erase, because tama may refer to the very bag entry that is about to go.
    // The erase in turn comes after the gear was written, since removing an entry would shift
    // gearIndex when the tama sits before the gear.
    const std::string newKey = textOf(field(tama, "u"));
    owned.erase(static_cast<std::size_t>(tamaIndex));
    // The tama that sat in the socket comes back under the key of the one that took its place,
    // as the server names it.
    if (AssetData::typeOf(replaced) == AssetData::TAMA_ID) {
        insertInv(json{{"id", replaced}, {"u", newKey}});
    }
}

// One answer for each listed material, in the same order. Every owned entry can satisfy one
// material only: for A, A, B with one A and one B in the bag the result is true, false, true. Only
// scrolls and tama are considered, and the bag is not changed.
std::vector<bool> CharacterMain::matchMaterials(const std::vector<int>& materials) const
{
    std::vector<int> owned;
    const json& bag = inv();
    if (bag.is_array()) {
        for (const json& entry : bag) {
            const int id = intOf(field(entry, "id"));
            const int kind = AssetData::typeOf(id);
            if (kind == AssetData::SCROLL_ID || kind == AssetData::TAMA_ID) {
                owned.push_back(id);
            }
        }
    }
    std::vector<bool> used(owned.size(), false);
    std::vector<bool> matched;
    for (int material : materials) {
        bool found = false;
        for (std::size_t i = 0; i < owned.size() && !found; ++i) {
            if (!used[i] && owned[i] == material) {
                used[i] = found = true;
            }
        }
        matched.push_back(found);
    }
    return matched;
}

namespace {

// Renames a gear key in every equipment set's gear slots.
void renameGearKey(json& sets, const std::string& from, const std::string& to)
{
    if (!sets.is_array()) {
        return;
    }
    for (json& set : sets) {
        for (const char* slot : {"weapon", "clothing", "head", "back"}) {
            if (set.is_object() && set.contains(slot) && textOf(set[slot]) == from) {
                set[slot] = to;
            }
        }
    }
}

// An index past the end appends, so a bag that has shrunk since the index was noted still gets its
// item back.
void insertAt(json& list, std::size_t index, json value)
{
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(index, list.size())), std::move(value));
}

} // namespace

// Upgrades a piece locally at once and leaves the server a way to take it back. All checks come
// first, so a null result means nothing was changed or sent. Otherwise the upgraded piece is
// returned straight away, and a later refusal reaches the caller only through onRefused.
json CharacterMain::craftGear(const json& item, int upgradeId, std::function<void()> onRefused)
{
    const int gearId = intOf(field(item, "id"));
    // Id and key are copied out because item may refer to the bag entry that is erased further
    // down.
    const std::string u = textOf(field(item, "u"));
    const char* slot = gearSlot(upgradeId);
    const json* target = context().getAssetData(upgradeId);
    const int index = findOwned(gearId, u);
    if (slot == nullptr || target == nullptr || index < 0 || gearSlot(gearId) == nullptr ||
        intOf(field(*target, "dependency")) != gearId) {
        Logger::error(toString(), "craftGear :: no upgrade of this piece >> %s :: %s", item, upgradeId);
        return nullptr;
    }
    const std::vector<int> materials = RecordReader::numberList(field(*target, "material"));
    if (materials.empty() || static_cast<int>(materials.size()) > MAX_MATERIALS) {
        Logger::error(toString(), "craftGear :: a gear upgrade lists one to five materials, not %s >> %s",
                      materials.size(), upgradeId);
        return nullptr;
    }
    const std::vector<bool> matched = matchMaterials(materials);
    if (std::find(matched.begin(), matched.end(), false) != matched.end()) {
        Logger::error(toString(), "craftGear :: material not owned >> %s", upgradeId);
        return nullptr;
    }
    IMainCharContext& game = mainContext();
    // A negative price in the record counts as 0, so an upgrade never adds gold.
    const int price = std::max(intOf(field(*target, "gold")), 0);
    if (game.gold() < price) {
        Logger::error(toString(), "craftGear :: price not covered >> %s", upgradeId);
        return nullptr;
    }

    // Where each material sat, so that a refusal puts the bag back in its order.
    std::vector<std::pair<std::size_t, json>> taken;
    json removed = json::array();
    for (int material : materials) {
        const json& bag = inv();
        std::size_t at = 0;
        // The position is noted in the bag as it stands after the earlier removals. With [X, A, B,
        // Y] and materials A, B, both are noted at 1; putting them back in reverse gives [X, B, Y]
        // and then [X, A, B, Y].
        while (at < bag.size() && intOf(field(bag[at], "id")) != material) {
            ++at;
        }
        json entry = removeMaterial(material);
        removed.push_back(entry);
        taken.emplace_back(at, std::move(entry));
    }
    game.setGold(game.gold() - price);

    json& bag = list("inv");
    // Looked up again, since the materials taken out may have shifted the index found at the
    // start.
    const int from = findOwned(gearId, u);
    const json original = bag[static_cast<std::size_t>(from)];
    // A full copy with only the id changed: the key "u", the socketed tama and any other fields
    // carry over to the new rank.
    json upgraded = original;
    upgraded["id"] = upgradeId;
    bag.erase(static_cast<std::size_t>(from));
    bag.push_back(upgraded);
    const std::string oldKey = RecordReader::idKey(original);
    const std::string newKey = RecordReader::idKey(upgraded);
    const auto worn = record().find(slot);
    // Tested against the old id, so it has to come before the worn record is renamed.
    const bool wasWorn = worn != record().end() && worn->is_object() && sameCopy(*worn, gearId, u);
    if (wasWorn) {
        (*worn)["id"] = upgradeId;
    }
    renameGearKey(equipSets(), oldKey, newKey);
    if (wasWorn && recordStatsHeld()) {
        holdRecordStats();
    }

    // The undo may run long after this call, when the unit is gone. It therefore captures values
    // and a weak reference to the record instead of this, and does nothing once the record no
    // longer exists.
    std::weak_ptr<json> held = _record;
    auto undo = [held, original, upgradeId, u, from, taken, price, slot, wasWorn, oldKey, newKey,
                 onRefused = std::move(onRefused)] {
        const std::shared_ptr<json> rec = held.lock();
        if (!rec) {
            return;
        }
        json& owned = (*rec)["inv"];
        if (!owned.is_array()) {
            owned = json::array();
        }
        // Steps are undone in the opposite order: first the gear returns to the index noted after
        // the materials had left, then the materials. An upgraded piece that has since left the
        // bag is not replaced by the old one.
        const auto back = std::find_if(owned.begin(), owned.end(),
                                       [&](const json& entry) { return sameCopy(entry, upgradeId, u); });
        if (back != owned.end()) {
            owned.erase(back);
            insertAt(owned, static_cast<std::size_t>(from), original);
        }
        for (auto it = taken.rbegin(); it != taken.rend(); ++it) {
            insertAt(owned, it->first, it->second);
        }
        // Only the same copy is turned back; if another piece has been put on meanwhile, it stays
        // as it is.
        if (wasWorn && rec->contains(slot) && sameCopy((*rec)[slot], upgradeId, u)) {
            (*rec)[slot]["id"] = intOf(field(original, "id"));
        }
        if (rec->contains("equipSets")) {
            renameGearKey((*rec)["equipSets"], newKey, oldKey);
        }
        // The context is asked for anew, and the price is added to the gold held now, so gold
        // earned or spent in between is kept.
        IMainCharContext& refunded = mainContext();
        refunded.setGold(refunded.gold() + price);
        if (onRefused) {
            onRefused();
        }
    };
    // Called last, so the undo finds every local change in place even if the refusal comes during
    // this call.
    net().craftGear(original, upgradeId, removed, std::move(undo));
    return upgraded;
}

void CharacterMain::checkAndUpdateEquipSet()
{
    const int index = curEquipSet();
    json& sets = equipSets();
    // A copy, because the set is replaced as a whole at the end while the old values are still
    // being read.
    const json old = sets[index];

    json rebuilt = json::object();
    for (const char* slot : {"weapon", "clothing", "head"}) {
        const std::string key = textOf(field(old, slot));
        // A key that no longer names an owned piece falls back to the piece worn now, so the set
        // does not ask for gear that was sold or used up.
        rebuilt[slot] = ownedByKey(key) != nullptr ? key : RecordReader::idKey(field(record(), slot));
    }
    json keys = json::array();
    const json& oldKeys = field(old, "guardian");
    if (oldKeys.is_array()) {
        for (const json& key : oldKeys) {
            const std::string text = textOf(key);
            const std::size_t dash = text.find('-');
            // The key is split at its first dash: "12-ab-c" gives id 12 and key "ab-c", and text
            // without a dash is an id with an empty key. Guardians no longer in the bag are
            // dropped, as are those past MAX_GUARDIANS; the order of the rest stays.
            const json copy = {{"id", intOf(json(text.substr(0, dash)))},
                               {"u", dash == std::string::npos ? std::string() : text.substr(dash + 1)}};
            if (static_cast<int>(keys.size()) < MAX_GUARDIANS && hasInv(copy)) {
                keys.push_back(text);
            }
        }
    }
    rebuilt["guardian"] = std::move(keys);
    const json& skills = field(old, "skill");
    rebuilt["skill"] = skills.is_array() ? skills : json::array();

    // Stored and sent even when nothing differed, so each call costs a server message.
    sets[index] = rebuilt;
    net().updateEquipSet(index, rebuilt);
}

// Skills.

bool CharacterMain::isTrainable(int id, bool checkGold) const
{
    const std::vector<int> learned = inv_skill();
    if (std::find(learned.begin(), learned.end(), id) != learned.end()) {
        return false;
    }
    const json* skillRecord = context().getAssetData(id);
    if (skillRecord == nullptr) {
        Logger::error(toString(), "isTrainable :: skill not found >> %s", id);
        return false;
    }
    if (intOf(field(*skillRecord, "trainable")) != 1) {
        return false;
    }
    if (checkGold && (mainContext().gold() < intOf(field(*skillRecord, "gold")) ||
                      mainContext().jade() < intOf(field(*skillRecord, "jade")))) {
        return false;
    }
    const int dependency = intOf(field(*skillRecord, "dependency"));
    // A dependency of 0 means the skill is the first of its line; otherwise the previous rank must
    // be learned right now, not merely have been learned once.
    if (dependency > 0 && std::find(learned.begin(), learned.end(), dependency) == learned.end()) {
        return false;
    }
    const std::vector<int> materials = RecordReader::numberList(field(*skillRecord, "material"));
    if (materials.empty()) {
        return false;
    }
    // Counted by id, because the same scroll may be listed twice: for A, A a single owned A is not
    // enough.
    std::map<int, int> needed;
    for (int material : materials) {
        ++needed[material];
    }
    for (const auto& [material, count] : needed) {
        if (AssetData::typeOf(material) != AssetData::SCROLL_ID || countItem(material) < count) {
            return false;
        }
    }
    const int group = trainerSkillGroup(id);
    // Ids rise with rank inside a group, so a learned skill of the group with the same or a higher
    // id rules this one out.
    return std::none_of(learned.begin(), learned.end(),
                        [group, id](int known) { return trainerSkillGroup(known) == group && known >= id; });
}

// Checks materials and price itself, but not the trainable flag, the dependency or the rank; those
// belong to isTrainable(). A missing material stops the game, while a price not covered only logs
// and returns.
void CharacterMain::trainSkill(int skillId)
{
    const json* skillRecord = context().getAssetData(skillId);
    if (skillRecord == nullptr) {
        Logger::error(toString(), "trainSkill :: skill not found >> %s", skillId);
        return;
    }
    const std::vector<int> materials = RecordReader::numberList(field(*skillRecord, "material"));
    std::map<int, int> needed;
    for (int material : materials) {
        ++needed[material];
    }
    // Every material is looked for before anything is taken, so a missing one stops the game
    // with the price, the previous rank and the bag untouched.
    for (const auto& [material, count] : needed) {
        if (countItem(material) < count) {
            Logger::error(toString(), "trainSkill :: material not owned >> %s", material);
            mainContext().stopGame(std::nullopt);
            return;
        }
    }

    // Neither balance may go below zero: a price not covered in full changes nothing.
    IMainCharContext& game = mainContext();
    const int jadePrice = std::max(intOf(field(*skillRecord, "jade")), 0);
    const int goldPrice = std::max(intOf(field(*skillRecord, "gold")), 0);
    if (game.jade() < jadePrice || game.gold() < goldPrice) {
        Logger::error(toString(), "trainSkill :: price not covered >> %s", skillId);
        return;
    }

    // The new rank replaces the previous one. It leaves before the room on the bar is measured, so
    // a full bar that held the old rank has a free slot for the new one. A dependency of 0 is
    // ignored.
    removeSkill(intOf(field(*skillRecord, "dependency")));
    game.setJade(game.jade() - jadePrice);
    game.setGold(game.gold() - goldPrice);
    json removed = json::array();
    // Walks the list as recorded, not the counts, so a material listed twice is taken twice and
    // the server gets both entries.
    for (int material : materials) {
        removed.push_back(removeMaterial(material));
    }
    list("inv_skill").push_back(skillId);
    game.info(game.getLang("s16", {RecordReader::textOf(field(*skillRecord, "name"))}));
    net().trainSkill(skillId, removed);
    const json& worn = field(activeSet(), "skill");
    if (worn.is_array() && worn.size() >= static_cast<std::size_t>(MAX_SKILLS)) {
        // Learned, but the bar has no room: the player is told rather than left guessing.
        game.message(game.getLang("s21", {RecordReader::textOf(field(*skillRecord, "name"))}));
        return;
    }
    // The slot only has to be at or past the end to append, as equipSkill() cuts it down to the
    // length of the active set's list.
    equipSkill(skillId, static_cast<int>(skill().size()));
}

// Forgets the skill in three places: the learned list, the worn list and the active set. Other
// sets are not touched, and nothing is sent here.
void CharacterMain::removeSkill(int skillId)
{
    if (skillId <= 0) {
        return;
    }
    eraseValue(list("inv_skill"), skillId);
    eraseValue(list("skill"), skillId);
    json& set = activeSet();
    if (set.contains("skill")) {
        eraseValue(set["skill"], skillId);
    }
}

void CharacterMain::equipSkill(int skillId, int slot)
{
    json& skills = activeSet()["skill"];
    if (!skills.is_array()) {
        skills = json::array();
    }
    const int length = static_cast<int>(skills.size());
    // Cut to the end of the list so no gap arises: slot 5 on a bar of two becomes 2 and appends. A
    // smaller slot replaces the skill there, which stays learned.
    slot = std::min(slot, length);
    if (slot >= MAX_SKILLS || slot < 0) {
        return;
    }
    // A skill may sit on the bar once. This also refuses moving it to another slot, and the player
    // is told.
    if (contains(skills, skillId)) {
        mainContext().message(mainContext().getLang("s17", {}));
        return;
    }
    if (slot == length) {
        skills.push_back(skillId);
    } else {
        skills[static_cast<std::size_t>(slot)] = skillId;
    }
    checkAndUpdateEquipSet();
    useEquipSet(curEquipSet());
}

// Guardians, tasks, friends.

void CharacterMain::updateGuardian(const json& guardian)
{
    // The stored entry is found by id and key, so a guardian with changed stats still replaces its
    // old record. It moves to the end of the bag, and an unowned one throws before anything
    // changes.
    removeInv(guardian);
    insertInv(guardian);
    const int id = intOf(field(guardian, "id"));
    const std::string u = textOf(field(guardian, "u"));
    // Equipped guardians are records of their own beside the bag's, so the same change has to be
    // written to them as well.
    for (json& equipped : guardianList()) {
        if (sameCopy(equipped, id, u)) {
            equipped = guardian;
        }
    }
}

void CharacterMain::verifyGuardians()
{
    // An equipped guardian whose id and key are no longer in the bag is taken off; run after
    // guardians leave the bag, it keeps both lists in agreement.
    std::erase_if(guardianList(), [this](const json& equipped) { return !hasInv(equipped); });
}

void CharacterMain::updateTask(int type, int step)
{
    for (json& task : list("tasks")) {
        // Type and current step must both match, so reporting step 2 again after the task moved to
        // 3 does not advance it twice.
        if (intOf(field(task, "t")) == type && intOf(field(task, "s")) == step) {
            task["s"] = saturate(std::int64_t{step} + 1);
            // Type 1 starts its new step from the current level; other types start counting from
            // 0.
            task["v"] = type == 1 ? level() : 0;
            return;
        }
    }
}

// Replaces the whole list; anything but an array is logged and the old tasks are kept.
void CharacterMain::setTask(const json& tasks)
{
    if (!tasks.is_array()) {
        Logger::error(toString(), "setTask :: not a list >> %s", tasks);
        return;
    }
    record()["tasks"] = tasks;
}

void CharacterMain::addRequestItem(int id)
{
    // Gathers items for the current level; addXP() empties the list at the next one.
    list("lv_up_request").push_back(id);
}

void CharacterMain::useFriends(const json& friends)
{
    if (!mainContext().isSocialEnabled()) {
        return;
    }
    json& frd = record()["frd"];
    if (!frd.is_object()) {
        frd = json::object();
    }
    const std::int64_t now = nowSecondsRounded();
    const std::int64_t date = RecordReader::int64Of(field(frd, "date"));
    // Unlike the quest tries, a missing date is not exempt: it reads as an old day, so a new
    // record starts with an empty list and today's stamp.
    if (GF::dayDiff(secondsToMs(date), TimeUtil::nowMs()) > 0) {
        frd["used"] = json::array();
        frd["date"] = now;
    }
    json& used = frd["used"];
    if (!used.is_array()) {
        used = json::array();
    }
    if (!friends.is_array()) {
        return;
    }
    for (const json& ally : friends) {
        const int id = intOf(field(ally, "id"));
        // Ids up to and including this limit are not recorded as used.
        if (id <= FIRST_RECORDED_FRIEND) {
            continue;
        }
        const auto it = std::find_if(used.begin(), used.end(),
                                     [id](const json& entry) { return intOf(field(entry, "id")) == id; });
        // A friend used again today gets a newer time instead of a second entry, so the list holds
        // one entry for each id added here.
        if (it != used.end()) {
            (*it)["time"] = now;
        } else {
            used.push_back({{"id", id}, {"time", now}});
        }
    }
}

// Writes the local record only; no server call is made here.
void CharacterMain::changeName(const std::string& name)
{
    record()["name"] = name;
}

} // namespace vk::controller::character
