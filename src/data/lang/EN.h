// The English text store: language key -> text, and the default character names offered at
// sign-up, both filled from the language file.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace vk::data::lang {

struct EN
{
    std::unordered_map<std::string, std::string> texts;
    // Absent until the first "cname" line.
    std::optional<std::vector<std::string>> DEFAULT_NAMES;
};

} // namespace vk::data::lang
