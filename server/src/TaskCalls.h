// The task claim: a task kind whose value has reached its current step's goal pays the step's
// jade and moves on to the next step.
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace server {

class Router;
struct Call;
struct ServerContext;

class TaskCalls
{
public:
    explicit TaskCalls(ServerContext& context) : _context(context) {}

    void addRoutes(Router& router);

private:
    ServerContext& _context;

    nlohmann::json claim(Call& call);
};

} // namespace server
