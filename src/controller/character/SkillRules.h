// The skill rules of an enemy's spawn record ("ai"): which of its skills it considers on its
// first turn, and in which bands of its HP, read from the record once.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <vector>

namespace vk::controller::character {

struct SkillRules
{
    // The skill positions of one rule (positions outside the skill list name nothing); a serial
    // rule keeps only the first usable skill among them.
    struct Rule
    {
        std::vector<int> positions;
        bool serial = false;
    };
    // A rule for HP from lo to hi percent, both included ("lo-hi").
    struct Band
    {
        int lo = 0;
        int hi = 0;
        Rule rule;
    };

    // False when the record has no rules (no object, or an empty one): the whole list applies.
    bool any = false;
    std::optional<Rule> first;
    // In the record's key order; a later band that matches wins.
    std::vector<Band> bands;

    static SkillRules read(const nlohmann::json& ai);
};

} // namespace vk::controller::character
