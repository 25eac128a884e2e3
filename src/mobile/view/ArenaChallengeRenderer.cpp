// A row of the arena challenge list.
#include "mobile/view/ArenaChallengeRenderer.h"

#include "controller/LanguageManager.h"
#include "data/ArenaData.h"
#include "mobile/elements/ArenaIcons.h"
#include "mobile/elements/AssetIcon.h"
#include "mobile/elements/IconFactory.h"
#include "mobile/elements/IconParts.h"
#include "mobile/utils/AssetManifest.h"
#include "mobile/utils/UIConverter.h"
#include "platform/display/Quad.h"
#include "platform/display/TextField.h"
#include "platform/io/Json.h"

#include <nlohmann/json.hpp>

namespace vk::mobile::view {

using nlohmann::json;

namespace {

constexpr const char* DESC = "desc";
constexpr const char* STAMINA = "stamina";
constexpr const char* POS_GROUP = "posGroup";
constexpr const char* POS_TREASURE = "posTreasure";
// The league's name sits at the foot of its medal, on one line: bold white on a dark ink plate a
// little wider than the medal (the bright metal under white text cannot be read).
constexpr std::uint32_t INK = 0x2B1A10;
constexpr double NAME_PLATE_ALPHA = 0.85;
constexpr double NAME_MARGIN = 10;
constexpr double NAME_HEIGHT = 22;
constexpr double NAME_FONT_SIZE = 16;
constexpr double NAME_OVERLAP = 10;
constexpr double NAME_SHADOW_DISTANCE = 1.5;

// Restyles the text that the icon itself creates and slips a plate behind it. An icon that made no
// text field under that name keeps its plain look.
void labelMedal(elements::IconFactory& medal, const std::string& league)
{
    // Read before setText, so that the label cannot add to the height it is placed by.
    const double medalHeight = medal.height();
    medal.setText(league);
    auto name = std::dynamic_pointer_cast<plat::TextField>(medal.getChildByName(elements::IconParts::TEXT));
    if (!name) {
        return;
    }
    name->setBold(true);
    name->setFontSize(NAME_FONT_SIZE);
    // Moved left by one margin and widened by two, so the middle stays put: x 0 and width 80
    // become x -10 and width 100.
    name->setX(name->x() - NAME_MARGIN);
    name->setWidth(name->width() + 2 * NAME_MARGIN);
    name->setHeight(NAME_HEIGHT);
    // On a medal 90 high the label starts at 80. With its height of 22, 10 units lie over the
    // medal and 12 hang below it.
    name->setY(medalHeight - NAME_OVERLAP);
    name->setDropShadow(plat::TextField::DropShadow{NAME_SHADOW_DISTANCE, 0.785398, INK, 1.0});
    auto plate = std::make_shared<plat::Quad>(name->width(), name->height(), INK);
    plate->setX(name->x());
    plate->setY(name->y());
    plate->setAlpha(NAME_PLATE_ALPHA);
    plate->setTouchable(false);
    // Inserted at the text's own index, which moves the text one place up: the plate covers the
    // medal but stays behind the letters. Added at the end, it would hide the name.
    medal.addChildAt(plate, medal.getChildIndex(name.get()));
}

} // namespace

const utils::AssetManifest& ArenaChallengeRenderer::assets()
{
    static const utils::AssetManifest list{.owner = "ArenaChallengeRenderer",
                                           .symbols = {{LAYOUT, {DESC, STAMINA, POS_GROUP, POS_TREASURE}}},
                                           .langKeys = {"q14"}};
    return list;
}

ArenaChallengeRenderer::ArenaChallengeRenderer() : LayoutRowRenderer(LAYOUT) {}
ArenaChallengeRenderer::~ArenaChallengeRenderer() = default;

// Names the row after its rank, "rank2" for instance, before the base class commits the data, so
// the row can be told apart by name.
void ArenaChallengeRenderer::commitData()
{
    setName("rank" + std::to_string(plat::Json::intField(data(), "rank")));
    LayoutRowRenderer::commitData();
}

// Draws the row from the table entry of its rank. A rank without an entry gives an empty
// description, a cost of 0, no medal and no rewards, so nothing of an earlier rank is left in the
// texts or the medal's place. Each child is looked up and skipped when the symbol lacks it.
void ArenaChallengeRenderer::refresh()
{
    const int rank = plat::Json::intField(data(), "rank");
    const data::ArenaRankRow* row = data::ArenaData::get(rank);
    if (auto desc = _ui->child<plat::TextField>(DESC)) {
        // The texts take no touches, so a tap on them is left to the row.
        desc->setText(row ? row->description : "");
        desc->setTouchable(false);
    }
    if (auto stamina = _ui->child<plat::TextField>(STAMINA)) {
        stamina->setText(vk::controller::lang("q14") + " " + std::to_string(row ? row->stamina : 0));
        stamina->setTouchable(false);
    }
    if (auto group = _ui->child<plat::Sprite>(POS_GROUP)) {
        // A renderer can be given new data, so the old medal goes first; otherwise medals would
        // pile up in the placeholder.
        group->removeChildren(0, -1, true);
        if (row) {
            auto medal = elements::IconFactory::createIcon(row->icon);
            labelMedal(*medal, row->name);
            group->addChild(medal);
        }
    }
    if (auto treasure = _ui->child<plat::Sprite>(POS_TREASURE)) {
        // The scale is set on the placeholder and so applies to all the icons in it: one 100 wide
        // shows 60 wide. It is assigned, not multiplied, so repeated refreshes do not shrink the
        // row.
        treasure->setScaleX(TREASURE_SCALE);
        treasure->setScaleY(TREASURE_SCALE);
        std::vector<std::shared_ptr<plat::DisplayObject>> icons;
        // Without a table entry the loop runs over an empty list and lineUp is given no icons.
        for (const int id : row ? row->treasure : std::vector<int>{}) {
            icons.push_back(elements::AssetIcon::create(id));
        }
        elements::ArenaIcons::lineUp(*treasure, icons, TREASURE_GAP);
    }
}

} // namespace vk::mobile::view
