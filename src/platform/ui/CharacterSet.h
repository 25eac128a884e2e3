// The characters a text input lets the player type, written as a pattern of single characters
// and ranges: "a-zA-Z0-9._-". A backslash takes the next character as it is ("\\-", "\\\\"); a
// "-" at the start or the end stands for itself. The empty pattern allows everything.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plat::ui {

class CharacterSet
{
public:
    CharacterSet() = default;
    explicit CharacterSet(std::string_view pattern);

    bool allowsEverything() const { return _pattern.empty(); }
    bool allows(char32_t code) const;
    const std::string& pattern() const { return _pattern; }

private:
    std::string _pattern;
    std::vector<std::pair<char32_t, char32_t>> _ranges;
};

} // namespace plat::ui
