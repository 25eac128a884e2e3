/*
 * Stores factories by class name, each with the base type it was registered under. The templates
 * in the header wrap and unwrap the typed factory, while the code here does the checks that need
 * no type parameter.
 */
#include "platform/core/ClassRegistry.h"

#include <algorithm>

namespace plat {

ClassRegistry& ClassRegistry::instance()
{
    static ClassRegistry registry;
    return registry;
}

void ClassRegistry::addEntry(const std::string& name, std::type_index base, std::any factory)
{
    if (name.empty()) {
        throw std::invalid_argument("ClassRegistry::add :: empty class name");
    }
    if (_entries.count(name)) {
        throw std::logic_error("ClassRegistry::add :: class already registered >> " + name);
    }
    _entries.emplace(name, Entry{base, std::move(factory)});
}

const std::any& ClassRegistry::find(const std::string& name, std::type_index base) const
{
    auto it = _entries.find(name);
    if (it == _entries.end()) {
        throw ClassNotFoundError("ClassRegistry::create :: class not found >> " + name);
    }
    // The base must match exactly, as a parent type does not count. The cast in create() relies on
    // this to find the factory type it expects.
    if (it->second.base != base) {
        throw ClassNotFoundError("ClassRegistry::create :: class is registered as another type >> " + name);
    }
    return it->second.factory;
}

std::vector<std::string> ClassRegistry::names() const
{
    std::vector<std::string> result;
    result.reserve(_entries.size());
    for (const auto& [name, entry] : _entries) {
        result.push_back(name);
    }
    // The map has no defined order, so sorting makes the result repeatable.
    std::sort(result.begin(), result.end());
    return result;
}

} // namespace plat
