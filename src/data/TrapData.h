// The traps, obstacles and orbs that lie on the battle field, keyed by trap id 30001-30020.
// Their texts are fixed English: no language line writes them.
#pragma once

#include <array>
#include <map>
#include <string>

namespace vk::data {

// One trap kind. Fields a row does not give read 0.
struct TrapRow
{
    std::string name;
    // OBSTACLE, INSTANT, EFFECT or PERSIST.
    int type = 0;
    // Base name of the trap's animation and sound files.
    std::string swf;
    // 1: walking over it does not trigger it; 0: a walk that crosses it stops there and triggers it.
    int persistance = 0;
    // 0: the view is hidden until the trap fires.
    int visible = 1;
    // 1: its cell cannot be walked on.
    int blockage = 0;
    // First input of the trap HP curve.
    int hp = 1;
    // Effect strength: below 100 it stands as it is, from 100 up it scales with the trap's level.
    int power = 0;
    int range = 1;
    // The effect code it carries.
    int effect = 0;
    // Turns an effect trap's effect holds.
    int duration = 0;
};

class TrapData
{
public:
    TrapData() = delete;

    static constexpr int OBSTACLE = 0;
    static constexpr int INSTANT = 1;
    static constexpr int EFFECT = 2;
    static constexpr int PERSIST = 3;

    static constexpr int FIRST_ID = 30001;
    static constexpr int LAST_ID = 30020;

    // The six orbs that a battle drops at random.
    static constexpr std::array<int, 6> ORBS = {30011, 30012, 30013, 30014, 30015, 30016};

    // The id-to-row map, built at the first read.
    static const std::map<int, TrapRow>& DATA();

    // The row of a trap id, or nullptr with an error line for an id without a row.
    static const TrapRow* get(int id);
};

} // namespace vk::data
