/*
 * Checks the treasure shop's prices and rows, and that text lines can reword a row without
 * touching what it costs or gives. Rows are compared through a helper that ties their fields into
 * one tuple. Text writes change a table shared by the tests, so the fixture puts it back after
 * each one.
 */
#include "data/PaymentData.h"

#include <gtest/gtest.h>

#include <tuple>

using vk::data::PaymentData;
using vk::data::TreasureRow;

namespace {

// The tuple holds references, not copies, so the row must outlive the comparison. A field missing
// from this list would not be compared.
auto fields(const TreasureRow& r)
{
    return std::tie(r.id, r.name, r.price, r.pal, r.jade, r.item, r.type, r.icon, r.disable, r.title);
}

} // namespace

class PaymentDataTest : public ::testing::Test
{
protected:
    // Without the reset, a name written by one test, such as "Pal Chest", would still stand when
    // another expects "Pal Treasure".
    void TearDown() override { PaymentData::reset(); }
};

TEST_F(PaymentDataTest, PricesAndTreasureRows)
{
    EXPECT_EQ(PaymentData::STAMINA_JADE, 10);
    EXPECT_EQ(PaymentData::BUY_INVENTORY_SLOT, 10);
    EXPECT_EQ(PaymentData::QUEST_ATTEMPT_JADE, 10);
    EXPECT_EQ(PaymentData::ACTION_QUEST_ATTEMPT, 1);

    const std::vector<TreasureRow> expected = {
        {"pBox", "Pal Treasure", "200 Pal Points", 200, 0, 0, "draw", 6, 0, ""},
        {"guardianBox", "Guardians", "50 Jades", 0, 50, 1800003, "draw", 12, 0, ""},
        {"materialBox", "Secret Skill & Essence", "50 Jades", 0, 50, 1800005, "draw", 9, 0, ""},
        {"newbieBox", "Friendship Treasure", "1 Friendship Scroll", 0, 0, 1900059, "draw", 1900059, 0, ""},
        {"stamina", "Full Stamina", "10 Jades", 0, 10, 1800006, "stamina", 5, 0, ""},
    };
    const auto& rows = PaymentData::TREASURE_DATA();
    // Stops here on a size mismatch, because the loop indexes both lists by the same i.
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(fields(rows[i]), fields(expected[i])) << i;
    }
}

TEST_F(PaymentDataTest, TextLinesNeverChangeACostOrTheBoxDrawn)
{
    EXPECT_TRUE(PaymentData::setText("0", "name", "Pal Chest"));
    EXPECT_TRUE(PaymentData::setText("0", "price", "200 PP"));
    EXPECT_TRUE(PaymentData::setText("0", "title", "Pal Chest (35)"));
    EXPECT_TRUE(PaymentData::setText("4", "name", "Refill"));
    const auto& rows = PaymentData::TREASURE_DATA();
    EXPECT_EQ(rows[0].name, "Pal Chest");
    EXPECT_EQ(rows[0].price, "200 PP");
    EXPECT_EQ(rows[0].title, "Pal Chest (35)");
    EXPECT_EQ(rows[4].name, "Refill");
    EXPECT_EQ(rows[0].pal, 200) << "the shown price is text; the cost stays";

    // A copy, while rows refers to the live table. It is taken after the accepted writes, so the
    // last loop finds whatever a refused write still changed.
    const auto before = PaymentData::TREASURE_DATA();
    for (const char* field : {"pal", "jade", "item", "icon", "disable", "id", "type", "cost", ""}) {
        for (const char* index : {"0", "1", "3", "4"}) {
            const auto write = PaymentData::setText(index, field, "1");
            EXPECT_FALSE(write) << index << "-" << field;
            EXPECT_NE(write.error.find("not a text field"), std::string::npos) << write.error;
        }
    }
    // Five rows make 0 to 4 the valid positions. The text must be a whole number in full, so "1.0"
    // is refused although it begins with a valid digit.
    for (const char* index : {"5", "-1", "x", "", "1.0"}) {
        const auto write = PaymentData::setText(index, "name", "Box");
        EXPECT_FALSE(write) << index;
        EXPECT_NE(write.error.find("no treasure row"), std::string::npos) << write.error;
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(fields(rows[i]), fields(before[i])) << i;
    }
}
