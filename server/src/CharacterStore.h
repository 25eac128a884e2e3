// Loads and saves characters in the state file, and makes a new player's starter character.
#pragma once

#include "Character.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace server {

class Database;
class DataSets;

class CharacterStore
{
public:
    CharacterStore(Database& db, const DataSets& data) : _db(db), _data(data) {}

    std::optional<Character> load(std::int64_t accountId);
    // The account's character; throws CallError when the account has none yet.
    Character require(std::int64_t accountId);
    // Makes the starter character of the account, named name, and saves it.
    Character create(std::int64_t accountId, const std::string& name, std::int64_t now);
    // Writes the character, the account's jade and the time of this activity.
    void save(const Character& character, std::int64_t now);
    // Writes another player's character that the caller's call changed (a defender's counters, a
    // helper's recruit count), leaving that player's last activity as it was.
    void saveOther(const Character& character);

    // True when the account is one of the server's bot players.
    bool isBot(std::int64_t accountId);

    // Other players' characters (bots left out), most recently active first.
    struct Active
    {
        Character character;
        std::int64_t lastActive;
        std::optional<std::string> uid;
    };
    std::optional<Active> active(std::int64_t accountId);

    // The character as other players see it (Character::friendRecord), read from its stored card
    // rather than its whole record; nothing when the account has no character.
    std::optional<nlohmann::json> friendRecord(std::int64_t accountId);
    // The friend records of other players' characters (bots left out), most recently active first.
    std::vector<nlohmann::json> recentFriendRecords(std::int64_t accountId, int limit);

private:
    Database& _db;
    const DataSets& _data;

    void write(const Character& character, std::optional<std::int64_t> activeAt);
};

} // namespace server
