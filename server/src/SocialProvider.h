// The local social network's users as the game server sees them: who an access token belongs to.
// Read from a JSON file shared with the game's local social provider (format in server/README.md).
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace server {

struct SocialUser
{
    std::string uid;
    std::string name;
};

class SocialProvider
{
public:
    // No users: every token is refused.
    SocialProvider() = default;
    // Reads the users file; throws naming the file and entry when it is malformed.
    static SocialProvider load(const std::filesystem::path& file);

    std::optional<SocialUser> userForToken(const std::string& accessToken) const;
    std::size_t size() const { return _byToken.size(); }

    // The graph's profile pictures: GET <GRAPH_ROOT><uid>/picture. Users of the local network
    // have no picture of their own, so every one gets the same drawn one of the static data.
    static constexpr const char* GRAPH_ROOT = "/graph/";
    static constexpr const char* PICTURE_FILE = "picture.png";

    static bool validUid(const std::string& uid);
    static bool validToken(const std::string& token);

private:
    std::map<std::string, SocialUser> _byToken;
};

} // namespace server
