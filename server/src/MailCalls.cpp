/*
 * Registers the mail routes and carries them out on the shared stores in the server context.
 * Reading and deleting both go through mailOf(), which settles that the mail exists and belongs to
 * the caller before anything changes. The read flag then decides whether a mail still has effects.
 */
#include "MailCalls.h"

#include "CallError.h"
#include "CharacterStore.h"
#include "DataSets.h"
#include "Friends.h"
#include "Mailbox.h"
#include "Router.h"
#include "ServerContext.h"

#include <nlohmann/json.hpp>

namespace server {

using nlohmann::json;

void MailCalls::addRoutes(Router& router)
{
    using R = Router;
    router.add({"character/mail/load", R::Arg::None, R::Access::Player, R::Effect::Read, [this](Call& call) {
                    return json{{"mail", _context.mail.list(call.accountId)}};
                }});
    router.add({"character/mail/read/", R::Arg::Word, R::Access::Player, R::Effect::Write,
                [this](Call& call) { return read(call); }});
    router.add({"character/mail/delete/", R::Arg::Word, R::Access::Player, R::Effect::Write,
                [this](Call& call) { return remove(call); }});
}

Mail MailCalls::mailOf(const Call& call)
{
    std::optional<Mail> mail;
    // Text that cannot be an id never reaches the database; it fails with the same error as an
    // unknown id or another account's mail.
    if (Mailbox::validId(call.arg)) {
        mail = _context.mail.find(call.accountId, call.arg);
    }
    if (!mail) {
        throw CallError("no such mail");
    }
    return std::move(*mail);
}

json MailCalls::read(Call& call)
{
    Mail mail = mailOf(call);
    json items = json::array();
    // A mail already read answers with no items and credits nothing, so opening it twice pays
    // once.
    if (mail.read) {
        return {{"id", mail.id}, {"items", items}};
    }
    _context.mail.markRead(mail.id);
    // Opening a request accepts it, but only when the sender is someone else and still active;
    // otherwise it is merely marked read.
    if (mail.type == Mailbox::REQUEST && mail.sender != call.accountId &&
        _context.characters.active(mail.sender)) {
        _friends.link(call.accountId, mail.sender);
    }
    Character character = _context.characters.require(call.accountId);
    for (auto id : mail.attachment) {
        json reward = character.credit(id);
        // The game credits pal points itself when it opens the mail, so they are not listed again.
        if (!reward.is_null() && DataSets::typeOf(id) != 22) {
            items.push_back(reward);
        }
    }
    _context.characters.save(character, call.now);
    return {{"id", mail.id}, {"items", items}};
}

json MailCalls::remove(Call& call)
{
    Mail mail = mailOf(call);
    // Mailbox::remove() deletes by id alone, so the ownership check in mailOf() must come first.
    _context.mail.remove(mail.id);
    return {{"id", mail.id}};
}

} // namespace server
