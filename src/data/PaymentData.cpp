// The five treasure shop rows.
#include "data/PaymentData.h"

namespace vk::data {

namespace {

// Holds the treasure shop rows in one mutable table that is handed out read-only. TREASURE_DATA
// and setText both go through table(), so a text written by setText shows up in references taken
// earlier. Each row is filled by position, so its values must keep the field order of TreasureRow.
PaymentData::TreasureList packagedRows()
{
    // id, name, price, pal, jade, item, type, icon
    return {{
        {"pBox", "Pal Treasure", "200 Pal Points", 200, 0, 0, "draw", 6, 0, ""},
        {"guardianBox", "Guardians", "50 Jades", 0, 50, 1800003, "draw", 12, 0, ""},
        {"materialBox", "Secret Skill & Essence", "50 Jades", 0, 50, 1800005, "draw", 9, 0, ""},
        {"newbieBox", "Friendship Treasure", "1 Friendship Scroll", 0, 0, 1900059, "draw", 1900059, 0, ""},
        {"stamina", "Full Stamina", "10 Jades", 0, 10, 1800006, "stamina", 5, 0, ""},
    }};
}

PaymentData::TreasureList& table()
{
    static PaymentData::TreasureList rows = packagedRows();
    return rows;
}

} // namespace

const PaymentData::TreasureList& PaymentData::TREASURE_DATA()
{
    return table();
}

TextWrite PaymentData::setText(std::string_view index, std::string_view field, std::string text)
{
    const auto position = TextWrite::parseIndex(index);
    // parseIndex yields no negative number, so only the upper end needs a test: "4" reaches the
    // stamina row, "5" is refused.
    if (!position || *position >= static_cast<int>(TREASURE_COUNT)) {
        return TextWrite::failed("PaymentData::setText :: no treasure row >> " + std::string(index));
    }
    TreasureRow& row = table()[static_cast<std::size_t>(*position)];
    if (field == "name") {
        row.name = std::move(text);
    } else if (field == "price") {
        row.price = std::move(text);
    } else if (field == "title") {
        row.title = std::move(text);
    } else {
        return TextWrite::failed("PaymentData::setText :: not a text field >> " + std::string(field));
    }
    return TextWrite::done();
}

void PaymentData::reset()
{
    // Assigning into the existing array keeps references to it valid and also empties any title
    // written since.
    table() = packagedRows();
}

} // namespace vk::data
