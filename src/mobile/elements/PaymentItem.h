// One row of the treasure shop: the shared row plate, the box's icon, its title and price in the
// colour of what it costs, the draw or buy label, the time-limited offer's marks, and on the pal
// box a blinking badge with the number of draws the pal points pay for.
//
// The plate is the first texture of the symbol "PaymentItem" (its image "bg"), baked once by the
// shop and handed to every row.
#pragma once

#include "data/PaymentData.h"
#include "platform/display/Sprite.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string>

namespace plat {
class Texture;
class TextField;
} // namespace plat

namespace vk::mobile::utils {
struct AssetManifest;
}

namespace vk::mobile::elements {

class PaymentItem : public plat::Sprite
{
public:
    static constexpr const char* SYMBOL = "PaymentItem";
    static constexpr const char* PLATE = "bg";
    static constexpr const char* TITLE = "tfTitle";
    static constexpr const char* PRICE_TAG = "tfPriceTag";
    static constexpr const char* PRICE = "tfPrice";
    static constexpr const char* ACTION = "tfAction";
    static constexpr const char* NOTICE = "notice";
    static constexpr const char* PAL_BOX = "pBox";
    static constexpr std::uint32_t JADE_COLOR = 0x5BFD5B;
    static constexpr std::uint32_t PAL_COLOR = 0x8CE8FF;
    static constexpr std::uint32_t OTHER_COLOR = 0xFFFF00;
    static constexpr std::uint32_t OFFER_COLOR = 0xFF0000;
    static constexpr int DEFAULT_ICON = 4;

    static const utils::AssetManifest& assets();

    // The jade a box asks now: its price less an offer's discount, a discount that would make it
    // free or pay the player being no discount.
    static int jadePrice(const data::TreasureRow& row, const nlohmann::json& bonus);

    // bonus is the box's offer ({discount?, bonus?, text?}, GameManager::getPaymentBonus).
    PaymentItem(const data::TreasureRow& row, std::shared_ptr<plat::Texture> plate, nlohmann::json bonus);

    const data::TreasureRow& pObj() const { return _row; }
    const nlohmann::json& bonus() const { return _bonus; }
    // Removes the pal badge and, on the pal box, shows it again for the pal points held now.
    void refreshNotifications();

private:
    data::TreasureRow _row;
    nlohmann::json _bonus;

    std::shared_ptr<plat::TextField> addText(const char* name, double width, double height, double x,
                                             double y, double size, std::uint32_t color, bool bold, bool left,
                                             const std::string& text);
};

} // namespace vk::mobile::elements
