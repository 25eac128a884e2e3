#include "mobile/utils/UICreator.h"

#include "data/Config.h"
#include "mobile/utils/CommonAssets.h"
#include "platform/display/Sprite.h"

#include <nlohmann/json.hpp>

#include <numbers>
#include <utility>

namespace vk::mobile::utils {

using data::Config;
using nlohmann::json;

namespace {
// The plain stand-ins drawn while the common set lacks a texture.
constexpr double ARROW_WIDTH = 36;
constexpr double ARROW_HEIGHT = 44;
constexpr std::uint32_t ARROW_COLOR = 0x2ECC40;
} // namespace

std::shared_ptr<plat::DisplayObject> UICreator::addBackgroundMask(plat::Sprite& container,
                                                                  const json& options)
{
    auto mask = CommonAssets::imageOr("blackbg", Config::STAGE_WIDTH, Config::STAGE_HEIGHT, 0x000000);
    mask->setName(MASK);
    mask->setWidth(Config::STAGE_WIDTH);
    mask->setHeight(Config::STAGE_HEIGHT);
    mask->setAlpha(MASK_ALPHA);
    setOptions(mask.get(), options);
    container.addChildAt(mask, 0);
    return mask;
}

std::shared_ptr<plat::DisplayObject> UICreator::createArrow(const std::string& dir)
{
    auto arrow = CommonAssets::imageOr("icon_arrow", ARROW_WIDTH, ARROW_HEIGHT, ARROW_COLOR);
    arrow->setName(ARROW);
    arrow->setTouchable(false);
    if (dir == "down") {
        arrow->setScaleY(-1);
    } else if (dir == "right") {
        arrow->setRotation(std::numbers::pi / 2);
    }
    return arrow;
}

void UICreator::moveFront(plat::DisplayObject* obj)
{
    if (obj && obj->parent()) {
        obj->parent()->setChildIndex(obj, obj->parent()->numChildren() - 1);
    }
}

void UICreator::setOptions(plat::DisplayObject* obj, const json& options)
{
    if (!obj || !options.is_object()) {
        return;
    }
    if (auto name = options.find("name"); name != options.end() && name->is_string()) {
        obj->setName(name->get<std::string>());
    }
    using Setter = void (plat::DisplayObject::*)(double);
    const std::pair<const char*, Setter> numbers[] = {
        {"x", &plat::DisplayObject::setX},
        {"y", &plat::DisplayObject::setY},
        {"width", &plat::DisplayObject::setWidth},
        {"height", &plat::DisplayObject::setHeight},
        {"scaleX", &plat::DisplayObject::setScaleX},
        {"scaleY", &plat::DisplayObject::setScaleY},
        {"pivotX", &plat::DisplayObject::setPivotX},
        {"pivotY", &plat::DisplayObject::setPivotY},
        {"rotation", &plat::DisplayObject::setRotation},
        {"alpha", &plat::DisplayObject::setAlpha},
    };
    for (const auto& [key, setter] : numbers) {
        if (auto it = options.find(key); it != options.end() && it->is_number()) {
            (obj->*setter)(it->get<double>());
        }
    }
    using Flag = void (plat::DisplayObject::*)(bool);
    const std::pair<const char*, Flag> flags[] = {
        {"visible", &plat::DisplayObject::setVisible},
        {"touchable", &plat::DisplayObject::setTouchable},
    };
    for (const auto& [key, setter] : flags) {
        if (auto it = options.find(key); it != options.end() && it->is_boolean()) {
            (obj->*setter)(it->get<bool>());
        }
    }
}

} // namespace vk::mobile::utils
