/*
 * Checks that the copies the client names carry exactly the required ids, then removes each from
 * the bag and returns the removed records in the order the client named them.
 */
#include "Materials.h"

#include "CallError.h"
#include "Character.h"

#include <algorithm>

namespace server {

std::vector<nlohmann::json> Materials::take(Character& character, const nlohmann::json& named,
                                            const std::vector<std::int64_t>& required)
{
    if (!named.is_array()) {
        throw CallError("field is not a list >> remove");
    }
    std::vector<ItemRef> refs;
    for (const auto& entry : named) {
        refs.push_back(Character::refOf(entry, "remove"));
    }
    std::vector<std::int64_t> given;
    for (const auto& ref : refs) {
        given.push_back(ref.id);
    }
    // Sorting copies of both id lists makes order irrelevant while counts still matter: required
    // 5, 5, 7 accepts 7, 5, 5 but not 5, 7.
    std::vector<std::int64_t> wanted = required;
    std::sort(given.begin(), given.end());
    std::sort(wanted.begin(), wanted.end());
    if (given != wanted) {
        throw CallError("the materials given are not the ones this needs");
    }
    std::vector<nlohmann::json> taken;
    for (const auto& ref : refs) {
        if (character.isWorn(ref)) {
            throw CallError("a worn piece cannot be spent");
        }
        taken.push_back(character.takeItem(ref));
    }
    return taken;
}

} // namespace server
