// The shared parts every group of calls works with.
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace server {

class AssetServer;
class CharacterStore;
class DataSets;
class Database;
class Mailbox;
class RandomSource;
class Secrets;
class Sessions;
class SocialProvider;

struct ServerContext
{
    Database& db;
    const DataSets& data;
    const Secrets& secrets;
    Sessions& sessions;
    CharacterStore& characters;
    Mailbox& mail;
    const SocialProvider& social;
    const AssetServer& assets;
    RandomSource& random;
    // What every login's reply carries in place of the data's: its news ("event", a list, or
    // null for none) and its interface switches ("ui"), each when present. The news file's
    // banners at the start; the test seeding call replaces either.
    nlohmann::json& loginOverrides;
};

} // namespace server
