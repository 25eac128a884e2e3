// The test seeding call: tests and the road scripts put a player where they need one (quests
// completed, things in the bag, balances) without playing there first. Only a server started with
// it switched on answers it, and only to loopback peers; every id it takes is checked against the
// static data, as the game's own calls are.
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace server {

class Router;
struct Call;
struct ServerContext;

class TestSeed
{
public:
    // The call's path; the HTTP front hands it only loopback requests.
    static constexpr const char* PATH = "__test/seed";
    // The largest balance the call sets.
    static constexpr long long MAX_BALANCE = 100'000'000;

    explicit TestSeed(ServerContext& context) : _context(context) {}

    void addRoutes(Router& router);

private:
    ServerContext& _context;

    // {account, completed?, name?, items?, gold?, jade?, pal?, level?, stamina?, tasks?,
    // topGuardians?, mail?, news?, switches?}: the completed quests replace the list (an open quest
    // among them is closed), the name (under the rename's rule) replaces the character's, the items
    // join the bag as new copies, the balances are set, the level is raised to the one given (never
    // lowered) and then the stamina set, each task entry {t, s, v} replaces its kind's, the top
    // guardians join the bag at their top level, each mail ({type, title, message, sender,
    // attachment}) arrives unread, and the news ({id, url, target, startDate, expiryDate} banners,
    // or null for none) and the interface switches ({BUTTON_ENABLED, FEATURE_DISABLED}, or null for
    // the data's) replace what every login carries. Answers the character's record.
    nlohmann::json seed(Call& call);
};

} // namespace server
