// The rules of a guardian's growth that the guardian screen and the local server share: the XP a
// fusion material gives, the fusion fee, which bag entries may be fed, the successor a guardian
// evolves into, how an evolution's materials are matched, and the checks on a fusion's reply.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vk::controller::character {

class GuardianGrowth
{
public:
    // A record by asset id, or null.
    using Lookup = std::function<const nlohmann::json*(int id)>;

    // At most this many materials go into one fusion.
    static constexpr int MAX_MATERIALS = 5;
    // Gold per material and per level of the guardian fed.
    static constexpr int FEE_PER_LEVEL = 20;

    // The XP one material gives (rounded half up); 0 for a kind that cannot be fed.
    static int materialXp(const nlohmann::json& material, const Lookup& records);
    // The sum of the rounded gains.
    static int fusionXp(const std::vector<nlohmann::json>& materials, const Lookup& records);
    static int fusionFee(std::size_t materials, int level);
    // Scrolls, tama, guardians and guardian food.
    static bool isFusionKind(int id);
    // The bag entries that may be fed to the guardian, in bag order: never the guardian itself
    // and never an equipped guardian (equipped holds the equipped guardians' entries).
    static nlohmann::json fusionMaterials(const nlohmann::json& bag, const nlohmann::json& guardian,
                                          const std::vector<nlohmann::json>& equipped);
    // Whether the guardian entry is at or above its record's top level.
    static bool atTopLevel(const nlohmann::json& guardian, const Lookup& records);

    // The guardian record a guardian evolves into: the one whose dependency is its id. Both the
    // evolve tab and the evolution ask here. Null when it evolves into nothing.
    static const nlohmann::json* successorOf(int id);
    // For each listed material, in list order, the index of the first bag entry not yet taken
    // with that id among the scrolls and guardians, never the entry whose u is exceptU; -1 when
    // none is left.
    static std::vector<int> matchMaterials(const nlohmann::json& bag, const std::vector<int>& listed,
                                           const std::string& exceptU);

    // A fusion reply whose fields were checked against the guardian sent.
    struct FusionResult
    {
        int xp = 0;
        double bonus = 1;
        nlohmann::json guardian;
        // Asset ids of the raised skills.
        std::vector<int> skills;
    };
    // The reply read, or nothing when it refuses the fusion or its guardian is not the one sent
    // (another id or u, a level below 1, a negative XP). A bonus that is not a positive number
    // reads as 1; skillUp entries that name no skill are dropped.
    static std::optional<FusionResult> readFusionReply(const nlohmann::json& reply,
                                                       const nlohmann::json& sent, const Lookup& records);
    // Whether a reply is the server's refusal of the call (status -1).
    static bool refused(const nlohmann::json& reply);
};

} // namespace vk::controller::character
