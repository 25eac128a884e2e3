/*
 * Reads the small notations found in movie attributes (numbers, function lists, frame lists,
 * colours) and writes numbers, colours and text back in a form fit for XML. The low-level readers
 * take a view by reference and cut off what they accept, leaving it unchanged on failure. The list
 * readers trim, then alternate between reading an item and skipping what separates it from the
 * next. One bad item rejects the whole list, while an empty text is a valid empty list. No state
 * is kept between calls.
 */
#include "platform/movie/SvgSyntax.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace plat {

namespace {

bool isSpace(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\f';
}

bool isDigit(char ch)
{
    return ch >= '0' && ch <= '9';
}

// Reads unsigned digits only; a sign is refused.
std::optional<int> readInt(std::string_view& text)
{
    std::size_t i = 0;
    while (i < text.size() && isDigit(text[i])) {
        ++i;
    }
    // Nine digits reach at most 999999999, which fits a 32-bit int, so the conversion below needs
    // no overflow check.
    if (i == 0 || i > 9) {
        return std::nullopt;
    }
    int value = 0;
    std::from_chars(text.data(), text.data() + i, value);
    text.remove_prefix(i);
    return value;
}

} // namespace

std::string_view SvgSyntax::trim(std::string_view text)
{
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Takes at most one comma, with spaces around it. In "1,,2" the second comma stays and the next
// read fails, whereas a single trailing comma passes.
void SvgSyntax::skipSeparators(std::string_view& text)
{
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    if (!text.empty() && text.front() == ',') {
        text.remove_prefix(1);
        while (!text.empty() && isSpace(text.front())) {
            text.remove_prefix(1);
        }
    }
}

// Takes the longest number at the front and leaves the rest, so numbers may touch as SVG allows:
// "10-5" reads as 10 then -5, and ".5.5" as 0.5 twice.
std::optional<double> SvgSyntax::readNumber(std::string_view& text)
{
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    std::size_t digits = 0;
    while (i < text.size() && isDigit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) {
            ++i;
            ++digits;
        }
    }
    // Digits on either side of the point count together: "5." and ".5" are numbers, "." and "-"
    // are not.
    if (digits == 0) {
        return std::nullopt;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            ++j;
        }
        // An e belongs to the number only when digits follow it. "2em" gives 2 and leaves "em" for
        // the caller.
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j])) {
                ++j;
            }
            i = j;
        }
    }
    // from_chars takes no leading plus.
    std::size_t start = text[0] == '+' ? 1 : 0;
    double value = 0;
    auto [end, error] = std::from_chars(text.data() + start, text.data() + i, value);
    // A value out of a double's range, such as 1e999, is refused here.
    if (error != std::errc() || end != text.data() + i || !std::isfinite(value)) {
        return std::nullopt;
    }
    text.remove_prefix(i);
    return value;
}

std::optional<std::vector<double>> SvgSyntax::numbers(std::string_view text)
{
    std::vector<double> result;
    text = trim(text);
    while (!text.empty()) {
        auto value = readNumber(text);
        if (!value) {
            return std::nullopt;
        }
        result.push_back(*value);
        skipSeparators(text);
    }
    return result;
}

std::optional<std::vector<SvgSyntax::Function>> SvgSyntax::functions(std::string_view text)
{
    std::vector<Function> result;
    text = trim(text);
    while (!text.empty()) {
        // Pairs the first "(" with the first ")", so arguments cannot nest: "a(b(c))" leaves a
        // stray ")" and is rejected. "translate(1 2) scale(2)" gives two entries, in the order
        // written.
        std::size_t open = text.find('(');
        std::size_t close = text.find(')');
        if (open == std::string_view::npos || close == std::string_view::npos || close < open) {
            return std::nullopt;
        }
        std::string_view name = trim(text.substr(0, open));
        if (name.empty()) {
            return std::nullopt;
        }
        for (char ch : name) {
            // The cast matters: isalnum is undefined for a negative char, which bytes above 127
            // are where char is signed.
            if (!(std::isalnum(static_cast<unsigned char>(ch)) || ch == '-')) {
                return std::nullopt;
            }
        }
        result.push_back({std::string(name), std::string(trim(text.substr(open + 1, close - open - 1)))});
        text.remove_prefix(close + 1);
        skipSeparators(text);
    }
    return result;
}

// Reads "1:a; 5:b" as (1, "a") and (5, "b"). Empty entries between semicolons are skipped, but an
// empty value as in "3:" is kept. Order and duplicate frames stay as written, and a value may
// contain colons but no semicolon.
std::optional<std::vector<std::pair<int, std::string>>> SvgSyntax::frameEntries(std::string_view text)
{
    std::vector<std::pair<int, std::string>> result;
    text = trim(text);
    while (!text.empty()) {
        std::size_t end = text.find(';');
        std::string_view entry = trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : trim(text.substr(end + 1));
        if (entry.empty()) {
            continue;
        }
        auto frame = readInt(entry);
        entry = trim(entry);
        if (!frame || entry.empty() || entry.front() != ':') {
            return std::nullopt;
        }
        entry.remove_prefix(1);
        result.emplace_back(*frame, std::string(trim(entry)));
    }
    return result;
}

// Reads "1-3, 7" as (1, 3) and (7, 7), both ends included. No space may stand around the dash: "1
// - 3" ends the first range at 1 and then fails on the dash. Ranges are neither sorted nor merged.
std::optional<std::vector<std::pair<int, int>>> SvgSyntax::frameRanges(std::string_view text)
{
    std::vector<std::pair<int, int>> result;
    text = trim(text);
    while (!text.empty()) {
        auto first = readInt(text);
        if (!first) {
            return std::nullopt;
        }
        int last = *first;
        if (!text.empty() && text.front() == '-') {
            text.remove_prefix(1);
            auto end = readInt(text);
            if (!end || *end < *first) {
                return std::nullopt;
            }
            last = *end;
        }
        // Something must separate two ranges, which refuses "3x" and "1-2-3".
        if (!text.empty() && !isSpace(text.front()) && text.front() != ',') {
            return std::nullopt;
        }
        result.emplace_back(*first, last);
        skipSeparators(text);
    }
    return result;
}

std::optional<std::uint32_t> SvgSyntax::color(std::string_view text)
{
    static const std::array<std::pair<std::string_view, std::uint32_t>, 17> named{{
        {"black", 0x000000},
        {"silver", 0xC0C0C0},
        {"gray", 0x808080},
        {"grey", 0x808080},
        {"white", 0xFFFFFF},
        {"maroon", 0x800000},
        {"red", 0xFF0000},
        {"purple", 0x800080},
        {"fuchsia", 0xFF00FF},
        {"green", 0x008000},
        {"lime", 0x00FF00},
        {"olive", 0x808000},
        {"yellow", 0xFFFF00},
        {"navy", 0x000080},
        {"blue", 0x0000FF},
        {"teal", 0x008080},
        {"aqua", 0x00FFFF},
    }};
    text = trim(text);
    if (!text.empty() && text.front() == '#') {
        std::string_view hex = text.substr(1);
        if (hex.size() != 3 && hex.size() != 6) {
            return std::nullopt;
        }
        std::uint32_t value = 0;
        auto [end, error] = std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
        if (error != std::errc() || end != hex.data() + hex.size()) {
            return std::nullopt;
        }
        if (hex.size() == 3) {
            // Multiplying by 17 doubles a hex digit (0xA * 17 = 0xAA), so #fa3 becomes 0xFFAA33.
            std::uint32_t r = (value >> 8) & 0xF, g = (value >> 4) & 0xF, b = value & 0xF;
            value = (r * 17) << 16 | (g * 17) << 8 | (b * 17);
        }
        return value;
    }
    if (text.substr(0, 4) == "rgb(" && text.back() == ')') {
        // The size is at least 5 here: a bare "rgb(" does not end in ")".
        std::string_view inside = text.substr(4, text.size() - 5);
        std::uint32_t value = 0;
        for (int i = 0; i < 3; ++i) {
            skipSeparators(inside);
            auto channel = readNumber(inside);
            if (!channel) {
                return std::nullopt;
            }
            double v = *channel;
            if (!inside.empty() && inside.front() == '%') {
                inside.remove_prefix(1);
                v = v * 255.0 / 100.0;
            }
            // Each channel pushes the earlier ones up by 8 bits, leaving red on top. "rgb(300,
            // 50%, 0)" clamps 300 to 255 and rounds 127.5 to 128, giving 0xFF8000.
            value = value << 8 | static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 255.0)));
        }
        skipSeparators(inside);
        if (!inside.empty()) {
            return std::nullopt;
        }
        return value;
    }
    for (const auto& [name, value] : named) {
        // Names match exactly, so "Red" is not found.
        if (text == name) {
            return value;
        }
    }
    return std::nullopt;
}

std::string SvgSyntax::formatNumber(double value)
{
    if (!std::isfinite(value)) {
        return "0";
    }
    // Also catches negative zero, which to_chars would write as "-0".
    if (value == 0) {
        return "0";
    }
    std::array<char, 32> buffer{};
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // and does so whatever the locale.
    auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return error == std::errc() ? std::string(buffer.data(), end) : std::string("0");
}

std::string SvgSyntax::formatColor(std::uint32_t rgb)
{
    std::array<char, 8> buffer{};
    // The mask holds the value to six digits, which with "#" and the closing null fill the 8 bytes
    // exactly.
    std::snprintf(buffer.data(), buffer.size(), "#%06x", rgb & 0xFFFFFFu);
    return buffer.data();
}

std::string SvgSyntax::escape(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (char ch : text) {
        switch (ch) {
        case '&':
            result += "&amp;";
            break;
        case '<':
            result += "&lt;";
            break;
        case '>':
            result += "&gt;";
            break;
        case '"':
            result += "&quot;";
            break;
        case '\'':
            result += "&apos;";
            break;
        // Line breaks and tabs are written as references because an XML parser turns raw ones in
        // an attribute into spaces, and a raw "\r" in content into "\n".
        case '\n':
            result += "&#10;";
            break;
        case '\t':
            result += "&#9;";
            break;
        case '\r':
            result += "&#13;";
            break;
        default:
            result += ch;
        }
    }
    return result;
}

// Removes what XML 1.0 cannot carry: most control characters, malformed UTF-8, surrogates, U+FFFE
// and U+FFFF. Returns whether anything was removed; if not, text is left untouched.
bool SvgSyntax::cleanText(std::string& text)
{
    std::string result;
    bool changed = false;
    std::size_t i = 0;
    auto drop = [&](std::size_t count) {
        changed = true;
        i += count;
    };
    while (i < text.size()) {
        auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') {
                drop(1);
                continue;
            }
            result += static_cast<char>(byte);
            ++i;
            continue;
        }
        // Length announced by the lead byte. Stray continuation bytes (0x80 to 0xBF) and the leads
        // 0xC0 and 0xC1, which could only start overlong forms, get 0.
        std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC2 ? 2 : 0;
        if (length == 0 || byte > 0xF4 || i + length > text.size()) {
            drop(1);
            continue;
        }
        // Keeps the lead byte's payload bits: 5, 4 or 3 of them for lengths 2, 3 and 4. For C3 A9
        // this is 3, and the loop makes it 3 << 6 | 0x29 = 0xE9.
        std::uint32_t code = byte & (0xFF >> (length + 1));
        bool valid = true;
        for (std::size_t k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            code = code << 6 | (next & 0x3F);
        }
        bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
        bool unusable =
            (code >= 0xD800 && code <= 0xDFFF) || code == 0xFFFE || code == 0xFFFF || code > 0x10FFFF;
        if (!valid || overlong || unusable) {
            // Drops just the lead byte and tries again at the next one, so a good character after
            // a broken sequence survives. Leftover continuation bytes then fall one by one.
            drop(1);
            continue;
        }
        result.append(text, i, length);
        i += length;
    }
    if (changed) {
        text = std::move(result);
    }
    return changed;
}

} // namespace plat
