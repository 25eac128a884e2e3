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
    std::vector<Active> recentOthers(std::int64_t accountId, int limit);
    std::optional<Active> active(std::int64_t accountId);

private:
    Database& _db;
    const DataSets& _data;

    void write(const Character& character, std::optional<std::int64_t> activeAt);
};

} // namespace server
