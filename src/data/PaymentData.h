// The jade prices of the game's own purchases and the five boxes of the treasure shop. The
// boxes' display texts are English defaults that the language file replaces.
#pragma once

#include "data/TextWrite.h"

#include <array>
#include <string>
#include <string_view>

namespace vk::data {

struct TreasureRow
{
    // Names the box on the server ("character/draw/" + id).
    std::string id;
    std::string name;
    // The price as shown; the cost itself is `pal`, `jade` or `item`.
    std::string price;
    // Pal points or jade the box costs; 0 when it is not paid that way.
    int pal = 0;
    int jade = 0;
    // A jade box: a ticket spent instead of the jade; the scroll box: the one thing it costs;
    // the stamina row: the stamina pill. 0 when none.
    int item = 0;
    // "draw" draws a prize, "stamina" refills stamina.
    std::string type;
    // A special icon id or an asset id.
    int icon = 0;
    // Non-zero: the row is not listed.
    int disable = 0;
    // Set by the shop at run time.
    std::string title;
};

class PaymentData
{
public:
    PaymentData() = delete;

    // One full stamina refill.
    static constexpr int STAMINA_JADE = 10;
    // Enlarging the bag by 5 slots.
    static constexpr int BUY_INVENTORY_SLOT = 10;
    // Restoring a quest's daily attempts.
    static constexpr int QUEST_ATTEMPT_JADE = 10;
    // Not a price: the action code of the jade call that restores a quest's attempts.
    static constexpr int ACTION_QUEST_ATTEMPT = 1;

    static constexpr std::size_t TREASURE_COUNT = 5;
    using TreasureList = std::array<TreasureRow, TREASURE_COUNT>;

    // The shop's boxes in list order, built at the first read and the same list afterwards.
    static const TreasureList& TREASURE_DATA();

    // Writes a text field of a box from the language file or the shop (position as decimal text,
    // from 0). Only the display texts `name`, `price` and `title` are writable; the costs, the
    // server id, the kind and the icon are refused, so a text line can never change what a box
    // costs or which box is drawn.
    static TextWrite setText(std::string_view index, std::string_view field, std::string text);

    // Test hook: puts every row back to its packaged state, in place.
    static void reset();
};

} // namespace vk::data
