/*
 * Checks the static helpers of GF: day counts between UTC moments, time text, printing and
 * emptying of JSON values, creation of objects by registered name, and templates that work on
 * display containers. The date and time tests are tables of cases. The templates run on a small
 * box type instead of a real display object. The tests are independent, and the one that uses the
 * global class registry removes its entry again.
 */
#include "utils/GF.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using nlohmann::json;
using vk::utils::GF;

namespace {

// Moments are milliseconds since 1970 in UTC. Both dates are exact midnights, 19729 and 47482
// whole days, so one minute less falls on the day before.
constexpr std::int64_t DAY = 86'400'000;
constexpr std::int64_t MINUTE = 60'000;
constexpr std::int64_t JAN_7_2024 = 1'704'585'600'000;
constexpr std::int64_t JAN_1_2100 = 4'102'444'800'000;

struct Shape
{
    virtual ~Shape() = default;
    virtual std::string kind() const = 0;
};
struct Circle : Shape
{
    std::string kind() const override { return "circle"; }
};

// Has the members that the container templates call, and nothing of a real display object. The
// starting values make a change visible: x is -1, so a box left alone differs from one placed at
// 0, and children is 3, so emptying it shows.
struct FakeBox
{
    double w = 0;
    double x = -1;
    int children = 3;
    std::shared_ptr<FakeBox> owner;
    double width() const { return w; }
    void setX(double value) { x = value; }
    std::shared_ptr<FakeBox> parent() const { return owner; }
    void removeChildren() { children = 0; }
};

} // namespace

TEST(GFTest, DayDiffCountsUtcCalendarDays)
{
    struct Case
    {
        std::int64_t moment, date, days;
    };
    // Each moment is reduced to its day number before subtracting. One minute before 1970 is day
    // -1 and one minute after is day 0, which gives 1; cutting towards zero would make both day 0.
    // The last row gives 47482 - 19729 = 27753.
    const Case cases[] = {
        {JAN_7_2024 - MINUTE, JAN_7_2024 + MINUTE, 1},  // 23:59 yesterday to 00:01 today
        {JAN_7_2024 + MINUTE, JAN_7_2024 + DAY - 1, 0}, // one UTC day
        {JAN_7_2024 + MINUTE, JAN_7_2024 - MINUTE, -1},
        {-MINUTE, MINUTE, 1}, // across 1970: days are floored, not cut to zero
        {JAN_7_2024, JAN_1_2100 + 1, (JAN_1_2100 - JAN_7_2024) / DAY},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GF::dayDiff(c.moment, c.date), c.days) << c.moment << " -> " << c.date;
    }
}

TEST(GFTest, DateDiffByDayRoundsUp)
{
    struct Case
    {
        std::int64_t date1, date2, days;
    };
    // Here the elapsed time counts and not the calendar: the difference is divided by a day and
    // rounded up. One millisecond makes 1, a day and a millisecond make 2. Rounding up also holds
    // below zero, so -1 ms gives 0 and -(DAY + 1) gives -1.
    const Case cases[] = {
        {0, 0, 0},
        {0, 1, 1},
        {0, DAY, 1},
        {0, DAY + 1, 2},
        {1, 0, 0},
        {0, -DAY - 1, -1},
        {JAN_7_2024 - MINUTE, JAN_7_2024 + MINUTE, 1},
        {-DAY + 5, 5, 1},
        {JAN_1_2100, JAN_1_2100 + 3 * DAY, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GF::dateDiffByDay(c.date1, c.date2), c.days) << c.date1 << " -> " << c.date2;
    }
}

TEST(GFTest, FormatTimeString)
{
    struct Case
    {
        std::int64_t seconds;
        const char* text;
    };
    // Hours appear only above 3600 seconds, so 3600 is still "60:00" while 3601 is "01:00:01".
    // They do not wrap at 24: 90000 seconds are 25 hours. Negative input counts as zero.
    const Case cases[] = {
        {0, "00:00"},       {59, "00:59"},      {61, "01:01"},       {3599, "59:59"},       {3600, "60:00"},
        {3601, "01:00:01"}, {3700, "01:01:40"}, {90000, "25:00:00"}, {360000, "100:00:00"}, {-5, "00:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GF::formatTimeString(c.seconds), c.text) << c.seconds;
    }
}

TEST(GFTest, PrintObjectWritesArraysByTheirText)
{
    json record = {{"a", json::array({1, "x", nullptr, json::array({2, 3})})},
                   {"b", {{"c", true}, {"password", "hunter2"}}},
                   {"e", json::array()}};
    // An array's heading is its elements joined by commas, with null as nothing and the inner
    // array flattened, while null on its own line is spelled out. The empty array gets no braces,
    // and the password entry is left out.
    EXPECT_EQ(GF::printObject(record), "[a] => 1,x,,2,3 {\n"
                                       "\t[0] => 1\n"
                                       "\t[1] => x\n"
                                       "\t[2] => null\n"
                                       "\t[3] => 2,3 {\n"
                                       "\t\t[0] => 2\n"
                                       "\t\t[1] => 3\n"
                                       "\t}\n"
                                       "}\n"
                                       "[b] => [object Object] {\n"
                                       "\t[c] => true\n"
                                       "}\n"
                                       "[e] => \n");
    EXPECT_EQ(GF::printObject(nullptr), "null");
    // The second argument sets the depth in tabs, and the third goes in front of the tabs.
    EXPECT_EQ(GF::printObject({{"k", 1}}, 1, "> "), "> \t[k] => 1\n");
}

TEST(GFTest, DestroyObjectEmptiesRecordsAndIgnoresTheRest)
{
    json record = {{"a", 1}, {"b", {{"c", 2}}}};
    GF::destroyObject(record);
    EXPECT_TRUE(record.is_object());
    EXPECT_TRUE(record.empty());

    json list = json::array({1, 2});
    GF::destroyObject(list);
    EXPECT_TRUE(list.is_array() && list.empty());

    // Null and plain numbers hold nothing to empty and must keep both type and value.
    json null;
    GF::destroyObject(null);
    EXPECT_TRUE(null.is_null());
    json number = 7;
    GF::destroyObject(number);
    EXPECT_EQ(number, 7);
}

TEST(GFTest, GetClassInstanceResolvesThroughTheRegistry)
{
    auto& registry = plat::ClassRegistry::instance();
    registry.add<Shape, Circle>("korvane.test.GFCircle");
    auto shape = GF::getClassInstance<Shape>("korvane.test.GFCircle");
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->kind(), "circle");

    try {
        GF::getClassInstance<Shape>("UIMain.NoSuchSymbol");
        FAIL() << "an unknown name must throw";
    } catch (const plat::ClassNotFoundError& e) {
        EXPECT_NE(std::string(e.what()).find("UIMain.NoSuchSymbol"), std::string::npos) << e.what();
    }
    // Circle is the very class created above, but the entry is found only under the base type it
    // was registered with, Shape.
    EXPECT_THROW(GF::getClassInstance<Circle>("korvane.test.GFCircle"), plat::ClassNotFoundError)
        << "registered as another base type";
    registry.remove("korvane.test.GFCircle");
}

TEST(GFTest, ContainerHelpers)
{
    auto parent = std::make_shared<FakeBox>();
    parent->w = 960;
    auto child = std::make_shared<FakeBox>();
    child->w = 126;
    child->owner = parent;

    // Centres in the parent: (960 - 126) / 2 = 417. A second argument takes the parent's place,
    // and a child wider than it gets a negative x: (100 - 126) / 2 = -13.
    GF::hCenter(child);
    EXPECT_DOUBLE_EQ(child->x, 417);
    auto other = std::make_shared<FakeBox>();
    other->w = 100;
    GF::hCenter(child, other);
    EXPECT_DOUBLE_EQ(child->x, -13);

    auto orphan = std::make_shared<FakeBox>();
    GF::hCenter(orphan);
    EXPECT_DOUBLE_EQ(orphan->x, -1) << "no parent: stays where it is";
    GF::hCenter(std::shared_ptr<FakeBox>());

    GF::removeAllChild(parent);
    EXPECT_EQ(parent->children, 0);
    GF::removeAllChild(std::shared_ptr<FakeBox>());
    // The helper takes raw pointers as well as shared ones, and null is ignored in both forms.
    FakeBox* none = nullptr;
    GF::removeAllChild(none);
}
