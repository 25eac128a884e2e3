// Field conversions of unit and server records, on the platform's JSON readers.
#include "controller/character/RecordReader.h"

#include "platform/io/Json.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

namespace vk::controller::character {

using nlohmann::json;

double RecordReader::realOf(const json& value)
{
    return plat::Json::toNumber(value);
}

int RecordReader::intOf(const json& value)
{
    return plat::Json::toInt(value);
}

std::int64_t RecordReader::int64Of(const json& value)
{
    // Tested first because unsigned values also pass the integer test below, where one above the
    // signed maximum would turn negative.
    if (value.is_number_unsigned()) {
        const auto wide = value.get<std::uint64_t>();
        return wide > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                   ? std::numeric_limits<std::int64_t>::max()
                   : static_cast<std::int64_t>(wide);
    }
    // Read directly, since a double loses digits beyond 2^53: 9007199254740993 would come back as
    // 9007199254740992.
    if (value.is_number_integer()) {
        return value.get<std::int64_t>();
    }
    const double real = std::trunc(realOf(value));
    // NaN fails both range comparisons below and would reach the cast, whose result is then
    // undefined.
    if (std::isnan(real)) {
        return 0;
    }
    // 2^63 is exact as a double; anything at or beyond it stops at the ends of the range.
    constexpr double limit = 9223372036854775808.0;
    if (real >= limit) {
        return std::numeric_limits<std::int64_t>::max();
    }
    // Strictly less, unlike the upper test: -2^63 itself fits the type, while 2^63 does not.
    if (real < -limit) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(real);
}

std::string RecordReader::textOf(const json& value)
{
    return plat::Json::toText(value);
}

const json& RecordReader::field(const json& record, const char* key)
{
    return plat::Json::field(record, key);
}

std::vector<int> RecordReader::numberList(const json& value)
{
    std::vector<int> numbers;
    if (value.is_number()) {
        numbers.push_back(intOf(value));
    } else if (value.is_string()) {
        const std::string_view text = value.get_ref<const std::string&>();
        std::size_t start = 0;
        // Ends by start passing the size: for "1,3" the last piece ends at 3, start becomes 4 and
        // the loop stops.
        while (start <= text.size()) {
            const std::size_t comma = std::min(text.find(',', start), text.size());
            const std::string_view piece = text.substr(start, comma - start);
            // Blank pieces are skipped, so "1,,3" gives 1 and 3. A piece that is not blank but
            // does not parse still takes a place, as 0.
            if (piece.find_first_not_of(" \t") != std::string_view::npos) {
                // The piece's value as numeric text reads, without making a text of it.
                const std::optional<double> parsed = plat::Json::parseNumber(piece);
                numbers.push_back(parsed ? intOf(json(*parsed)) : 0);
            }
            start = comma + 1;
        }
    }
    return numbers;
}

std::string RecordReader::idKey(const json& item)
{
    return std::to_string(intOf(field(item, "id"))) + "-" + textOf(field(item, "u"));
}

// Steps through two sorted sequences together. With names cp and hp over a record of armor, cp and
// level, armor is passed over, cp is visited as index 0, and hp finds level, so it gets no visit.
// A name out of order could be missed.
void RecordReader::walkFields(const json& record, std::span<const std::string_view> names, FieldVisit visit,
                              void* held)
{
    if (!record.is_object()) {
        return;
    }
    // The object's own map: its iterators step without the checks of the record's.
    const json::object_t& fields = record.get_ref<const json::object_t&>();
    auto entry = fields.begin();
    for (std::size_t i = 0; i < names.size() && entry != fields.end(); ++i) {
        while (entry != fields.end() && std::string_view(entry->first) < names[i]) {
            ++entry;
        }
        // The entry is not advanced after a match; the next, larger name steps past it.
        if (entry != fields.end() && std::string_view(entry->first) == names[i]) {
            visit(held, i, entry->second);
        }
    }
}

} // namespace vk::controller::character
