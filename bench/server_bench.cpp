// The local game server under keep-alive load: a few connections, each a player, call one path as fast
// as the server answers; prints calls a second and the latency percentiles of each path.
//
//   server_bench [--connections N] [--seconds S] [--players N] [--bag N] [--only PATH]
#include "Database.h"
#include "GameServer.h"
#include "Statement.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

struct Settings
{
    int connections = 4;
    double seconds = 3;
    // Players besides the ones that call: a login lists up to ten of them as allies.
    int players = 20;
    // Copies in every bag: a played character's record is tens of kilobytes.
    int bag = 150;
    // One path alone (for a profile); empty = every path.
    std::string only;
};

// The id and secret come from account creation and serve for later logins. The token goes with the
// other calls and is replaced at each login.
struct Player
{
    std::int64_t id = 0;
    std::string secret;
    std::string token;
};

// One keep-alive connection to the server, as the game's client keeps one.
class Connection
{
public:
    explicit Connection(int port) : _client("127.0.0.1", port)
    {
        _client.set_keep_alive(true);
        // Turns off the delay TCP may add to small packets, which would otherwise show up in the
        // latencies.
        _client.set_tcp_nodelay(true);
        // A server that stops answering ends a call after ten seconds as an error instead of
        // blocking the thread.
        _client.set_read_timeout(10, 0);
    }

    // Takes the body by value because it adds a request id to it. Throws when there is no answer,
    // when the status is not 200 and when the reply carries no data.
    json data(const std::string& path, json body)
    {
        // Each connection counts its own requests, so the counter alone would repeat between
        // connections. The object's address tells apart those that exist at the same time.
        body["requestId"] =
            "b" + std::to_string(++_requests) + "x" + std::to_string(reinterpret_cast<std::uintptr_t>(this));
        auto result = _client.Post(("/" + path).c_str(), body.dump(), "application/json");
        if (!result || result->status != 200) {
            throw std::runtime_error("server_bench :: no answer >> " + path);
        }
        json envelope = json::parse(result->body);
        // A refused call can still arrive with status 200; the missing "data" field gives it away.
        if (!envelope.contains("data")) {
            throw std::runtime_error("server_bench :: refused >> " + path + " " + result->body);
        }
        // The payload is JSON text inside a JSON string, so it is parsed a second time.
        return json::parse(envelope["data"].get<std::string>());
    }

private:
    httplib::Client _client;
    std::uint64_t _requests = 0;
};

Player newPlayer(Connection& connection, const std::string& name)
{
    json created = connection.data("account/create", {{"version", "1.0"}, {"asset_version", "1.0"}});
    Player player{created["account"]["id"], created["account"]["secret"], created["authToken"]};
    connection.data("character/create", {{"authToken", player.token}, {"character", {{"name", name}}}});
    return player;
}

// Writes to the server's database directly instead of through calls. The update has no condition
// and changes each character that exists, so it must run after the players have been created.
void fillBags(const std::filesystem::path& dbFile, int copies)
{
    json inv = json::array();
    for (int i = 0; i < copies; ++i) {
        // Entry 5 gets id 1310004 and u "1005": the ids repeat after four entries, while u differs
        // for each.
        inv.push_back({{"id", 1310003 + i % 4}, {"u", std::to_string(1000 + i)}, {"tama", json::array()}});
    }
    server::Database db(dbFile.string());
    // json(:inv) stores the bound text as an array; without it json_set would store one long
    // string. The size of 200 matches the limit parse sets for --bag.
    db.prepare("UPDATE characters SET record = json_set(record, '$.inv', json(:inv), '$.inv_size', 200)")
        .bind(":inv", inv.dump())
        .run();
}

struct Figures
{
    double callsPerSecond = 0;
    double p50 = 0;
    double p99 = 0;
    double max = 0;
};

// Every connection calls for the given time; call returns after one answer.
Figures measure(const Settings& settings, const std::function<void(int connection)>& call)
{
    // One list per thread, made before the threads start, so they record their times without a
    // lock.
    std::vector<std::vector<double>> latencies(static_cast<std::size_t>(settings.connections));
    std::atomic<bool> failed{false};
    auto end = Clock::now() +
               std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(settings.seconds));
    std::vector<std::thread> threads;
    for (int c = 0; c < settings.connections; ++c) {
        threads.emplace_back([&, c] {
            try {
                // The deadline is checked between calls. A call begun before it runs to its end
                // and is counted, so a measurement can last slightly longer than set.
                while (Clock::now() < end) {
                    auto start = Clock::now();
                    call(c);
                    latencies[static_cast<std::size_t>(c)].push_back(
                        std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                }
            } catch (const std::exception& e) {
                std::fprintf(stderr, "%s\n", e.what());
                // An exception that left the thread function would terminate the program. It is
                // printed and noted here, and thrown again after all threads have been joined.
                failed = true;
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    if (failed) {
        throw std::runtime_error("server_bench :: a connection failed");
    }
    std::vector<double> all;
    for (const auto& list : latencies) {
        all.insert(all.end(), list.begin(), list.end());
    }
    std::sort(all.begin(), all.end());
    Figures figures;
    if (all.empty()) {
        return figures;
    }
    // Picks a value from the sorted times by position: of 150 samples, 0.50 takes index 75 and
    // 0.99 takes index 148. The minimum keeps the index inside the list.
    auto at = [&](double q) {
        return all[std::min(all.size() - 1, static_cast<std::size_t>(q * all.size()))];
    };
    figures.callsPerSecond = static_cast<double>(all.size()) / settings.seconds;
    figures.p50 = at(0.50);
    figures.p99 = at(0.99);
    figures.max = all.back();
    return figures;
}

Settings parse(int argc, char** argv)
{
    Settings settings;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string_view arg = argv[i];
        if (arg == "--connections") {
            // atoi returns 0 for text that is not a number, so such a value ends up at the lower
            // limit, here one connection.
            settings.connections = std::max(1, std::atoi(argv[i + 1]));
        } else if (arg == "--seconds") {
            settings.seconds = std::max(0.1, std::atof(argv[i + 1]));
        } else if (arg == "--players") {
            settings.players = std::max(0, std::atoi(argv[i + 1]));
        } else if (arg == "--bag") {
            settings.bag = std::clamp(std::atoi(argv[i + 1]), 0, 200);
        } else if (arg == "--only") {
            settings.only = argv[i + 1];
        } else {
            throw std::runtime_error(
                "usage: server_bench [--connections N] [--seconds S] [--players N] [--bag N] [--only PATH]");
        }
    }
    return settings;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        Settings settings = parse(argc, argv);
        auto dir =
            std::filesystem::temp_directory_path() / ("tessaroc-server-bench-" + std::to_string(getpid()));
        // Clears what an earlier process with the same id may have left, so the server starts with
        // an empty state.
        std::filesystem::remove_all(dir);
        server::ServerOptions options;
        options.dataDir = dir / "state";
        options.log = false;
        options.randomSeed = 7;
        auto gameServer = std::make_unique<server::GameServer>(options);
        int port = gameServer->startInBackground();

        std::vector<Player> players;
        {
            // The block closes the setup connection before measuring, so it does not count among
            // the connections under load.
            Connection setup(port);
            for (int i = 0; i < settings.players + settings.connections; ++i) {
                players.push_back(newPlayer(setup, "P" + std::to_string(i)));
            }
        }
        fillBags(options.dataDir / "server.db", settings.bag);

        std::vector<std::unique_ptr<Connection>> connections;
        std::vector<Player*> callers;
        for (int c = 0; c < settings.connections; ++c) {
            connections.push_back(std::make_unique<Connection>(port));
            // The callers are the last players created: with the defaults, indices 20 to 23 of 24.
            // The pointers stay valid because the vector does not grow after this.
            callers.push_back(&players[static_cast<std::size_t>(settings.players + c)]);
        }
        auto signedIn = [&](int c) {
            Player& player = *callers[static_cast<std::size_t>(c)];
            json reply = connections[static_cast<std::size_t>(c)]->data(
                "account/login/" + std::to_string(player.id),
                {{"secret", player.secret}, {"version", "1.0"}, {"asset_version", "1.0"}});
            // Keeps the new token for the calls that follow. Connection c and its player are used
            // by thread c alone during a measurement, so no lock is needed.
            player.token = reply["authToken"];
        };
        auto signed_ = [&](const std::string& path) {
            // The path is copied because the returned function outlives the argument. The token is
            // looked up at each call, so the one from the latest login is sent.
            return [&, path](int c) {
                connections[static_cast<std::size_t>(c)]->data(
                    path, {{"authToken", callers[static_cast<std::size_t>(c)]->token}});
            };
        };
        for (int c = 0; c < settings.connections; ++c) {
            signedIn(c);
        }

        std::printf(
            "server bench: %d keep-alive connections, %.1f s a path, %d other players, %d copies a bag\n",
            settings.connections, settings.seconds, settings.players, settings.bag);
        std::printf("%-22s %10s %9s %9s %9s\n", "path", "calls/s", "p50 ms", "p99 ms", "max ms");
        const std::pair<const char*, std::function<void(int)>> paths[] = {
            {"quests/expiry", signed_("quests/expiry")},
            {"character/refresh", signed_("character/refresh")},
            {"account/login/<id>", signedIn},
        };
        for (const auto& [name, call] : paths) {
            // The name is compared as printed, so the login path is chosen with the literal text
            // "account/login/<id>".
            if (!settings.only.empty() && settings.only != name) {
                continue;
            }
            Figures f = measure(settings, call);
            std::printf("%-22s %10.0f %9.3f %9.3f %9.3f\n", name, f.callsPerSecond, f.p50, f.p99, f.max);
        }
        // The order matters: connections close first, then the server is destroyed, and only then
        // are the files it worked on deleted.
        connections.clear();
        gameServer.reset();
        std::filesystem::remove_all(dir);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
