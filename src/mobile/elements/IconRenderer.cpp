/*
 * Rebuilds a list cell each time commitData() runs: it clears the old content, reads the row, adds
 * frame, icon and text, lets the screen's hook decorate the result and then requests a sheet if
 * the look needs one. The sheet's texture comes in later through addIcon(). Since a cell is reused
 * for other rows, _sheet is cancelled before each rebuild and on disposal. The overlay methods
 * pass the fixed AREA to IconParts.
 */
#include "mobile/elements/IconRenderer.h"

#include "mobile/elements/IconRules.h"
#include "mobile/elements/TextFieldExtended.h"
#include "mobile/utils/AssetManifest.h"
#include "mobile/utils/CommonAssets.h"
#include "platform/display/Image.h"
#include "platform/io/Json.h"

namespace vk::mobile::elements {

using utils::CommonAssets;

const utils::AssetManifest& IconRenderer::assets()
{
    static const utils::AssetManifest list = [] {
        utils::AssetManifest made{.owner = "IconRenderer"};
        made.textures = IconRules::textures();
        // Of the special icons a list shows only the add-a-slot cell, as its frame.
        std::erase_if(made.textures, [](const std::string& name) {
            for (int id = 0; id < IconRules::SPECIAL_COUNT; ++id) {
                if (name == IconRules::specialIcon(id) && name != IconRules::ADD_FRAME) {
                    return true;
                }
            }
            return false;
        });
        // Added after the filtering, as these two overlay textures are named by IconParts.
        made.textures.insert(made.textures.end(), {IconParts::DIM, IconParts::ARROW_TEXTURE});
        return made;
    }();
    return list;
}

IconRenderer::IconRenderer() = default;

IconRenderer::~IconRenderer() = default;

void IconRenderer::commitData()
{
    // Nothing of the last row survives, and its sheet can no longer answer.
    _sheet.cancel();
    _id = 0;
    _dataSource = nullptr;
    setName("");
    _enableTooltip = true;
    _enabled = true;
    // Takes the overlays away too, so a shade from the last row cannot contradict _enabled, just
    // set to true.
    removeChildren(0, -1, true);

    const nlohmann::json& row = data();
    // A row with src supplies both record and id from it; otherwise the row's own id is used and
    // dataSource() stays null.
    if (plat::Json::has(row, "src")) {
        _dataSource = plat::Json::field(row, "src");
        _id = plat::Json::intField(_dataSource, "id");
    } else {
        _id = plat::Json::intField(row, "id");
    }
    setName(ICON + std::to_string(_id));

    const IconLook look = IconRules::listLook(_id);
    addChild(IconParts::frame(look.frame, look.frame));
    if (!look.commonIcon.empty()) {
        addIcon(look.iconFromData ? IconParts::dataTexture(look.commonIcon)
                                  : CommonAssets::texture(look.commonIcon));
    }
    if (look.text) {
        setText(*look.text);
        setTextColor(look.textColor);
    }
    // The hook runs before the sheet is requested, so it cannot count on an icon that comes from
    // one. Such an icon is inserted at index 0 later, beneath whatever the hook added.
    if (_onRefresh) {
        _onRefresh(*this);
    }
    if (!look.sheet.empty()) {
        _sheet.request(look.sheet, look.sheetIcon, [this](const auto& texture) { addIcon(texture); });
    }
}

void IconRenderer::addIcon(std::shared_ptr<plat::Texture> texture)
{
    // A texture that was not found is replaced by the empty-cell picture, so the cell still gets
    // an "icon" child.
    auto icon = std::make_shared<plat::Image>(texture ? std::move(texture)
                                                      : CommonAssets::texture(IconRules::EMPTY_FRAME));
    icon->setName(ICON);
    IconParts::placeIcon(*this, icon, AREA);
}

void IconRenderer::setEnable(bool on)
{
    _enabled = on;
    if (on) {
        IconParts::undim(*this);
    } else {
        dim();
    }
}

void IconRenderer::setText(const std::string& text)
{
    IconParts::text(*this, AREA).setText(text);
}

void IconRenderer::setTextColor(std::uint32_t color)
{
    IconParts::text(*this, AREA).setColor(color);
}

void IconRenderer::setNumber(double number)
{
    IconParts::setNumber(*this, AREA, number);
}

// Called directly, this shades the cell without changing enabled(); setEnable(false) does both.
void IconRenderer::dim()
{
    IconParts::dim(*this, AREA);
}

void IconRenderer::showUpgradeArrow()
{
    IconParts::showUpgradeArrow(*this, AREA);
}

void IconRenderer::removeUpgradeArrow()
{
    IconParts::clearUpgradeArrow(*this);
}

void IconRenderer::dispose()
{
    _sheet.cancel();
    _dataSource = nullptr;
    // Dropping the hook also releases whatever the screen captured in it.
    _onRefresh = nullptr;
    setName("");
    plat::ui::ListItemRenderer::dispose();
}

} // namespace vk::mobile::elements
