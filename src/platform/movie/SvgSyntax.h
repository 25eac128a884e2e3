// Reading and writing the small pieces of SVG text that movies use: numbers, colours,
// function lists ("blur(4 4)"), frame lists ("1-3 6") and XML escaping.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plat {

struct SvgSyntax
{
    // One "name(arguments)" item of a list such as a transform or a filter list.
    struct Function
    {
        std::string name;
        std::string arguments;
    };

    // Skips white space and at most one comma.
    static void skipSeparators(std::string_view& text);
    // Reads one SVG number from the front of text (sign, fraction, exponent); nullopt when
    // none is there or it is not finite.
    static std::optional<double> readNumber(std::string_view& text);
    // Every number of text; nullopt when anything else is in it.
    static std::optional<std::vector<double>> numbers(std::string_view text);
    // "name(args) name(args)"; nullopt when malformed.
    static std::optional<std::vector<Function>> functions(std::string_view text);
    // "1: a; 5: b" entries of frame number and text, kept in order; nullopt when malformed.
    static std::optional<std::vector<std::pair<int, std::string>>> frameEntries(std::string_view text);
    // "1-3 6 8-9" ranges as [first, last] pairs; nullopt when malformed or a range is reversed.
    static std::optional<std::vector<std::pair<int, int>>> frameRanges(std::string_view text);
    // "#rgb", "#rrggbb", "rgb(r, g, b)" or a basic colour name, as 0xRRGGBB.
    static std::optional<std::uint32_t> color(std::string_view text);

    // The shortest text that reads back as value.
    static std::string formatNumber(double value);
    static std::string formatColor(std::uint32_t rgb);
    // Text safe inside an XML attribute value or element content.
    static std::string escape(std::string_view text);
    // Removes what XML 1.0 cannot carry (bad UTF-8, control characters); true when it changed text.
    static bool cleanText(std::string& text);
    static std::string_view trim(std::string_view text);
};

} // namespace plat
