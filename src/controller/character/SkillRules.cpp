// Reading an enemy's skill rules.
#include "controller/character/SkillRules.h"

#include "controller/character/RecordReader.h"

#include <nlohmann/json.hpp>

namespace vk::controller::character {

namespace {

SkillRules::Rule readRule(const nlohmann::json& rule)
{
    SkillRules::Rule read;
    // Anything but an array leaves the positions empty, yet the rule itself still exists.
    const nlohmann::json& positions = RecordReader::field(rule, "skill");
    if (positions.is_array()) {
        for (const nlohmann::json& position : positions) {
            read.positions.push_back(RecordReader::intOf(position));
        }
    }
    // Only the exact text "serial" sets the flag.
    read.serial = RecordReader::textOf(RecordReader::field(rule, "method")) == "serial";
    return read;
}

} // namespace

SkillRules SkillRules::read(const nlohmann::json& ai)
{
    SkillRules rules;
    if (!ai.is_object() || ai.empty()) {
        return rules;
    }
    rules.any = true;
    // This key has no dash, so the loop below passes over it.
    if (const auto first = ai.find("first"); first != ai.end()) {
        rules.first = readRule(*first);
    }
    // The object iterates in text order, not by number: "100-100" comes before "50-100", so at 100
    // percent the second is the later match.
    for (auto it = ai.begin(); it != ai.end(); ++it) {
        const std::string& key = it.key();
        const auto dash = key.find('-');
        if (dash == std::string::npos) {
            continue;
        }
        // Each half is wrapped as a JSON string so that it takes the same conversion as record
        // fields: "30-60" gives lo 30 and hi 60.
        rules.bands.push_back({RecordReader::intOf(nlohmann::json(key.substr(0, dash))),
                               RecordReader::intOf(nlohmann::json(key.substr(dash + 1))),
                               readRule(it.value())});
    }
    return rules;
}

} // namespace vk::controller::character
