// Builds pieces of the screens' UI in code, beside the editor-drawn layouts: the dark full-screen
// mask, the pointer arrow, bringing an object to the front and copying option fields onto an
// object. Every coordinate is in the fixed 960 x 640 stage space.
#pragma once

#include "platform/io/Json.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>

namespace plat {
class DisplayObject;
class Sprite;
} // namespace plat

namespace vk::mobile::utils {

class UICreator
{
public:
    UICreator() = delete;

    static constexpr const char* MASK = "bgmask";
    static constexpr const char* ARROW = "arrow";
    static constexpr double MASK_ALPHA = 0.6;

    // Inserts as the container's first child an image named "bgmask" of the common texture
    // "blackbg", 960 x 640 at alpha 0.6, then copies the options onto it; returns it. The mask
    // takes touches, so what lies under it cannot be touched.
    static std::shared_ptr<plat::DisplayObject>
    addBackgroundMask(plat::Sprite& container, const nlohmann::json& options = plat::Json::null());
    // An untouchable image named "arrow" of the common texture "icon_arrow", which points up.
    // "down" flips it about its top edge, so that it points down and reaches upwards from its y;
    // "right" turns it a quarter clockwise about its top-left corner, so that it points right
    // and reaches leftwards from its x; anything else leaves it pointing up.
    static std::shared_ptr<plat::DisplayObject> createArrow(const std::string& dir = "down");
    // Puts obj on top of its parent's children, without leaving the parent; nothing when it has
    // no parent.
    static void moveFront(plat::DisplayObject* obj);
    // Copies the option fields that a display object has onto obj: "name" (text), "x", "y",
    // "width", "height", "scaleX", "scaleY", "pivotX", "pivotY", "rotation", "alpha" (numbers),
    // "visible", "touchable" (booleans), in that order. Fields of another kind, or that no display
    // object has, are skipped; nothing happens when obj is null or options is not an object.
    static void setOptions(plat::DisplayObject* obj, const nlohmann::json& options);
};

} // namespace vk::mobile::utils
