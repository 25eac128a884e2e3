// Typed readers for JSON records from outside (server replies, stored texts): numbers, texts and
// fields read the way the game's runtime reads them, never throwing on data of the wrong shape.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

class Json
{
public:
    Json() = delete;

    // Parses untrusted text. On failure out is left null, error (when given) receives the
    // parser's message, and false is returned; nothing is thrown.
    static bool parse(std::string_view text, nlohmann::json& out, std::string* error = nullptr);

    // The runtime's integer conversion: a number is truncated toward zero and wrapped to 32 bits,
    // a boolean gives 1 or 0, a numeric text gives its value converted the same way; anything
    // else (null, objects, arrays, other texts) gives fallback.
    static int toInt(const nlohmann::json& value, int fallback = 0);
    // A number, a boolean (1 or 0) or a numeric text as a double; anything else gives fallback.
    static double toNumber(const nlohmann::json& value, double fallback = 0.0);
    // A text as it stands, a number as the runtime writes it ("3", "1.5", "1e+21"), a boolean
    // as "true" or "false"; anything else gives fallback.
    static std::string toText(const nlohmann::json& value, std::string_view fallback = {});
    // Whether the value counts as true: false for null, false, 0 and the empty text.
    static bool toBoolean(const nlohmann::json& value);
    // Loose equality: a number and its decimal text match; otherwise values of one kind compare
    // by value and values of different kinds differ.
    static bool looseEquals(const nlohmann::json& a, const nlohmann::json& b);

    // The runtime's reading of a text as a number: optional blanks around a decimal literal
    // ("-1.5e3", ".5", "7."), a hexadecimal integer ("0x1F") or "Infinity"; only blanks reads as 0.
    // Anything else gives no value.
    static std::optional<double> parseNumber(std::string_view text);
    // The runtime's text of a number: integral values without a fraction, the shortest digits
    // that read back to the same double, exponent form from 1e21 up and below 1e-6.
    static std::string numberText(double value);

    // The field of an object record, or a null value when the record is not an object or has no
    // such field. The reference stays valid while the record lives.
    static const nlohmann::json& field(const nlohmann::json& record, std::string_view key);
    // The element of an array, or a null value when the value is not an array or is too short.
    static const nlohmann::json& item(const nlohmann::json& array, std::size_t index);
    // True when the field is present and not null.
    static bool has(const nlohmann::json& record, std::string_view key);

    // Field readers: a missing field, null and a value of the wrong kind all give fallback.
    static int intField(const nlohmann::json& record, std::string_view key, int fallback = 0);
    static double numberField(const nlohmann::json& record, std::string_view key, double fallback = 0.0);
    static std::string textField(const nlohmann::json& record, std::string_view key,
                                 std::string_view fallback = {});
    static bool boolField(const nlohmann::json& record, std::string_view key);
    // The field when it is an object, else a shared empty object; the same for arrays.
    static const nlohmann::json& objectField(const nlohmann::json& record, std::string_view key);
    static const nlohmann::json& arrayField(const nlohmann::json& record, std::string_view key);

    // Shared constant values for readers that must return a reference.
    static const nlohmann::json& null();
    static const nlohmann::json& emptyObject();
    static const nlohmann::json& emptyArray();
};

} // namespace plat
