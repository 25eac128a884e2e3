// Medals, head icons and icon rows of the arena cards.
#include "mobile/elements/ArenaIcons.h"

#include "controller/character/CharacterCore.h"
#include "data/ArenaData.h"
#include "mobile/elements/AssetIcon.h"
#include "mobile/elements/IconFactory.h"
#include "platform/display/Sprite.h"
#include "platform/io/Json.h"

#include <nlohmann/json.hpp>

namespace vk::mobile::elements {

using nlohmann::json;
using plat::Json;

std::shared_ptr<plat::DisplayObject> ArenaIcons::leagueIcon(int league, double scale)
{
    const data::ArenaRankRow* row = data::ArenaData::get(league);
    if (!row) {
        return nullptr;
    }
    auto icon = IconFactory::createIcon(row->icon);
    icon->setScaleX(scale);
    icon->setScaleY(scale);
    return icon;
}

std::shared_ptr<plat::DisplayObject> ArenaIcons::headIcon(const json& head, int level, std::uint32_t colour)
{
    const int id = Json::intField(head, "id");
    // An id of 0 or less becomes EMPTY_SLOT and carries no data; only a real item keeps its
    // record.
    auto icon = AssetIcon::create(id > 0 ? id : EMPTY_SLOT);
    if (id > 0) {
        icon->setData(head);
    }
    icon->setText("Lv." + std::to_string(level));
    icon->setTextColor(colour);
    return icon;
}

std::shared_ptr<plat::DisplayObject> ArenaIcons::iconOf(const json& record)
{
    // Accepts two shapes: an object is read through its "id", anything else is converted to a
    // number itself. A bare 1203 therefore shows asset 1203.
    const int id = record.is_object() ? Json::intField(record, "id") : Json::toInt(record);
    auto icon = AssetIcon::create(id > 0 ? id : EMPTY_SLOT);
    // Unlike headIcon, this attaches the record whatever its id: {"id": 0} shows the empty slot
    // but still carries the object.
    if (record.is_object()) {
        icon->setData(record);
    }
    return icon;
}

std::vector<std::shared_ptr<plat::DisplayObject>>
ArenaIcons::gearIcons(const controller::character::CharacterCore& who)
{
    std::vector<std::shared_ptr<plat::DisplayObject>> icons;
    // The list holds pointers so that the records are not copied. Its order fixes the result:
    // weapon at index 0, clothing at 1, head at 2, with an empty slot keeping its place.
    for (const json* worn : {&who.weapon(), &who.clothing(), &who.head()}) {
        icons.push_back(iconOf(*worn));
    }
    return icons;
}

void ArenaIcons::lineUp(plat::Sprite& into, const std::vector<std::shared_ptr<plat::DisplayObject>>& icons,
                        double gap)
{
    into.removeChildren(0, -1, true);
    double x = 0;
    for (const auto& icon : icons) {
        icon->setX(x);
        into.addChild(icon);
        // Each step uses the icon's own width, so mixed sizes do not overlap: widths 60, 80 and 40
        // with a gap of 10 start at 0, 70 and 160.
        x += icon->width() + gap;
    }
}

void ArenaIcons::lineUpInCells(plat::Sprite& into,
                               const std::vector<std::shared_ptr<plat::DisplayObject>>& icons, double gap,
                               double scale)
{
    std::vector<std::shared_ptr<plat::DisplayObject>> cells;
    for (std::size_t i = 0; i < icons.size(); ++i) {
        auto cell = std::make_shared<plat::Sprite>();
        cell->setName(std::to_string(i));
        // The scale is set before lineUp runs, because lineUp measures the cell through its
        // content. Icons 100 wide at scale 0.5 with a gap of 10 start at 0, 60 and 120. The cell
        // itself stays unscaled and takes the position.
        icons[i]->setScaleX(scale);
        icons[i]->setScaleY(scale);
        cell->addChild(icons[i]);
        cells.push_back(cell);
    }
    lineUp(into, cells, gap);
}

} // namespace vk::mobile::elements
