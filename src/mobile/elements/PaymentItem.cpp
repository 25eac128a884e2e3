// A row of the treasure shop.
#include "mobile/elements/PaymentItem.h"

#include "controller/GameManager.h"
#include "controller/LanguageManager.h"
#include "controller/character/CharacterMain.h"
#include "data/Config.h"
#include "mobile/elements/AssetIcon.h"
#include "mobile/elements/TextFieldExtended.h"
#include "mobile/utils/AssetManifest.h"
#include "mobile/utils/TweenBite.h"
#include "mobile/utils/UICreator.h"
#include "platform/display/Image.h"
#include "platform/display/TextAlign.h"
#include "platform/io/Json.h"

#include <cmath>

namespace vk::mobile::elements {

using nlohmann::json;

namespace {

using vk::controller::lang;

// These keys are used twice, in the manifest and in the constructor, so a new label's key belongs
// in both.
constexpr const char* PRICE_TAG_KEY = "word10";
constexpr const char* DRAW_KEY = "btn45";
constexpr const char* BUY_KEY = "btn10";
constexpr double ICON_X = 12;
constexpr double ICON_Y = 8;
constexpr double NOTICE_X = 660;
constexpr double NOTICE_Y = 10;

// Null while there is no game manager or no main character yet; rows can be built in that state
// and then show neither owned items nor the pal badge.
controller::character::CharacterMain* mainCharacter()
{
    controller::GameManager* hub = controller::GameManager::i();
    return hub ? hub->mainChar.get() : nullptr;
}

} // namespace

const utils::AssetManifest& PaymentItem::assets()
{
    static const utils::AssetManifest list{.owner = "PaymentItem",
                                           .symbols = {{SYMBOL, {PLATE}}},
                                           .langKeys = {PRICE_TAG_KEY, DRAW_KEY, BUY_KEY}};
    return list;
}

// With a price of 100, a discount of 30 gives 70, while 0, 100 or 120 leave it at 100. The result
// is therefore below row.jade exactly when an offer counts, which the constructor uses as its
// test.
int PaymentItem::jadePrice(const data::TreasureRow& row, const json& bonus)
{
    const int discount = plat::Json::intField(bonus, "discount");
    return discount > 0 && discount < row.jade ? row.jade - discount : row.jade;
}

PaymentItem::PaymentItem(const data::TreasureRow& row, std::shared_ptr<plat::Texture> plate, json bonus)
    : _row(row), _bonus(std::move(bonus))
{
    setName(SYMBOL);
    // Without a plate the row is still built, just with no background. The plate goes in first so
    // that the icon and texts lie over it.
    if (plate) {
        auto image = std::make_shared<plat::Image>(std::move(plate));
        image->setName(PLATE);
        addChild(image);
    }
    // An icon of 0 counts as none set and falls back to the default.
    auto icon = AssetIcon::create(_row.icon != 0 ? _row.icon : DEFAULT_ICON);
    icon->setX(ICON_X);
    icon->setY(ICON_Y);
    addChild(icon);

    // Jade goes before pal: a box priced in both takes the jade colour.
    const std::uint32_t priceColor = _row.jade > 0 ? JADE_COLOR : _row.pal > 0 ? PAL_COLOR : OTHER_COLOR;
    auto title = addText(TITLE, 370, 37, 110, 13, 27, 0xFFFFFF, true, true,
                         _row.title.empty() ? _row.name : _row.title);
    auto priceTag =
        addText(PRICE_TAG, 300, 31, 110, 53, 20, priceColor, false, true, lang(PRICE_TAG_KEY) + ":");
    auto price = addText(PRICE, 274, 31, 224, 53, 20, priceColor, false, false, _row.price);
    // addText sets only left alignment, so the right alignment is put on afterwards.
    price->setHAlign(plat::HAlign::Right);
    addText(ACTION, 137, 38, 550, 28, 27, 0xFFFFFF, false, false,
            lang(_row.type == "draw" ? DRAW_KEY : BUY_KEY));

    const controller::GameManager* hub = controller::GameManager::i();
    // When the player holds the item tied to the box, its name and "x1" replace the price. The
    // discount step below writes the same field and wins if both apply.
    if (const auto* main = mainCharacter(); main && _row.item != 0 && main->countItem(_row.item) > 0) {
        // The null JSON value stands in for a missing record, so textField gets something to read
        // from either way.
        const json* record = hub ? hub->getAssetData(_row.item) : nullptr;
        price->setText(plat::Json::textField(record ? *record : plat::Json::null(), "name") + " x1");
    }
    // At a price of 100 and a discount of 30 the row shows "70 Jades" and "30% OFF". The
    // percentage is rounded down, so 20 off 90 (22.2) reads 22%.
    if (_row.jade > 0 && jadePrice(_row, _bonus) < _row.jade) {
        const int discount = _row.jade - jadePrice(_row, _bonus);
        price->setText(std::to_string(_row.jade - discount) + " Jades");
        title->setText(title->text() + " - Time Limited " +
                       std::to_string(static_cast<int>(std::floor(discount * 100.0 / _row.jade))) +
                       "% OFF !!");
        title->setColor(OFFER_COLOR);
    }
    // Separate from the discount: a box with both gets both additions to its title, in this order.
    if (plat::Json::intField(_bonus, "bonus") > 0) {
        title->setText(title->text() + " - Time Limited!");
        // The offer's text is shown as it came, as plain text.
        priceTag->setText(plat::Json::textField(_bonus, "text"));
        priceTag->setColor(OFFER_COLOR);
        utils::TweenBite::blink(priceTag);
    }
    // Comes last so that the badge lies on top of the row's other children.
    refreshNotifications();
}

std::shared_ptr<plat::TextField> PaymentItem::addText(const char* name, double width, double height, double x,
                                                      double y, double size, std::uint32_t color, bool bold,
                                                      bool left, const std::string& text)
{
    auto field =
        std::make_shared<TextFieldExtended>(width, height, text, data::Config::FONT_NAME, size, color, bold);
    field->setName(name);
    field->setX(x);
    field->setY(y);
    // When left is false the field keeps its own alignment.
    if (left) {
        field->setHAlign(plat::HAlign::Left);
    }
    field->setTouchable(false);
    addChild(field);
    return field;
}

void PaymentItem::refreshNotifications()
{
    // The old badge goes before any test, so repeated calls don't stack badges and a row that no
    // longer qualifies loses its own.
    if (std::shared_ptr<plat::DisplayObject> old = getChildByName(NOTICE)) {
        old->removeFromParent(true);
    }
    const auto* main = mainCharacter();
    // The test for a pal price above 0 also guards the division below.
    if (_row.id != PAL_BOX || !main || _row.pal <= 0) {
        return;
    }
    // Whole draws only: 25 points at 10 a draw show 2, and 9 points give 0 and no badge.
    const int draws = main->pal() / _row.pal;
    if (draws <= 0) {
        return;
    }
    std::shared_ptr<plat::Sprite> notice = utils::UICreator::createNotice(NOTICE, std::to_string(draws));
    notice->setX(NOTICE_X);
    notice->setY(NOTICE_Y);
    notice->setTouchable(false);
    addChild(notice);
    utils::TweenBite::blink(notice);
}

} // namespace vk::mobile::elements
