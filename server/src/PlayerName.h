// The rule for character names: plain text of 1 to MAX_LENGTH characters, no control characters.
#pragma once

#include <string>

namespace server {

class PlayerName
{
public:
    static constexpr std::size_t MAX_LENGTH = 16;

    // The name with surrounding blanks removed; throws CallError when it breaks the rule.
    static std::string validate(const std::string& name);
};

} // namespace server
