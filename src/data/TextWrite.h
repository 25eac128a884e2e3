// The answer of a static table to a language line that writes one of its texts, and the reading of
// the row positions that such a line names ("task-0-4-desc" names positions 0 and 4).
#pragma once

#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace vk::data {

struct TextWrite
{
    // True when the text was stored.
    bool ok = false;
    // What failed, for the language file's error line; empty when ok.
    std::string error;

    explicit operator bool() const { return ok; }

    static TextWrite done() { return {true, {}}; }
    static TextWrite failed(std::string what) { return {false, std::move(what)}; }

    // A row position written as decimal digits only ("0", "12", "012"); anything else is none.
    static std::optional<int> parseIndex(std::string_view text)
    {
        int value = 0;
        if (text.empty() || text.front() < '0' || text.front() > '9') {
            return std::nullopt;
        }
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec != std::errc() || end != text.data() + text.size()) {
            return std::nullopt;
        }
        return value;
    }
};

} // namespace vk::data
