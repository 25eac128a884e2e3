// The 20 trap rows.
#include "data/TrapData.h"

#include "utils/Logger.h"

namespace vk::data {

namespace {

// Builds the fixed trap table and finds a trap by its id. The values of each row are positional,
// and most are plain integers, so two swapped neighbours would still compile; check any edit
// against the column list. Rows may share an effect name and differ elsewhere: 30001 and 30007
// both use "trapseffect1", but 30007 has visible 0 and power 300 instead of 1400.
std::map<int, TrapRow> packagedRows()
{
    // name, type, swf, persistance, visible, blockage, hp, power, range, effect, duration
    return {
        {30001, {"Explosive Trap", 1, "trapseffect1", 0, 1, 0, 1, 1400, 1, 8, 0}},
        {30002, {"Wood Block", 0, "trapseffect2", 1, 1, 1, 1, 0, 1, 0, 0}},
        {30003, {"Foot Gouger", 3, "trapseffect3", 1, 1, 0, 1, 700, 1, 11, 0}},
        {30004, {"Water Kekkai", 3, "trapseffect4", 1, 1, 0, 2, 300, 1, 7, 0}},
        {30005, {"Root Trap", 2, "trapseffect5", 0, 1, 0, 1, 0, 1, 9, 1}},
        {30006, {"Poison Trap", 2, "trapseffect6", 0, 1, 0, 1, 300, 1, 11, 99}},
        {30007, {"Hidden Explosive Trap", 1, "trapseffect1", 0, 0, 0, 1, 300, 1, 8, 0}},
        {30008, {"Toad Trap", 1, "trapseffect7", 0, 1, 0, 1, 1400, 1, 8, 0}},
        {30009, {"Snake Trap", 2, "trapseffect8", 0, 1, 0, 1, 300, 1, 11, 99}},
        {30010, {"Slugs Trap", 2, "trapseffect9", 0, 1, 0, 1, 0, 1, 9, 1}},
        {30011, {"Heal Orb", 1, "trapseffect10", 0, 1, 0, 1, 700, 1, 7, 0}},
        {30012, {"Refresh Orb", 1, "trapseffect11", 0, 1, 0, 1, 100, 1, 14, 0}},
        {30013, {"Ninjutsu Orb", 2, "trapseffect12", 0, 1, 0, 1, 50, 1, 21, 2}},
        {30014, {"Wuju Orb", 2, "trapseffect13", 0, 1, 0, 1, 50, 1, 22, 2}},
        {30015, {"Bakuda Orb", 2, "trapseffect14", 0, 1, 0, 1, 50, 1, 24, 2}},
        {30016, {"Kido Orb", 2, "trapseffect15", 0, 1, 0, 1, 50, 1, 25, 2}},
        {30017, {"N Terror!", 2, "trapseffect17", 0, 1, 0, 5, 20, 1, 54, 2}},
        {30018, {"W Terror!", 2, "trapseffect18", 0, 1, 0, 5, 20, 1, 55, 2}},
        {30019, {"B Terror!", 2, "trapseffect19", 0, 1, 0, 5, 20, 1, 56, 2}},
        {30020, {"K Terror!", 2, "trapseffect20", 0, 1, 0, 5, 20, 1, 57, 2}},
    };
}

} // namespace

const std::map<int, TrapRow>& TrapData::DATA()
{
    // Built once, on the first call, and const from then on, so references to the map and pointers
    // to its rows remain valid while the program runs.
    static const std::map<int, TrapRow> rows = packagedRows();
    return rows;
}

const TrapRow* TrapData::get(int id)
{
    const auto& rows = DATA();
    const auto it = rows.find(id);
    // An unknown id, such as 30021, is logged and answered with nullptr, so the caller has to test
    // the result.
    if (it == rows.end()) {
        utils::Logger::error("TrapData", "get :: trap not found >> %s", id);
        return nullptr;
    }
    // Points into the shared map, not at a copy, so the caller must not delete it.
    return &it->second;
}

} // namespace vk::data
