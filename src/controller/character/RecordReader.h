// Reads the fields of unit records and other server records the way the runtime converts them
// (the platform's JSON readers), plus the few readings the character model adds: 64-bit times,
// comma lists of numbers and the id-u key of an owned copy.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace vk::controller::character {

class RecordReader
{
public:
    RecordReader() = delete;

    // A number as it is, a boolean as 1 or 0, numeric text by its value, anything else 0.
    static double realOf(const nlohmann::json& value);
    // The runtime's integer conversion: truncate toward zero and wrap to 32 bits; NaN, the
    // infinities and anything not numeric give 0.
    static int intOf(const nlohmann::json& value);
    // Times and other wide values: truncate toward zero, clamped to the 64-bit range.
    static std::int64_t int64Of(const nlohmann::json& value);
    // Text as it is, a number as the runtime writes it ("5", "1.5"), a boolean as "true" or
    // "false", anything else "".
    static std::string textOf(const nlohmann::json& value);

    // The field of a record, or a null value when the record is not an object or lacks it.
    static const nlohmann::json& field(const nlohmann::json& record, const char* key);
    // A comma-separated list of numbers ("1,3"), or one number; anything else is empty.
    static std::vector<int> numberList(const nlohmann::json& value);
    // The key text of one owned copy: id + "-" + u.
    static std::string idKey(const nlohmann::json& item);

    // Calls visit(i, value) for each names[i] the record holds, in one walk along it: names must
    // be in key order (as a record object keeps its keys). What field() of each name finds.
    template <class Visit>
    static void forFields(const nlohmann::json& record, std::span<const std::string_view> names,
                          Visit&& visit)
    {
        // The visitor is called through a plain pointer: a record read at every unit's join
        // wraps nothing and allocates nothing for it.
        using Held = std::remove_reference_t<Visit>;
        walkFields(
            record, names,
            [](void* held, std::size_t index, const nlohmann::json& value) {
                (*static_cast<Held*>(held))(index, value);
            },
            const_cast<void*>(static_cast<const void*>(std::addressof(visit))));
    }

private:
    using FieldVisit = void (*)(void* held, std::size_t index, const nlohmann::json& value);
    static void walkFields(const nlohmann::json& record, std::span<const std::string_view> names,
                           FieldVisit visit, void* held);
};

} // namespace vk::controller::character
