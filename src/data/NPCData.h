// The allied and story characters, keyed by NPC id 20001-20031: dialog speakers (name and
// portrait), the title character as a fighting ally, and the ten grades of a summoned fighter.
// Their texts are fixed English: no language line writes them.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vk::data {

struct NPCRow
{
    std::string name;
    // Asset ids of the body parts; 0 when the row has none. `head` is also the dialog portrait.
    int head = 0;
    int weapon = 0;
    int clothing = 0;
    // "g" + a number: prebuilt atlases that draw the unit instead of body parts; "" when none.
    std::string texture;
    std::vector<int> skill;
    // Base stats (hp in units of 20 HP). A stat the row does not give comes from the allied
    // unit's level curves (armor: 0), so absence is kept apart from 0.
    std::optional<int> hp;
    std::optional<int> cp;
    std::optional<int> agility;
    std::optional<int> power;
    std::optional<int> armor;
};

class NPCData
{
public:
    NPCData() = delete;

    static constexpr int FIRST_ID = 20001;
    static constexpr int LAST_ID = 20031;

    // The id-to-row map, built at the first read.
    static const std::map<int, NPCRow>& DATA();

    // The row of an NPC id, or nullptr with an error line for an id without a row.
    static const NPCRow* get(int id);
};

} // namespace vk::data
