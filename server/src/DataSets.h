// The game's static data as the server holds it: the four data sets the game downloads
// ("skills", "items", "guardians", "quests") and the server-only tables beside them (quest flows
// and rewards, the starter character, treasure boxes and chests, timer windows, login extras, the
// arena, the bot players, the market, the football-cup event and the tasks).
// Loaded once from a folder and checked whole; read-only afterwards.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace server {

class DataSets
{
public:
    // The names of the data sets, in the order the game fetches them.
    static const char* const SET_NAMES[4];

    // Reads and checks every file of folder; throws naming the file, record and field at fault.
    static DataSets load(const std::filesystem::path& folder);

    // The reply text of a data set: the JSON text of {name: [records]}.
    const std::string& replyText(const std::string& name) const;
    bool isDataSet(const std::string& name) const { return _replyTexts.count(name) > 0; }
    // A short text that changes whenever a data set changes.
    const std::string& cacheVersion() const { return _cacheVersion; }

    // The record of an asset id (gear, tama, item, scroll, guardian, skill, guardian food), or null.
    const nlohmann::json* asset(std::int64_t id) const;
    const nlohmann::json* quest(std::int64_t id) const;
    // {"steps": [QuestStep], "reward": {...}} of a quest, or null.
    const nlohmann::json* flow(std::int64_t questId) const;
    const nlohmann::json& quests() const { return _quests; }

    const nlohmann::json& starter() const { return _starter; }
    const nlohmann::json& treasure() const { return _treasure; }
    const nlohmann::json& schedule() const { return _schedule; }
    const nlohmann::json& login() const { return _login; }
    const nlohmann::json& arena() const { return _arena; }
    const nlohmann::json& bots() const { return _bots; }
    const nlohmann::json& market() const { return _market; }
    const nlohmann::json& event() const { return _event; }
    // The news banners of the login reply (a list), or null for none.
    const nlohmann::json& news() const { return _news; }
    // Takes the list "news" of a JSON file; throws naming the file when it has none.
    void loadNews(const std::filesystem::path& file);
    // The task table: five lists (kinds 1 to 5) of five steps {amount, reward}.
    const nlohmann::json& tasks() const { return _tasks; }

    // Asset type code of an id: floor(id / 100000).
    static int typeOf(std::int64_t id) { return static_cast<int>(id / 100000); }
    // Types that are owned as inventory items (gear, tama, items, scrolls, guardians, guardian food).
    static bool isInventoryType(int type) { return (type >= 13 && type <= 20) || type == 23; }

private:
    nlohmann::json _news;
    std::map<std::string, std::string> _replyTexts;
    std::string _cacheVersion;
    std::map<std::int64_t, nlohmann::json> _assets;
    std::map<std::int64_t, nlohmann::json> _questById;
    std::map<std::int64_t, nlohmann::json> _flows;
    nlohmann::json _quests = nlohmann::json::array();
    nlohmann::json _starter;
    nlohmann::json _treasure;
    nlohmann::json _schedule;
    nlohmann::json _login;
    nlohmann::json _arena;
    nlohmann::json _bots;
    nlohmann::json _market;
    nlohmann::json _event;
    nlohmann::json _tasks;

    void checkFlows() const;
    void checkServerTables() const;
    void checkArena() const;
    void checkBots() const;
    void checkShopTables() const;
    void requireInventoryId(std::int64_t id, const std::string& where) const;
};

} // namespace server
