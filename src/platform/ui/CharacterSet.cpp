#include "platform/ui/CharacterSet.h"

#include "platform/ui/Utf8.h"

#include <algorithm>

namespace plat::ui {

CharacterSet::CharacterSet(std::string_view pattern) : _pattern(utf8::sanitize(pattern))
{
    const std::u32string codes = utf8::decode(_pattern);
    std::size_t i = 0;
    // The next character of the pattern, a backslash taking the one after it as it is.
    auto next = [&](bool& escaped) {
        escaped = codes[i] == U'\\' && i + 1 < codes.size();
        if (escaped) {
            ++i;
        }
        return codes[i++];
    };
    while (i < codes.size()) {
        bool escaped = false;
        char32_t low = next(escaped);
        if (i + 1 < codes.size() && codes[i] == U'-') {
            ++i; // a range: low - high
            char32_t high = next(escaped);
            _ranges.emplace_back(std::min(low, high), std::max(low, high));
        } else {
            _ranges.emplace_back(low, low);
        }
    }
}

bool CharacterSet::allows(char32_t code) const
{
    if (allowsEverything()) {
        return true;
    }
    return std::any_of(_ranges.begin(), _ranges.end(),
                       [code](const auto& range) { return code >= range.first && code <= range.second; });
}

} // namespace plat::ui
