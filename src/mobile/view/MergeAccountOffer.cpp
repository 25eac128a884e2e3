/*
 * Shows the offer to merge two accounts and passes the player's yes or no to a callback. The
 * constructor keeps both accounts and works out which one stays; once the layout is ready, three
 * rows are filled from them: the account that stays, the one dropped, and the result. The result
 * row repeats the data of the staying account but carries the icons of both. The layout must be
 * owned by a shared_ptr by the time it is ready, because the opening tween takes a shared pointer
 * to it.
 */
#include "mobile/view/MergeAccountOffer.h"

#include "controller/LanguageManager.h"
#include "controller/PanelManager.h"
#include "mobile/elements/AssetIcon.h"
#include "mobile/elements/ButtonExtended.h"
#include "mobile/utils/TweenBite.h"
#include "mobile/utils/UICreator.h"
#include "platform/core/Event.h"
#include "platform/display/TextField.h"
#include "platform/io/Json.h"

#include <algorithm>

namespace vk::mobile::view {

using nlohmann::json;
using plat::Json;

// Gives four fixed names and six per row, 22 in all, such as "posIcon1" or "jade3". The digits
// must match the row numbers passed to fillRow().
std::vector<std::string> MergeAccountOffer::childNames()
{
    std::vector<std::string> names = {utils::UICreator::BACKGROUND_SLOT, CONFIRM, CANCEL, "btnHelp"};
    for (const char* row : {"1", "2", "3"}) {
        for (const char* part : {"posIcon", "posHead", "id", "charname", "level", "jade"}) {
            names.push_back(std::string(part) + row);
        }
    }
    return names;
}

MergeAccountOffer::MergeAccountOffer(json existing, json local, int currentAccountId,
                                     std::function<void(bool)> choice)
    : UIConverter(SYMBOL, [this] { onLayoutReady(); }), _existing(std::move(existing)),
      _local(std::move(local)), _choice(std::move(choice))
{
    // Writing by key needs a JSON object, or null, which becomes one; other kinds of value make
    // the library throw. The icon is stored in the account so that it follows the account into
    // whichever row it lands.
    _existing["icon"] = SOCIAL_ICON;
    _local["icon"] = DEVICE_ICON;
    // The local account stays when the existing one's "connect" value equals the current account
    // id; otherwise the existing one does. With id 42 and "connect" 42, row 1 shows the local
    // account and row 2 the existing one.
    _localStays = currentAccountId == Json::toInt(Json::field(_existing, "connect"));
}

void MergeAccountOffer::onLayoutReady()
{
    controller::PanelManager::getInstance().setupHelp(SYMBOL, this);
    utils::TweenBite::tweenIn(std::static_pointer_cast<plat::DisplayObject>(shared_from_this()));
    utils::UICreator::addBackground(*this, BACKGROUND);

    const json& stays = _localStays ? _local : _existing;
    const json& dropped = _localStays ? _existing : _local;
    fillRow(1, stays, false);
    fillRow(2, dropped, false);
    fillRow(3, stays, true);

    // Both buttons share one setup and differ in text and in the answer they pass. A button
    // missing from the layout is skipped.
    for (const auto& [name, confirmed] : {std::pair{CONFIRM, true}, std::pair{CANCEL, false}}) {
        auto button = child<elements::ButtonExtended>(name);
        if (!button) {
            continue;
        }
        button->setText(controller::LanguageManager::getInstance().get(confirmed ? CONFIRM_KEY : CANCEL_KEY));
        button->addEventListener(plat::Event::TRIGGERED, [this, confirmed = confirmed](plat::Event&) {
            if (_choice) {
                // The answer releases this layout with every other popup: the choice goes along.
                std::function<void(bool)> choice = _choice;
                choice(confirmed);
            }
        });
    }
}

// Finds its children by adding the row number to each name, so row 2 writes to "charname2". Texts
// missing from the layout are skipped.
void MergeAccountOffer::fillRow(int row, const json& account, bool bothIcons)
{
    const std::string n = std::to_string(row);
    if (bothIcons) {
        addIcon("posIcon" + n, SOCIAL_ICON);
        // The negative x asks addIcon() to place this icon after the one just added, so the order
        // of the two calls matters.
        addIcon("posIcon" + n, DEVICE_ICON, -1);
    } else {
        addIcon("posIcon" + n, Json::toInt(Json::field(account, "icon")));
    }
    addIcon("posHead" + n, Json::toInt(Json::field(account, "head")));
    // Child name and account field differ only for "charname", which is read from "name".
    for (const auto& [field, key] : {std::pair{"id", "id"}, std::pair{"charname", "name"},
                                     std::pair{"level", "level"}, std::pair{"jade", "jade"}}) {
        if (auto text = child<plat::TextField>(field + n)) {
            text->setText(Json::toText(Json::field(account, key)));
            text->setTouchable(false);
        }
    }
}

void MergeAccountOffer::addIcon(const std::string& slot, int id, double x)
{
    auto holder = child<plat::Sprite>(slot);
    if (!holder) {
        return;
    }
    auto icon = elements::AssetIcon::create(id);
    icon->setEnableTooltip(false);
    // A second icon of a slot sits 10 px right of the first.
    if (x < 0 && holder->numChildren() > 0) {
        const auto& first = holder->getChildAt(holder->numChildren() - 1);
        // With a first icon 50 wide at 0, the second goes to 0 + 50 + 10 = 60.
        x = first->x() + first->width() + RESULT_ICON_GAP;
    }
    // A negative x in an empty slot has nothing to follow and becomes 0.
    icon->setX(std::max(x, 0.0));
    holder->addChild(icon);
}

} // namespace vk::mobile::view
