// The shared parts every group of calls works with.
#pragma once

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
};

} // namespace server
