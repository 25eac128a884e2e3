// The rules of the tama workshop that both its screen and the server follow: a gear's open
// sockets and its extraction fee, the keys of the tama a broken gear gives back, a tama's merge
// target, and what a merge lacks.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace vk::mobile::view {

class TamaRules
{
public:
    TamaRules() = delete;

    static constexpr int MAX_SOCKETS = 5;
    static constexpr int FEE_PER_LEVEL = 100;
    static constexpr int MERGE_STEP = 10000;

    // The asset ids in a gear's sockets (0 for an empty one), in socket order.
    static std::vector<int> sockets(const nlohmann::json& gear);
    // The gold it costs to break a gear for its tama: level x 100 for each socketed tama the
    // data knows.
    static int extractFee(const nlohmann::json& gear);
    // The tama a broken gear gives back, as new bag entries keyed after the gear's own key (the
    // server keys them alike).
    static nlohmann::json extractedTama(const nlohmann::json& gear);
    // The record a tama merges into (its id + 10000), or null.
    static const nlohmann::json* mergeTarget(int tamaId);
    // For each listed material of a record, whether a scroll or tama of the bag still answers it
    // (each bag entry answers one).
    static std::vector<bool> matchMaterials(const nlohmann::json& target, const nlohmann::json& bag);
    // What a merge of that target lacks, or "" when nothing: no target, no materials, a material
    // not matched, gold or jade not covered.
    static std::string mergeRefusal(const nlohmann::json* target);
    // The open sockets of a gear: its record's rarity, at most five.
    static int socketsOf(const nlohmann::json& gear);
};

} // namespace vk::mobile::view
