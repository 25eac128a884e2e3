// How a GameServer is set up: where it listens, where it keeps its state and reads its data, and
// the seams tests use (clock, random seed, test switches).
#pragma once

#include "ConnectionLimits.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace server {

// The current time in Unix seconds.
using Clock = std::function<std::int64_t()>;

struct ServerOptions
{
    std::string host = "127.0.0.1";
    int port = 0; // 0 = any free port
    // How long and how much one client may take (slow heads, big bodies, connections per peer).
    ConnectionLimits limits;
    // Folder of the state: the SQLite file "server.db" and the hashing key "server.key".
    std::filesystem::path dataDir;
    // Folder of the static data (data sets and server tables).
    std::filesystem::path staticDir = TESSAROC_SERVER_DATA_DIR;
    // Folder the asset server reads; empty = the repository's assets folder.
    std::filesystem::path assetsDir;
    // JSON file {"version", "files"} announced as the login reply's asset update; none = no update.
    std::optional<std::filesystem::path> assetUpdateFile;
    // The local social provider's users file; none = <dataDir>/social_users.json when it exists.
    std::optional<std::filesystem::path> socialFile;
    // JSON file whose list "news" ({id, url, target, startDate, expiryDate}) goes with every login
    // as its "event"; none = the login reply carries no news.
    std::optional<std::filesystem::path> newsFile;
    // Unix seconds; empty = the system clock.
    Clock clock;
    // Seeds the prize and bonus draws; none = a random seed.
    std::optional<std::uint64_t> randomSeed;
    // Enables the loopback-only admin call POST /__test/switches (off unless asked for).
    bool testSwitchCall = false;
    // Enables the loopback-only seeding call POST /__test/seed (off unless asked for).
    bool testSeedCall = false;
    // Test switches set from the start ("mode[:path[:count[:delayMs]]]").
    std::vector<std::string> switches;
    // Writes one line per call (path, account, requestId, outcome).
    bool log = true;
    // Where those lines go; empty = stderr. Called on the server's threads.
    std::function<void(const std::string& line)> logSink;
};

} // namespace server
