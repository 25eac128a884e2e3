// Keeps the class registry as a test found it: whatever got registered while the scope lived
// (the game entry's views, a test's fakes) is removed again when it ends, so tests run in one
// process do not see each other's classes.
#pragma once

#include "platform/core/ClassRegistry.h"

#include <algorithm>
#include <string>
#include <vector>

namespace testing_support {

class ClassRegistryScope
{
public:
    ClassRegistryScope() : _before(plat::ClassRegistry::instance().names()) {}
    ~ClassRegistryScope()
    {
        auto& registry = plat::ClassRegistry::instance();
        for (const std::string& name : registry.names()) {
            if (!std::binary_search(_before.begin(), _before.end(), name)) {
                registry.remove(name);
            }
        }
    }
    ClassRegistryScope(const ClassRegistryScope&) = delete;
    ClassRegistryScope& operator=(const ClassRegistryScope&) = delete;

private:
    std::vector<std::string> _before;
};

} // namespace testing_support
