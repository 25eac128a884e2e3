// List helpers the game needs where the standard library has no one-word form: the field of
// every element, the elements without repeats, and the element with the least key.
#pragma once

#include <algorithm>
#include <concepts>
#include <functional>
#include <iterator>
#include <ranges>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

namespace plat {

// The projection of every element, in order ("the ids of the units").
template <std::ranges::input_range R, class Proj> auto pluck(R&& range, Proj proj)
{
    using Value = std::remove_cvref_t<std::invoke_result_t<Proj&, std::ranges::range_reference_t<R>>>;
    std::vector<Value> out;
    if constexpr (std::ranges::sized_range<R>) {
        out.reserve(std::ranges::size(range));
    }
    for (auto&& element : range) {
        out.push_back(std::invoke(proj, element));
    }
    return out;
}

// The elements whose key was not seen before, in order: the first occurrence wins.
template <std::ranges::input_range R, class KeyFn> auto uniqueBy(R&& range, KeyFn key)
{
    using Element = std::ranges::range_value_t<R>;
    using Key = std::remove_cvref_t<std::invoke_result_t<KeyFn&, std::ranges::range_reference_t<R>>>;
    std::vector<Element> out;
    if constexpr (requires(const Key& k) { std::hash<Key>{}(k); }) {
        std::unordered_set<Key> seen;
        for (auto&& element : range) {
            if (seen.insert(std::invoke(key, element)).second) {
                out.push_back(element);
            }
        }
    } else {
        std::vector<Key> seen;
        for (auto&& element : range) {
            Key k = std::invoke(key, element);
            if (std::find(seen.begin(), seen.end(), k) == seen.end()) {
                seen.push_back(std::move(k));
                out.push_back(element);
            }
        }
    }
    return out;
}

// The distinct elements, in order of their first occurrence.
template <std::ranges::input_range R> auto unique(R&& range)
{
    return uniqueBy(std::forward<R>(range), std::identity{});
}

// The first element with the least key, or null for an empty range. Ties go to the earlier
// element, which the battle's nearest-target and nearest-cell rules depend on.
template <std::ranges::forward_range R, class KeyFn>
auto minBy(R& range, KeyFn key) -> decltype(&*std::ranges::begin(range))
{
    auto best = std::ranges::begin(range);
    const auto end = std::ranges::end(range);
    if (best == end) {
        return nullptr;
    }
    auto bestKey = std::invoke(key, *best);
    for (auto it = std::next(best); it != end; ++it) {
        auto k = std::invoke(key, *it);
        if (k < bestKey) {
            best = it;
            bestKey = std::move(k);
        }
    }
    return &*best;
}

} // namespace plat
