#include "TaskCalls.h"

#include "CallError.h"
#include "CharacterStore.h"
#include "DataSets.h"
#include "JsonRead.h"
#include "Router.h"
#include "ServerContext.h"

#include <nlohmann/json.hpp>

#include <string>

namespace server {

using nlohmann::json;

void TaskCalls::addRoutes(Router& router)
{
    router.add({"character/tasks/claim/", Router::Arg::Digits, Router::Access::Player, Router::Effect::Write,
                [this](Call& call) {
                    // A claim the game's rules refuse is an answer the game acts on (it takes the
                    // reward it credited back), not a failed call.
                    try {
                        return claim(call);
                    } catch (const CallError& refusal) {
                        return json{{"status", -1}, {"message", refusal.what()}};
                    }
                }});
}

json TaskCalls::claim(Call& call)
{
    std::int64_t kind = Body::asInteger(json(call.arg), "task");
    const json& table = _context.data.tasks();
    if (kind < 1 || kind > static_cast<std::int64_t>(table.size())) {
        throw CallError("no such task >> " + call.arg);
    }
    const json& steps = table[static_cast<std::size_t>(kind - 1)];
    Character character = _context.characters.require(call.accountId);
    json* task = nullptr;
    if (character.record().contains("tasks") && character.record()["tasks"].is_array()) {
        for (auto& entry : character.record()["tasks"]) {
            if (JsonRead::intAt(entry, "t") == kind) {
                task = &entry;
                break;
            }
        }
    }
    if (!task) {
        throw CallError("no such task >> " + call.arg);
    }
    std::int64_t step = JsonRead::intAt(*task, "s", 1);
    if (step < 1 || step > static_cast<std::int64_t>(steps.size())) {
        throw CallError("every step of this task is claimed");
    }
    const json& row = steps[static_cast<std::size_t>(step - 1)];
    if (JsonRead::intAt(*task, "v") < JsonRead::intAt(row, "amount")) {
        throw CallError("this task is not done yet");
    }
    // The next step counts from the level for the level task and from nothing for the others,
    // as the game does after a claim.
    (*task)["s"] = step + 1;
    (*task)["v"] = kind == 1 ? character.level() : 0;
    json claimed = *task;
    json reward = character.credit(JsonRead::intAt(row, "reward"));
    _context.characters.save(character, call.now);
    return {{"status", 1}, {"task", claimed}, {"reward", reward}, {"jade", character.jade()}};
}

} // namespace server
