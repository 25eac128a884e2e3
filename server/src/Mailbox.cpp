/*
 * Stores mails as rows of the mails table, with the attachment ids as JSON text in one column.
 * list() and find() share one column list and one row reader, so both see a mail the same way.
 * Reading only sets a flag, whereas removal deletes the row. markRead() and remove() do not check
 * the owner; callers get the mail through find() with the account id first.
 */
#include "Mailbox.h"

#include "Database.h"
#include "JsonRead.h"
#include "Secrets.h"
#include "Statement.h"

namespace server {

using nlohmann::json;

namespace {

// readRow() takes these columns by position, so the order here and there must change together. The
// trailing space separates the WHERE that callers append.
const char* SELECT_MAIL =
    "SELECT id, account_id, type, title, message, sender, attachment, read, sent_at FROM mails ";

Mail readRow(Statement& stmt)
{
    Mail mail;
    mail.id = stmt.columnText(0);
    mail.accountId = stmt.columnInt(1);
    mail.type = stmt.columnText(2);
    mail.title = stmt.columnText(3);
    mail.message = stmt.columnText(4);
    mail.sender = stmt.columnInt(5);
    // Malformed attachment text yields no attachments instead of an exception; an element that is
    // not numeric becomes 0.
    json attachment = json::parse(stmt.columnText(6), nullptr, false);
    if (attachment.is_array()) {
        for (const auto& id : attachment) {
            mail.attachment.push_back(JsonRead::toInt(id));
        }
    }
    mail.read = stmt.columnInt(7) != 0;
    mail.date = stmt.columnInt(8);
    return mail;
}

// The record sent to the client leaves out the owner's account id. Its deleted flag is constant,
// because a removed mail has no row left to list.
json recordOf(const Mail& mail)
{
    return {
        {"id", mail.id},         {"type", mail.type}, {"title", mail.title}, {"message", mail.message},
        {"sender", mail.sender}, {"date", mail.date}, {"read", mail.read},   {"attachment", mail.attachment},
        {"deleted", false}};
}

} // namespace

std::string Mailbox::send(std::int64_t accountId, const std::string& type, const std::string& title,
                          const std::string& message, std::int64_t sender,
                          const std::vector<std::int64_t>& attachment, std::int64_t now)
{
    std::string id = Secrets::randomId();
    // Attachments 5 and 7 are stored as [5,7], the form readRow() parses back.
    _db.prepare("INSERT INTO mails (id, account_id, type, title, message, sender, attachment, read, sent_at) "
                "VALUES (:id, :account, :type, :title, :message, :sender, :attachment, 0, :now)")
        .bind(":id", id)
        .bind(":account", accountId)
        .bind(":type", type)
        .bind(":title", title)
        .bind(":message", message)
        .bind(":sender", sender)
        .bind(":attachment", json(attachment).dump())
        .bind(":now", now)
        .run();
    return id;
}

json Mailbox::list(std::int64_t accountId)
{
    // Ordering by rowid follows insertion, so mails sent in the same second still list newest
    // first.
    auto stmt = _db.prepare(std::string(SELECT_MAIL) +
                            "WHERE account_id = :account ORDER BY rowid DESC LIMIT :limit");
    stmt.bind(":account", accountId).bind(":limit", LIST_LIMIT);
    json mails = json::array();
    while (stmt.step()) {
        mails.push_back(recordOf(readRow(stmt)));
    }
    return mails;
}

std::optional<Mail> Mailbox::find(std::int64_t accountId, const std::string& id)
{
    // Matching the account as well as the id makes another player's mail look the same as a
    // missing one.
    auto stmt = _db.prepare(std::string(SELECT_MAIL) + "WHERE id = :id AND account_id = :account");
    stmt.bind(":id", id).bind(":account", accountId);
    if (!stmt.step()) {
        return std::nullopt;
    }
    return readRow(stmt);
}

void Mailbox::markRead(const std::string& id)
{
    _db.prepare("UPDATE mails SET read = 1 WHERE id = :id").bind(":id", id).run();
}

void Mailbox::remove(const std::string& id)
{
    _db.prepare("DELETE FROM mails WHERE id = :id").bind(":id", id).run();
}

std::int64_t Mailbox::unreadCount(std::int64_t accountId)
{
    auto stmt = _db.prepare("SELECT COUNT(*) FROM mails WHERE account_id = :account AND read = 0");
    stmt.bind(":account", accountId);
    // COUNT(*) yields one row even for an empty mailbox, so the result of step() needs no check.
    stmt.step();
    return stmt.columnInt(0);
}

std::optional<std::string> Mailbox::openRequest(std::int64_t from, std::int64_t to)
{
    // The request lies in the receiver's mailbox: openRequest(1, 2) searches account 2's mails for
    // sender 1. Once read, a request no longer counts as open.
    auto stmt = _db.prepare("SELECT id FROM mails WHERE account_id = :to AND sender = :from AND type = :type "
                            "AND read = 0 LIMIT 1");
    stmt.bind(":to", to).bind(":from", from).bind(":type", std::string(REQUEST));
    if (!stmt.step()) {
        return std::nullopt;
    }
    return stmt.columnText(0);
}

bool Mailbox::validId(const std::string& id)
{
    // An id is exactly 32 lowercase hexadecimal digits; uppercase letters are refused.
    if (id.size() != 32) {
        return false;
    }
    for (char c : id) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

} // namespace server
