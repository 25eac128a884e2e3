/*
 * Composes an icon widget from the pieces of IconParts. The constructor adds the frame, then an
 * icon from the common set, then requests any files of its own; when those arrive, the "icon"
 * field of _data picks the texture, so the data has to be set by then. Overlays are laid out by
 * area(), which follows the frame if there is one. Touches are passed to the EventManager together
 * with the widget.
 */
#include "mobile/elements/IconFactory.h"

#include "controller/AssetCore.h"
#include "controller/EventManager.h"
#include "data/AssetData.h"
#include "mobile/elements/TextFieldExtended.h"
#include "mobile/utils/AssetManifest.h"
#include "mobile/utils/CommonAssets.h"
#include "platform/display/AssetSet.h"
#include "platform/display/Image.h"
#include "platform/display/TouchEvent.h"
#include "platform/io/Json.h"
#include "utils/Logger.h"

namespace vk::mobile::elements {

using utils::CommonAssets;

const utils::AssetManifest& IconFactory::assets()
{
    // Built on the first call and kept; the loop adds "icon_attribute1" to "icon_attribute8".
    static const utils::AssetManifest list = [] {
        utils::AssetManifest made{.owner = "IconFactory",
                                  .textures = {"iconborder", IconParts::ARROW_TEXTURE}};
        for (int n = 1; n <= ATTRIBUTE_ICONS; ++n) {
            made.textures.push_back("icon_attribute" + std::to_string(n));
        }
        return made;
    }();
    return list;
}

IconFactory::IconFactory(int id, std::optional<std::string> borderName, std::optional<std::string> iconName,
                         std::vector<std::string> iconFiles)
    : _id(id), _borderName(std::move(borderName)), _iconName(std::move(iconName)),
      _iconFiles(std::move(iconFiles))
{
    // The frame comes first because addIcon() measures by it; the icon still ends up underneath,
    // as it is inserted at index 0.
    if (_borderName) {
        _frame = IconParts::frame(*_borderName, *_borderName);
        addChild(_frame);
    }
    if (_iconName) {
        addIcon(CommonAssets::texture(*_iconName));
    }
    if (!_iconFiles.empty()) {
        // A request that throws is logged and leaves the widget without that icon, rather than
        // failing the whole construction.
        try {
            controller::AssetCore::i().getAssets(
                FILE_GROUP + std::to_string(_id), _iconFiles,
                [this](const std::shared_ptr<plat::AssetSet>& group) {
                    // Read when the files arrive, not when they are requested. A missing group or
                    // an empty name gives addIcon() a null texture.
                    const std::string icon = plat::Json::textField(_data, "icon");
                    addIcon(group && !icon.empty() ? group->getTexture(icon) : nullptr);
                },
                _files.token());
        } catch (const std::exception& e) {
            vk::utils::Logger::error("IconFactory", "icon files not loaded >> %s", e.what());
        }
    }
    addEventListener(plat::TouchEvent::TOUCH, [this](plat::Event& event) {
        controller::EventManager::getInstance().assetTooltip(event, this);
    });
}

IconFactory::~IconFactory() = default;

std::shared_ptr<IconFactory> IconFactory::createAttributeIcon(int id, double scale)
{
    const data::AttributeRecord& attribute = data::AssetData::getAttributeData(id);
    auto icon = std::make_shared<IconFactory>(id, std::string("iconborder"), attribute.icon);
    icon->setData({{"name", attribute.name}, {"icon", attribute.icon}});
    icon->setText(attribute.name);
    icon->setScale(scale);
    return icon;
}

std::shared_ptr<IconFactory> IconFactory::createIcon(const std::string& iconName)
{
    // Id 0 makes addIcon() skip the centring, which leaves the picture at the origin.
    return std::make_shared<IconFactory>(0, std::nullopt, iconName);
}

IconSize IconFactory::area() const
{
    if (_frame) {
        return IconParts::frameSize(_frame.get());
    }
    // Measured in the widget's own space, so its scale does not enter. Without a frame the result
    // depends on the children present at the time of the call.
    const plat::Rectangle box = getBounds(this);
    return {box.width, box.height};
}

void IconFactory::addIcon(std::shared_ptr<plat::Texture> texture)
{
    auto icon = std::make_shared<plat::Image>(std::move(texture));
    icon->setName(ICON);
    // Only positive ids are centred on the area; for others the picture goes to the bottom of the
    // child list, unmoved.
    if (_id > 0) {
        IconParts::placeIcon(*this, icon, area());
    } else {
        addChildAt(icon, 0);
    }
}

void IconFactory::setText(const std::string& text)
{
    IconParts::text(*this, area()).setText(text);
}

void IconFactory::setTextColor(std::uint32_t color)
{
    IconParts::text(*this, area()).setColor(color);
}

void IconFactory::setNumber(double number)
{
    IconParts::setNumber(*this, area(), number);
}

void IconFactory::showUpgradeArrow()
{
    IconParts::showUpgradeArrow(*this, area());
}

void IconFactory::dispose()
{
    // Comes first so that a late answer does not add an icon to a widget being taken down.
    _files.reset();
    _data = nullptr;
    _borderName.reset();
    _iconName.reset();
    _iconFiles.clear();
    plat::Sprite::dispose();
}

} // namespace vk::mobile::elements
