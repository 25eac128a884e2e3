// One player's character as the server keeps it: the character record the game reads, the
// account's jade, and the state only the server sees (stamina clock, the next copy key, the open
// quest). Every rule that guards a balance or an owned item lives here, so calls cannot skip it.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace server {

// An owned copy named by the client: asset id and copy key.
struct ItemRef
{
    std::int64_t id = 0;
    std::string u;
};

class Character
{
public:
    Character(std::int64_t accountId, nlohmann::json record, nlohmann::json arena, std::int64_t staminaAt,
              std::int64_t nextU, nlohmann::json openQuest, std::int64_t jade);

    std::int64_t id() const { return _id; }
    nlohmann::json& record() { return _record; }
    const nlohmann::json& record() const { return _record; }
    nlohmann::json& arena() { return _arena; }
    const nlohmann::json& arena() const { return _arena; }
    // The running quest's flow and rewards, or null.
    nlohmann::json& openQuest() { return _openQuest; }
    const nlohmann::json& openQuest() const { return _openQuest; }
    std::int64_t staminaAt() const { return _staminaAt; }
    std::int64_t nextU() const { return _nextU; }

    // Balances; a spend beyond the balance throws CallError and changes nothing.
    std::int64_t jade() const { return _jade; }
    std::int64_t gold() const;
    std::int64_t pal() const;
    void addJade(std::int64_t amount);
    void addGold(std::int64_t amount);
    void addPal(std::int64_t amount);
    void spendJade(std::int64_t amount);
    void spendGold(std::int64_t amount);
    void spendPal(std::int64_t amount);

    // Stamina regenerates one point every LevelCurves::STAMINA_SECONDS up to the maximum;
    // refreshStamina writes cur_stamina, next_stamina and max_stamina for that moment.
    void refreshStamina(std::int64_t now);
    void spendStamina(std::int64_t amount, std::int64_t now);
    void fillStamina(std::int64_t now);

    int level() const;
    // Adds XP and raises the level past every threshold it crosses.
    void addXp(std::int64_t amount);

    // Owned items.
    nlohmann::json* findItem(const ItemRef& ref);
    // Removes and returns the owned copy; throws CallError when it is not owned.
    nlohmann::json takeItem(const ItemRef& ref);
    // Adds a copy of the asset with a new key; returns the stored item.
    nlohmann::json addItem(std::int64_t id);
    // Credits a reward id: gold, jade and pal-point ids add their amount, owned kinds a new copy.
    // Returns the reward record ({id} for amounts, the stored copy for things), or null for an id of
    // no kind that can be given.
    nlohmann::json credit(std::int64_t id);
    // Puts an item record back into the bag as it is (its key must be new to the bag).
    void insertItem(nlohmann::json item);
    std::string newU();
    bool bagFull() const;
    int countItems(std::int64_t id) const;
    // True when the copy is the worn weapon, clothing, head or back piece.
    bool isWorn(const ItemRef& ref) const;
    // The worn piece of a gear type (13 to 16), or null when the slot is empty.
    nlohmann::json* wornPiece(int type);
    // Renames an id-u key in every equipment set (a copy that changed its asset id).
    void replaceKey(const std::string& from, const std::string& to);
    // Drops every reference to a guardian copy that left the bag (equipped list, equipment sets).
    void forgetGuardian(const std::string& u);

    // Daily tries: completions of the quest on the current UTC day.
    int attemptsToday(std::int64_t questId, std::int64_t now);
    void recordCompletion(std::int64_t questId, std::int64_t now);
    void resetAttempts(std::int64_t questId, std::int64_t now);
    bool hasCompleted(std::int64_t questId) const;

    // Task progress: the value of task type t rises to at least value.
    void raiseTask(int type, std::int64_t value);
    // Task progress that counts events: the value of task type t grows by count.
    void advanceTask(int type, std::int64_t count);

    // The character record for its owner, with stamina, free chests, tries and base stats brought
    // up to now.
    nlohmann::json ownRecord(std::int64_t now);
    // The character as other players see it (friend lists, allies).
    nlohmann::json friendRecord(std::int64_t lastActive, const std::optional<std::string>& uid) const;
    // The whole character record as another player's profile or arena opponent, base stats from the
    // level.
    nlohmann::json publicRecord() const;

    static std::string keyOf(std::int64_t id, const std::string& u) { return std::to_string(id) + "-" + u; }
    // Reads {id, u} from a client record; throws CallError naming what when it is malformed.
    static ItemRef refOf(const nlohmann::json& value, const std::string& what);

private:
    std::int64_t _id;
    nlohmann::json _record;
    nlohmann::json _arena;
    std::int64_t _staminaAt;
    std::int64_t _nextU;
    nlohmann::json _openQuest;
    std::int64_t _jade;

    void refreshBases();
    void refreshChests(std::int64_t now);
    void rollAttempts(std::int64_t now);
};

} // namespace server
