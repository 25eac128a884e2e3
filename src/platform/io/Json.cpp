/*
 * Parses JSON text and reads the resulting values under loose conversion rules, in which numbers,
 * booleans and numeric texts stand in for one another. A field reader looks its key up through
 * field, which yields either the record's own element or one shared null, and hands that to the
 * matching converter, where null leads to the fallback. Texts become numbers through parseNumber,
 * and numbers become texts through numberText, so the converters and looseEquals agree on what a
 * numeric text is. The only shared state is a few constants built on first use.
 */
#include "platform/io/Json.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace plat {

namespace {

constexpr double TWO_TO_32 = 4294967296.0;

// Truncates toward zero and wraps modulo 2^32 into the signed range; NaN and the infinities give 0.
int wrapToInt32(double value)
{
    // Most numbers already fit: truncating them is all the wrap does.
    if (value >= -2147483648.0 && value <= 2147483647.0) {
        return static_cast<int>(value);
    }
    // NaN fails both comparisons above and so arrives here together with the infinities.
    if (!std::isfinite(value)) {
        return 0;
    }
    // 4294967301.5 is cut to 4294967301 and leaves 5. The remainder keeps the sign of the value,
    // so -2147483649 stays negative and is lifted by 2^32 to 2147483647.
    double wrapped = std::fmod(std::trunc(value), TWO_TO_32);
    if (wrapped < 0) {
        wrapped += TWO_TO_32;
    }
    // The value is now within 0 to 2^32 - 1. Going through the unsigned type makes the upper half
    // wrap to negative, as 3000000000 does to -1294967296; a direct cast of such a double to int
    // would be undefined.
    return static_cast<int>(static_cast<std::uint32_t>(wrapped));
}

// The blanks the runtime strips around a numeric text: ASCII white space, line ends, and the
// no-break space, byte order mark, line and paragraph separators and ideographic space in UTF-8.
constexpr std::array<std::string_view, 11> BLANKS = {
    " ",        "\t",           "\n",           "\v",           "\f",           "\r",
    "\xC2\xA0", "\xEF\xBB\xBF", "\xE2\x80\xA8", "\xE2\x80\xA9", "\xE3\x80\x80",
};

// First and last bytes of the blanks above: most texts have neither at their ends, and are then
// left without comparing every blank at both ends.
bool mayStartBlank(unsigned char c)
{
    // The range from tab to carriage return covers the five ASCII control blanks of the table. A
    // blank added to the table needs its first byte here and its last byte in mayEndBlank, or
    // trimBlanks may stop before trying it.
    return c == ' ' || (c >= '\t' && c <= '\r') || c == 0xC2 || c == 0xE2 || c == 0xE3 || c == 0xEF;
}

bool mayEndBlank(unsigned char c)
{
    // A match is only a hint: 0xA0 also ends other UTF-8 characters. trimBlanks then compares
    // whole blanks and removes nothing.
    return c == ' ' || (c >= '\t' && c <= '\r') || c == 0xA0 || c == 0xBF || c == 0xA8 || c == 0xA9 ||
           c == 0x80;
}

// Returns a view into the caller's text. Passes repeat because blanks can come in another order
// than the table's: from "\t 5" the first pass takes the tab and the second the space. A pass that
// removes nothing ends the loop.
std::string_view trimBlanks(std::string_view text)
{
    bool trimmed = true;
    while (trimmed && !text.empty() &&
           (mayStartBlank(static_cast<unsigned char>(text.front())) ||
            mayEndBlank(static_cast<unsigned char>(text.back())))) {
        trimmed = false;
        for (std::string_view blank : BLANKS) {
            if (text.starts_with(blank)) {
                text.remove_prefix(blank.size());
                trimmed = true;
            }
            if (text.ends_with(blank)) {
                text.remove_suffix(blank.size());
                trimmed = true;
            }
        }
    }
    return text;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Returns -1 for a character that is no hexadecimal digit, which parseHex takes as failure.
int hexValue(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Expects the digits after the "0x". "1F" gives 1 * 16 + 15 = 31. Summing in a double lets long
// texts grow without integer overflow, at the cost of precision beyond 53 bits.
std::optional<double> parseHex(std::string_view digits)
{
    if (digits.empty()) {
        return std::nullopt;
    }
    double value = 0;
    for (char c : digits) {
        int v = hexValue(c);
        if (v < 0) {
            return std::nullopt;
        }
        value = value * 16 + v;
    }
    return value;
}

// A decimal literal without sign: digits with an optional fraction (at least one digit in all)
// and an optional exponent.
std::optional<double> parseUnsignedDecimal(std::string_view text)
{
    // Only this exact spelling counts. The scan below refuses the other names that from_chars
    // would accept, such as "inf" and "nan".
    if (text == "Infinity") {
        return std::numeric_limits<double>::infinity();
    }
    std::size_t i = 0;
    std::size_t mantissaDigits = 0;
    while (i < text.size() && isDigit(text[i])) {
        ++i;
        ++mantissaDigits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) {
            ++i;
            ++mantissaDigits;
        }
    }
    // Digits on either side of the point are enough, so "7." and ".5" pass while "." and ".e5" do
    // not.
    if (mantissaDigits == 0) {
        return std::nullopt;
    }
    bool negativeExponent = false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            negativeExponent = text[i] == '-';
            ++i;
        }
        std::size_t exponentStart = i;
        while (i < text.size() && isDigit(text[i])) {
            ++i;
        }
        // An exponent sign or letter without digits, as in "1e" or "1e+", spoils the whole text.
        if (i == exponentStart) {
            return std::nullopt;
        }
    }
    // The whole text has to be used up: "12px" stops at the "p" and gives no value.
    if (i != text.size()) {
        return std::nullopt;
    }
    double value = 0;
    // from_chars ignores the locale and takes no leading plus, which parseNumber has already
    // removed.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // Too large overflows to infinity, too small underflows to zero, as in the runtime.
        return negativeExponent ? 0.0 : std::numeric_limits<double>::infinity();
    }
    if (ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Stands in for an element that is not there. It lives until the program ends, so references to it
// do not dangle.
const nlohmann::json& sharedNull()
{
    static const nlohmann::json value;
    return value;
}

} // namespace

bool Json::parse(std::string_view text, nlohmann::json& out, std::string* error)
{
    try {
        // Without exceptions first: text from outside is often not JSON at all, and throwing for
        // each such text costs more than the parse. The message is made only when asked for.
        out = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
        if (!out.is_discarded()) {
            return true;
        }
        // A failed parse leaves a discarded value, which is not the same as null, so it is
        // replaced before returning.
        out = nullptr;
        if (!error) {
            return false;
        }
        out = nlohmann::json::parse(text.begin(), text.end());
        return true; // not reached: the same text fails again, with its message
    } catch (const std::exception& e) {
        if (error) {
            *error = e.what();
        }
    } catch (...) {
        if (error) {
            *error = "Json::parse :: unknown failure";
        }
    }
    // Reached after a caught exception. Setting null again covers one thrown by the first parse,
    // before the reset above.
    out = nullptr;
    return false;
}

std::optional<double> Json::parseNumber(std::string_view text)
{
    // Plain digits, the usual case ("5", "2100101"), read as they stand: the same value.
    if (!text.empty() && text.size() <= 9 && std::all_of(text.begin(), text.end(), isDigit)) {
        // Nine digits reach 999999999 at most, which fits an int; ten could pass 2147483647.
        int value = 0;
        for (char c : text) {
            value = value * 10 + (c - '0');
        }
        return value;
    }
    text = trimBlanks(text);
    // Empty text and text of blanks only are the number 0, not a failure, so toInt and toNumber
    // give 0 for them and not the fallback.
    if (text.empty()) {
        return 0.0;
    }
    // Tested before the sign is removed, so a signed "-0x1F" goes to the decimal reader and is
    // refused at the "x". A bare "0x" ends the same way.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        return parseHex(text.substr(2));
    }
    bool negative = false;
    // One sign is taken off at most: "-Infinity" works, while "+-5" and "- 5" give no value.
    if (text[0] == '+' || text[0] == '-') {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    std::optional<double> value = parseUnsignedDecimal(text);
    if (value && negative) {
        *value = -*value;
    }
    return value;
}

std::string Json::numberText(double value)
{
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-Infinity" : "Infinity";
    }
    // Negative zero compares equal too, so its sign is dropped.
    if (value == 0) {
        return "0";
    }
    // The shortest round-trip digits, in the form d.ddde±x.
    std::array<char, 64> buffer{};
    auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::scientific);
    std::string_view scientific(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));

    std::string out;
    if (scientific.front() == '-') {
        out += '-';
        scientific.remove_prefix(1);
    }
    // Splits the text into bare digits and an exponent: 1500 is written as 1.5e+03 and becomes the
    // digits "15" with exponent 3.
    std::size_t ePos = scientific.find('e');
    std::string digits;
    for (char c : scientific.substr(0, ePos)) {
        if (c != '.') {
            digits += c;
        }
    }
    int exponent = 0;
    std::string_view exponentText = scientific.substr(ePos + 1);
    // from_chars accepts a minus but not a plus, so the plus has to go first.
    if (!exponentText.empty() && exponentText.front() == '+') {
        exponentText.remove_prefix(1);
    }
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);

    const int k = static_cast<int>(digits.size());
    const int n = exponent + 1; // the decimal point sits after n digits
    if (k <= n && n <= 21) {
        // An integral value: 1500 has k = 2 and n = 4, so two zeros follow "15". The limit of 21
        // still writes 1e20 in full.
        out += digits;
        out.append(static_cast<std::size_t>(n - k), '0');
    } else if (0 < n && n <= 21) {
        // The point falls among the digits: 12.5 has the digits "125" and n = 2.
        out += digits.substr(0, static_cast<std::size_t>(n));
        out += '.';
        out += digits.substr(static_cast<std::size_t>(n));
    } else if (-6 < n && n <= 0) {
        // A small fraction: 0.00015 has the digits "15" and n = -3, so three zeros go between the
        // point and the digits. The smallest power of ten written this way is 0.000001, with n =
        // -5.
        out += "0.";
        out.append(static_cast<std::size_t>(-n), '0');
        out += digits;
    } else {
        // Exponent form for the rest: 1e21 has n = 22 and gives "1e+21", 1e-7 has n = -6 and gives
        // "1e-7". The exponent is written without the padding zero that to_chars adds.
        out += digits[0];
        if (k > 1) {
            out += '.';
            out += digits.substr(1);
        }
        out += 'e';
        out += n - 1 < 0 ? '-' : '+';
        out += std::to_string(std::abs(n - 1));
    }
    return out;
}

// Integers beyond 2^53 are rounded to a double before they wrap: 9007199254740993 becomes
// 9007199254740992, a multiple of 2^32, and gives 0.
int Json::toInt(const nlohmann::json& value, int fallback)
{
    switch (value.type()) {
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float:
        // Through a double, as the runtime holds every number.
        return wrapToInt32(value.get<double>());
    case nlohmann::json::value_t::boolean:
        return value.get<bool>() ? 1 : 0;
    case nlohmann::json::value_t::string:
        // The fallback is for texts that are no number. "Infinity" is one, so it gives 0 through
        // the wrap.
        if (auto number = parseNumber(value.get_ref<const std::string&>())) {
            return wrapToInt32(*number);
        }
        return fallback;
    default:
        return fallback;
    }
}

double Json::toNumber(const nlohmann::json& value, double fallback)
{
    switch (value.type()) {
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float:
        return value.get<double>();
    case nlohmann::json::value_t::boolean:
        return value.get<bool>() ? 1.0 : 0.0;
    case nlohmann::json::value_t::string:
        return parseNumber(value.get_ref<const std::string&>()).value_or(fallback);
    default:
        return fallback;
    }
}

std::string Json::toText(const nlohmann::json& value, std::string_view fallback)
{
    switch (value.type()) {
    case nlohmann::json::value_t::string:
        return value.get_ref<const std::string&>();
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float:
        // Integer 5 and floating 5.0 both give "5", as the stored kind is lost in the double.
        return numberText(value.get<double>());
    case nlohmann::json::value_t::boolean:
        return value.get<bool>() ? "true" : "false";
    default:
        return std::string(fallback);
    }
}

bool Json::toBoolean(const nlohmann::json& value)
{
    switch (value.type()) {
    case nlohmann::json::value_t::boolean:
        return value.get<bool>();
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float: {
        double number = value.get<double>();
        return number != 0 && !std::isnan(number);
    }
    case nlohmann::json::value_t::string:
        // Only the length counts, so the texts "0" and "false" are true.
        return !value.get_ref<const std::string&>().empty();
    case nlohmann::json::value_t::object:
    case nlohmann::json::value_t::array:
    case nlohmann::json::value_t::binary:
        return true;
    default:
        return false;
    }
}

// Booleans are first replaced by 1 or 0, and the comparison starts again. So true equals "1", and
// false equals the empty text, which reads as 0, but true does not equal "true".
bool Json::looseEquals(const nlohmann::json& a, const nlohmann::json& b)
{
    if (a.is_boolean()) {
        return looseEquals(nlohmann::json(a.get<bool>() ? 1 : 0), b);
    }
    if (b.is_boolean()) {
        return looseEquals(a, nlohmann::json(b.get<bool>() ? 1 : 0));
    }
    if (a.is_number() && b.is_number()) {
        // Compared as doubles, so an integer 1 and a floating 1.0 match.
        return a.get<double>() == b.get<double>();
    }
    if (a.is_number() && b.is_string()) {
        auto number = parseNumber(b.get_ref<const std::string&>());
        return number && *number == a.get<double>();
    }
    if (a.is_string() && b.is_number()) {
        // Swapped so that the branch above does the work; the second call ends there.
        return looseEquals(b, a);
    }
    // Null equals only null here, not 0 or the empty text. Values of the same kind, objects and
    // arrays included, are compared by content.
    if (a.type() != b.type()) {
        return false;
    }
    return a == b;
}

const nlohmann::json& Json::field(const nlohmann::json& record, std::string_view key)
{
    if (!record.is_object()) {
        return sharedNull();
    }
    // find is used because the constant operator[] must not be given a key that is absent.
    auto it = record.find(key);
    return it == record.end() ? sharedNull() : *it;
}

const nlohmann::json& Json::item(const nlohmann::json& array, std::size_t index)
{
    // The index is tested here because the constant operator[] does not check it.
    if (!array.is_array() || index >= array.size()) {
        return sharedNull();
    }
    return array[index];
}

// A field stored as null cannot be told from a missing one.
bool Json::has(const nlohmann::json& record, std::string_view key)
{
    return !field(record, key).is_null();
}

// A present field with an empty text gives 0 and not the fallback, since parseNumber reads it as a
// number.
int Json::intField(const nlohmann::json& record, std::string_view key, int fallback)
{
    return toInt(field(record, key), fallback);
}

double Json::numberField(const nlohmann::json& record, std::string_view key, double fallback)
{
    return toNumber(field(record, key), fallback);
}

std::string Json::textField(const nlohmann::json& record, std::string_view key, std::string_view fallback)
{
    return toText(field(record, key), fallback);
}

// There is no fallback to choose: a missing field reads as false.
bool Json::boolField(const nlohmann::json& record, std::string_view key)
{
    return toBoolean(field(record, key));
}

// The result refers either into the record or to the shared empty object, so a caller can look up
// or loop over it without a test, but must keep the record alive.
const nlohmann::json& Json::objectField(const nlohmann::json& record, std::string_view key)
{
    const nlohmann::json& value = field(record, key);
    return value.is_object() ? value : emptyObject();
}

const nlohmann::json& Json::arrayField(const nlohmann::json& record, std::string_view key)
{
    const nlohmann::json& value = field(record, key);
    return value.is_array() ? value : emptyArray();
}

// The same object that field and item return for an absent element.
const nlohmann::json& Json::null()
{
    return sharedNull();
}

const nlohmann::json& Json::emptyObject()
{
    static const nlohmann::json value = nlohmann::json::object();
    return value;
}

const nlohmann::json& Json::emptyArray()
{
    static const nlohmann::json value = nlohmann::json::array();
    return value;
}

} // namespace plat
