/*
 * Runs a game server inside the test process and talks to it over real HTTP. A signed call gets
 * the player's token, then a request id, then goes out as text, and its reply comes back as
 * status, body and parsed envelope. The layers above turn that reply into data or a refusal and
 * throw when it is the other kind. Accounts must be created before they can sign calls, since the
 * token comes from the server.
 */
#include "support/LocalServer.h"

#include <httplib.h>

#include <stdexcept>

namespace testing_support {

LocalServer::LocalServer(const std::function<void(server::ServerOptions&)>& configure)
    : _dir("tessaroc-server")
{
    server::ServerOptions options;
    options.dataDir = _dir.path() / "state";
    // The server reads the time through this object, so advance and setTime take effect while it
    // runs; the value is atomic because the server runs in the background.
    options.clock = [this] { return _now.load(); };
    options.randomSeed = 7;
    options.log = false;
    // Runs after the defaults, so a test can override any of them, but before the server is built
    // from the options.
    if (configure) {
        configure(options);
    }
    _server = std::make_unique<server::GameServer>(options);
    _port = _server->startInBackground();
}

LocalServer::~LocalServer()
{
    _server->stop();
}

LocalServer::Reply LocalServer::postText(const std::string& path, const std::string& body, int readTimeoutMs)
{
    httplib::Client client("127.0.0.1", _port);
    client.set_connection_timeout(2, 0);
    // Splits milliseconds into seconds and microseconds: 2500 becomes 2 s and 500000 us.
    client.set_read_timeout(readTimeoutMs / 1000, (readTimeoutMs % 1000) * 1000);
    auto result = client.Post(("/" + path).c_str(), body, "application/json");
    Reply reply;
    if (!result) {
        return reply;
    }
    reply.status = result->status;
    reply.body = result->body;
    // With exceptions off, a body that is not JSON gives a discarded value, which fails the
    // is_object checks later instead of throwing here.
    reply.envelope = nlohmann::json::parse(reply.body, nullptr, false);
    return reply;
}

LocalServer::Reply LocalServer::post(const std::string& path, nlohmann::json body)
{
    // An id already in the body is kept, so a test can send the same request twice.
    if (!body.contains("requestId")) {
        body["requestId"] = nextRequestId();
    }
    return postText(path, body.dump());
}

LocalServer::Reply LocalServer::post(const Player& player, const std::string& path, nlohmann::json body)
{
    body["authToken"] = player.token;
    return post(path, std::move(body));
}

nlohmann::json LocalServer::dataOf(const Reply& reply)
{
    if (reply.status != 200 || !reply.envelope.is_object() || !reply.envelope.contains("data") ||
        !reply.envelope["data"].is_string()) {
        throw std::runtime_error("LocalServer :: no data in reply >> " + std::to_string(reply.status) + " " +
                                 reply.body.substr(0, 300));
    }
    // The data field is itself JSON text inside the envelope, hence a second parse, which throws
    // on malformed text.
    return nlohmann::json::parse(reply.envelope["data"].get<std::string>());
}

nlohmann::json LocalServer::call(const Player& player, const std::string& path, nlohmann::json body)
{
    return dataOf(post(player, path, std::move(body)));
}

std::string LocalServer::refusal(const Player& player, const std::string& path, nlohmann::json body)
{
    Reply reply = post(player, path, std::move(body));
    // A refusal arrives with HTTP status 200 and an error field, so a transport failure (status 0)
    // or another HTTP status throws rather than passing as one.
    if (reply.status != 200 || !reply.envelope.is_object() || !reply.envelope.contains("error")) {
        throw std::runtime_error("LocalServer :: call was not refused >> " + path + " " +
                                 reply.body.substr(0, 300));
    }
    return reply.envelope["error"].get<std::string>();
}

LocalServer::Reply LocalServer::get(const std::string& path)
{
    httplib::Client client("127.0.0.1", _port);
    client.set_connection_timeout(2, 0);
    client.set_read_timeout(5, 0);
    auto result = client.Get(("/" + path).c_str());
    Reply reply;
    if (result) {
        reply.status = result->status;
        reply.body = result->body;
    }
    return reply;
}

LocalServer::Player LocalServer::newPlayer(const std::string& name)
{
    auto created = dataOf(
        post("account/create", {{"authToken", nullptr}, {"version", "1.0"}, {"asset_version", "1.0"}}));
    Player player{created["account"]["id"].get<std::int64_t>(),
                  created["account"]["secret"].get<std::string>(), created["authToken"].get<std::string>()};
    call(player, "character/create", {{"character", {{"name", name}}}});
    return player;
}

nlohmann::json LocalServer::login(Player& player)
{
    auto login = dataOf(post("account/login/" + std::to_string(player.id),
                             {{"secret", player.secret}, {"version", "1.0"}, {"asset_version", "1.0"}}));
    // Updates the caller's player in place; copies made earlier keep the old token.
    player.token = login["authToken"].get<std::string>();
    return login;
}

} // namespace testing_support
