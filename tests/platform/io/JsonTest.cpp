/*
 * Pins down how Json reads loosely typed data: tables of values and expected results cover
 * conversion to integers, doubles, texts and truth values, and then loose comparison. The field
 * readers apply the same conversions to a record's members and give a fallback where there is
 * nothing usable. Parsing is tested last; it signals failure by its return value and a message,
 * not by an exception. The calls share no state, so the cases can stand in any order.
 */
#include "platform/io/Json.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

using nlohmann::json;
using plat::Json;

TEST(JsonTest, ToIntFollowsTheRuntimeIntegerConversion)
{
    struct Case
    {
        json value;
        int expected;
    };
    // Numbers are cut toward zero and then wrapped modulo 2^32 into the signed range. 4294967301
    // leaves 5, 2147483648 becomes 2147483648 - 4294967296 = -2147483648, and -2147483649 +
    // 4294967296 gives 2147483647. 1e300 is a multiple of 2^32 and leaves 0. A text has to be a
    // number as a whole: "12abc" gives 0, not 12, and a hexadecimal text may not carry a sign.
    const Case cases[] = {
        {42, 42},
        {-7, -7},
        {3.99, 3},
        {-3.99, -3},
        {2147483647, 2147483647},
        {2147483648.0, -2147483648},
        {4294967296.0 + 5, 5},
        {-2147483649.0, 2147483647},
        {std::uint64_t(18446744073709551615u), 0}, // 2^64 as a double wraps to 0
        {1e300, 0},
        {true, 1},
        {false, 0},
        {"12", 12},
        {"  -12.9 ", -12},
        {"1e3", 1000},
        {"0x1F", 31},
        {"+.5e1", 5},
        {"7.", 7},
        {"", 0},
        {"   ", 0},
        {"Infinity", 0},
        {"12abc", 0},
        {"abc", 0},
        {"-0x10", 0},
        {"1e", 0},
        {".", 0},
        {nullptr, 0},
        {json::object(), 0},
        {json::array({5}), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Json::toInt(c.value), c.expected) << c.value.dump();
    }
    // The table cannot show why a text gave 0. A fallback of -1 separates the two reasons: no
    // number, or a blank text that counts as 0.
    EXPECT_EQ(Json::toInt(json("nope"), -1), -1) << "a text that is no number gives the fallback";
    EXPECT_EQ(Json::toInt(json(""), -1), 0) << "an empty text reads as 0, like the runtime";
}

TEST(JsonTest, ToNumberAndParseNumber)
{
    EXPECT_DOUBLE_EQ(Json::toNumber(json(1.5)), 1.5);
    EXPECT_DOUBLE_EQ(Json::toNumber(json("-2.25")), -2.25);
    EXPECT_DOUBLE_EQ(Json::toNumber(json(true)), 1.0);
    EXPECT_DOUBLE_EQ(Json::toNumber(json("x"), 9.0), 9.0);
    // Null takes the fallback, unlike the empty text, which reads as 0.
    EXPECT_DOUBLE_EQ(Json::toNumber(json(nullptr), 9.0), 9.0);
    EXPECT_EQ(Json::parseNumber("-Infinity"), -std::numeric_limits<double>::infinity());
    // A number too large for a double becomes infinity and one too small becomes 0; neither counts
    // as malformed.
    EXPECT_EQ(Json::parseNumber("1e400"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(Json::parseNumber("1e-400"), 0.0);
    // The literal is split because a hex escape takes in every hex digit that follows: written
    // together, the 8 would become part of "\xA0".
    EXPECT_EQ(Json::parseNumber("\xC2\xA0"
                                "8\n"),
              8.0)
        << "a no-break space counts as a blank";
    // The word Infinity must have its capital, blanks may surround a number but not divide it, and
    // "0x" needs at least one digit.
    EXPECT_FALSE(Json::parseNumber("infinity"));
    EXPECT_FALSE(Json::parseNumber("1 2"));
    EXPECT_FALSE(Json::parseNumber("0x"));
}

TEST(JsonTest, NumberTextMatchesTheRuntime)
{
    struct Case
    {
        double value;
        const char* text;
    };
    // Plain digits are used from 0.000001 up to below 1e21, and an exponent outside that range,
    // with a plus sign when it is positive. The text has as few digits as still identify the
    // double: 0.1 stays short, while 0.1 + 0.2 is a different double and needs 17 digits. Negative
    // zero loses its sign.
    const Case cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {3.0, "3"},
        {-1.5, "-1.5"},
        {0.1, "0.1"},
        {123456789012.0, "123456789012"},
        {1e20, "100000000000000000000"},
        {1e21, "1e+21"},
        {1.5e22, "1.5e+22"},
        {0.000001, "0.000001"},
        {1e-7, "1e-7"},
        {-2.5e-8, "-2.5e-8"},
        {0.1 + 0.2, "0.30000000000000004"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Json::numberText(c.value), c.text);
    }
    EXPECT_EQ(Json::toText(json(1100010)), "1100010");
    EXPECT_EQ(Json::toText(json(2.0)), "2");
    EXPECT_EQ(Json::toText(json(false)), "false");
    EXPECT_EQ(Json::toText(json("as is")), "as is");
    EXPECT_EQ(Json::toText(json::object(), "none"), "none");
    EXPECT_EQ(Json::toText(json(nullptr)), "");
}

TEST(JsonTest, TruthAndLooseEquality)
{
    EXPECT_TRUE(Json::toBoolean(json("0"))) << "a non-empty text is true";
    EXPECT_TRUE(Json::toBoolean(json::object()));
    EXPECT_TRUE(Json::toBoolean(json(-1)));
    EXPECT_FALSE(Json::toBoolean(json("")));
    EXPECT_FALSE(Json::toBoolean(json(0.0)));
    EXPECT_FALSE(Json::toBoolean(json(nullptr)));

    // A number and a text are compared as numbers, so blanks around " 12 " do not matter and true
    // equals "1".
    EXPECT_TRUE(Json::looseEquals(json(1300001), json("1300001")));
    EXPECT_TRUE(Json::looseEquals(json(" 12 "), json(12)));
    EXPECT_TRUE(Json::looseEquals(json(true), json("1")));
    EXPECT_TRUE(Json::looseEquals(json(2), json(2.0)));
    // toInt turns "abc" into 0, but here a text that is no number equals no number. Null likewise
    // equals null and not 0.
    EXPECT_FALSE(Json::looseEquals(json("abc"), json(0)));
    EXPECT_FALSE(Json::looseEquals(json("12"), json("12.0"))) << "two texts compare as texts";
    EXPECT_FALSE(Json::looseEquals(json(nullptr), json(0)));
    EXPECT_TRUE(Json::looseEquals(json(nullptr), json(nullptr)));
}

TEST(JsonTest, FieldsTreatMissingNullAndWrongKindAlike)
{
    json record = json::parse(R"({"id":"1300001","lv":7.9,"name":"Axe","none":null,"list":[1,2],
                                  "sub":{"a":1},"flag":1,"bad":{"x":1}})");
    EXPECT_EQ(Json::intField(record, "id"), 1300001);
    EXPECT_EQ(Json::intField(record, "lv"), 7);
    EXPECT_EQ(Json::textField(record, "lv"), "7.9");
    EXPECT_TRUE(Json::boolField(record, "flag"));
    // The three keys stand for an absent field, a null one and an object where a plain value or a
    // list is wanted. has() tells the last from the others, since it looks for a value that is not
    // null, whatever its kind.
    for (const char* key : {"missing", "none", "bad"}) {
        EXPECT_EQ(Json::intField(record, key, -1), -1) << key;
        EXPECT_EQ(Json::textField(record, key, "-"), "-") << key;
        EXPECT_TRUE(Json::arrayField(record, key).is_array()) << key;
    }
    EXPECT_FALSE(Json::has(record, "missing"));
    EXPECT_FALSE(Json::has(record, "none"));
    EXPECT_TRUE(Json::has(record, "bad"));
    EXPECT_EQ(Json::arrayField(record, "list").size(), 2u);
    EXPECT_EQ(Json::objectField(record, "sub")["a"], 1);
    EXPECT_TRUE(Json::objectField(record, "list").empty());
    EXPECT_EQ(Json::item(Json::field(record, "list"), 1), 2);
    // The list has two items, so index 2 is one past the end and gives null instead of throwing.
    EXPECT_TRUE(Json::item(Json::field(record, "list"), 2).is_null());

    for (const json& notARecord : {json(nullptr), json(3), json("text"), json::array({1})}) {
        EXPECT_TRUE(Json::field(notARecord, "id").is_null());
        EXPECT_EQ(Json::intField(notARecord, "id", 5), 5);
    }
}

TEST(JsonTest, ParseReportsFailureWithTheParsersMessage)
{
    // Starts as a number, so that finding null after a failed parse proves the old value was
    // cleared.
    json value = 1;
    std::string error;
    // "1e400" is refused here, although parseNumber accepts the same text as infinity: the JSON
    // parser treats a number beyond the range of a double as an error.
    const char* bad[] = {"",
                         "<html><body>Service Unavailable</body></html>",
                         "{\"a\":",
                         "[1,2",
                         "{\"a\":1} x",
                         "\"\xFF\"",
                         "1e400",
                         "nul"};
    for (const char* text : bad) {
        error.clear();
        EXPECT_FALSE(Json::parse(text, value, &error)) << text;
        EXPECT_TRUE(value.is_null());
        EXPECT_NE(error.find("[json.exception."), std::string::npos) << error;
    }
    // "null" is valid JSON, so the return value and not the null result tells success from
    // failure. The error argument may be left out.
    ASSERT_TRUE(Json::parse("null", value));
    EXPECT_TRUE(value.is_null());
    ASSERT_TRUE(Json::parse(R"( {"data":"{\"a\":1}"} )", value, &error));
    // The inner JSON comes back as plain text; reading its "a" would take a second parse.
    EXPECT_EQ(Json::textField(value, "data"), R"({"a":1})");
    // Deep nesting neither recurses into the stack when parsed nor when freed.
    std::string deep(100000, '[');
    deep += std::string(100000, ']');
    EXPECT_TRUE(Json::parse(deep, value));
}
