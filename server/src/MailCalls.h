// The mailbox calls: the list, reading a mail (which credits its attachments once, and accepts a
// friend request) and deleting one (which declines a friend request).
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace server {

class Friends;
class Router;
struct Call;
struct Mail;
struct ServerContext;

class MailCalls
{
public:
    MailCalls(ServerContext& context, Friends& friends) : _context(context), _friends(friends) {}

    void addRoutes(Router& router);

private:
    ServerContext& _context;
    Friends& _friends;

    Mail mailOf(const Call& call);
    nlohmann::json read(Call& call);
    nlohmann::json remove(Call& call);
};

} // namespace server
