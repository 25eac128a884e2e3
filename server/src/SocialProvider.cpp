/*
 * Builds an in-memory map from access token to user out of a JSON file and answers lookups from
 * it. load() checks each entry before adding it and throws on the first bad one, so a provider it
 * returns holds the complete list.
 */
#include "SocialProvider.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <stdexcept>

namespace server {

namespace {

bool allOf(const std::string& text, std::size_t minSize, std::size_t maxSize)
{
    if (text.size() < minSize || text.size() > maxSize) {
        return false;
    }
    for (char c : text) {
        // The cast matters because std::isalnum() is undefined for negative values, which a plain
        // char can have for bytes above 127.
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') {
            return false;
        }
    }
    return true;
}

} // namespace

bool SocialProvider::validUid(const std::string& uid)
{
    return allOf(uid, 1, 64);
}

bool SocialProvider::validToken(const std::string& token)
{
    return allOf(token, 16, 256);
}

SocialProvider SocialProvider::load(const std::filesystem::path& file)
{
    std::ifstream in(file);
    if (!in) {
        throw std::runtime_error("SocialProvider::load :: cannot read >> " + file.string());
    }
    // With exceptions off, broken JSON parses to a discarded value, which is not an object and so
    // ends in the error below.
    auto document = nlohmann::json::parse(in, nullptr, false);
    if (!document.is_object() || !document.contains("users") || !document["users"].is_array()) {
        throw std::runtime_error("SocialProvider::load :: no list of users >> " + file.string());
    }
    SocialProvider provider;
    for (const auto& user : document["users"]) {
        // A missing or non-text field reads as empty. That fails the uid and token checks, while a
        // user without a name is accepted.
        auto text = [&](const char* key) {
            return user.is_object() && user.contains(key) && user[key].is_string()
                       ? user[key].get<std::string>()
                       : std::string();
        };
        std::string uid = text("uid");
        std::string token = text("accessToken");
        if (!validUid(uid) || !validToken(token)) {
            throw std::runtime_error(
                "SocialProvider::load :: a user needs a uid and an accessToken of 16 to 256 "
                "characters [A-Za-z0-9_-] >> " +
                file.string());
        }
        // emplace() keeps the first entry of a repeated token and reports false.
        if (!provider._byToken.emplace(token, SocialUser{uid, text("name")}).second) {
            throw std::runtime_error("SocialProvider::load :: two users share a token >> " + file.string());
        }
    }
    return provider;
}

std::optional<SocialUser> SocialProvider::userForToken(const std::string& accessToken) const
{
    auto it = _byToken.find(accessToken);
    if (it == _byToken.end()) {
        return std::nullopt;
    }
    return it->second;
}

} // namespace server
