// Village buttons the build hides until the server's interface switches turn them on.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace vk::data {

struct UIData
{
    // Scene name -> names of the buttons hidden in that scene.
    static const std::map<std::string, std::vector<std::string>>& BUTTON_DISABLED()
    {
        static const std::map<std::string, std::vector<std::string>> hidden = {
            {"MainScene", {"btnEvent", "btnCode"}},
        };
        return hidden;
    }
};

} // namespace vk::data
