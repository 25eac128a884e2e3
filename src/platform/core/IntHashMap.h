// Records kept by their integer id for direct lookup (gear, items, tama, scrolls).
#pragma once

#include <unordered_map>

namespace plat {

template <class Value> using IntHashMap = std::unordered_map<int, Value>;

} // namespace plat
