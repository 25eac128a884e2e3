// The players' mailboxes: system mails, friend requests and gifts from other players, each under
// a random id that cannot be guessed, with the asset ids it carries as attachments.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace server {

class Database;

struct Mail
{
    std::string id;
    std::int64_t accountId = 0;
    std::string type;
    std::string title;
    std::string message;
    std::int64_t sender = 0;
    std::vector<std::int64_t> attachment;
    bool read = false;
    std::int64_t date = 0;
};

class Mailbox
{
public:
    // The kinds of mail the game tells apart.
    static constexpr const char* SYSTEM = "system";
    static constexpr const char* REQUEST = "request";
    static constexpr const char* PRIVATE = "private";
    // Most mails a mailbox lists, newest first.
    static constexpr int LIST_LIMIT = 100;

    explicit Mailbox(Database& db) : _db(db) {}

    // Puts a new unread mail into the account's mailbox; returns its id.
    std::string send(std::int64_t accountId, const std::string& type, const std::string& title,
                     const std::string& message, std::int64_t sender,
                     const std::vector<std::int64_t>& attachment, std::int64_t now);
    // The account's mails as MailRecords, newest first.
    nlohmann::json list(std::int64_t accountId);
    // The account's mail of that id; none when it has no such mail.
    std::optional<Mail> find(std::int64_t accountId, const std::string& id);
    void markRead(const std::string& id);
    void remove(const std::string& id);
    std::int64_t unreadCount(std::int64_t accountId);
    // The id of an unread friend request from one player to another, when there is one.
    std::optional<std::string> openRequest(std::int64_t from, std::int64_t to);

    // True for text that can be a mail id (what the read and delete paths accept).
    static bool validId(const std::string& id);

private:
    Database& _db;
};

} // namespace server
