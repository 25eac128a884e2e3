// Builds and fills the screens' UI in code, beside the editor-drawn layouts of UIConverter: whole
// element lists from descriptor records, the village's hand-written button table, and single
// helpers for the dark mask, backgrounds, the logo, texts and labels set by child name,
// alignment, arrows, buttons, count badges and drawn cards. Every coordinate is in the fixed
// 960 x 640 stage space; the common set is CommonAssets, the scene set AssetCore's sceneAssets.
//
// A descriptor is a JSON object; every field but "type" is optional and a field of the wrong
// kind counts as absent:
//   type        one of the kind words below
//   name        the child's name, when not empty
//   x, y, width, height, scaleX, scaleY, alpha
//               applied in this order, each only when not 0 (an alpha of 0 leaves it opaque);
//               width and height stretch, a later scale overrides them
//   visible     applied whenever present, false too
//   texture     image, button, container: the texture's name; clip: the common prefix of its
//               frames, in name order
//   src         image, button: "scene" takes the texture from the scene set, else the common set
//   anchor      image, button, container: any non-empty value centres the anchoring
//   text, fontSize (24 for fields, 20 for labels), color (white; a bar's kind for a progress
//   bar), fontColor (a label's colour, white), bold (text fields; labels are always bold)
//   hAlign, vAlign
//               text field: its alignment ("left", "center", "right" / "top", "center",
//               "bottom"); button and logo: "center" centres it in the container
//   enabled, touchable   buttons, applied when present
//   frameRate   clips, frames per second, 12
//   alignCenter, alignPivot   logo, see addLogo
#pragma once

#include "platform/io/Json.h"
#include "utils/Logger.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {
class AssetSet;
class Button;
class DisplayObject;
class Image;
class Sprite;
struct Touch;
class TouchEvent;
} // namespace plat

namespace vk::controller::character {
class CharacterCore;
}

namespace vk::mobile::elements {
class ButtonExtended;
}

namespace plat::ui {
class List;
class ScrollContainer;
} // namespace plat::ui

namespace vk::mobile::utils {

struct AssetManifest;

class UICreator
{
public:
    UICreator() = delete;

    // The kind words of a descriptor's "type".
    static constexpr const char* LOGO = "logo";
    static constexpr const char* BGMASK = "bgmask";
    static constexpr const char* IMAGE = "Image";
    static constexpr const char* TEXT_FIELD = "TextField";
    static constexpr const char* TEXT_FIELD_EXTENDED = "TextFieldExtended";
    static constexpr const char* BUTTON = "Button";
    static constexpr const char* BUTTON_EXTENDED = "ButtonExtended";
    static constexpr const char* CONTAINER = "Sprite";
    static constexpr const char* MOVIE_CLIP = "MovieClip";
    static constexpr const char* PROGRESS_BAR = "ProgressBar";
    // The gap between the items of the lists and containers made here.
    static constexpr double LIST_GAP = 12;

    static constexpr const char* MASK = "bgmask";
    static constexpr const char* ARROW = "arrow";
    static constexpr const char* LOGO_NAME = "logo";
    static constexpr const char* CARD_NAME = "bg";
    static constexpr const char* NOTICE_FIELD = "tf";
    static constexpr const char* BACKGROUND_SLOT = "posBackground";
    static constexpr double MASK_ALPHA = 0.6;
    // The asset group of the logo.
    static constexpr const char* LOGO_GROUP = "logo";

    static const AssetManifest& assets();

    // Builds every descriptor of the array, front first, and adds it to the container; the
    // array is emptied. A "logo" arrives later (addLogo); a type without a kind builds nothing.
    static void create(plat::Sprite& container, nlohmann::json& uiElements);
    // Builds the buttons ("Button", "ButtonExtended": texture from textures) and text fields
    // ("TextField") of the village's hand-written table; other types are skipped. A text field's
    // defaults are written into its record (height 30, text "", textFormat size 20 and colour
    // 0x0FFFFF); with "attach" it is placed relative to the container's child of that name, and
    // stays at (0, 0) when there is none.
    static void renderLayout(plat::Sprite& container, nlohmann::json& layout, const plat::AssetSet* textures);

    // Inserts as the container's first child an image named "bgmask" of the common texture
    // "blackbg", 960 x 640 at alpha 0.6, then copies the options onto it; returns it. The mask
    // takes touches, so what lies under it cannot be touched.
    static std::shared_ptr<plat::DisplayObject>
    addBackgroundMask(plat::Sprite& container, const nlohmann::json& options = plat::Json::null());
    // Adds an image of the common texture textureName, named so, with the options copied onto
    // it, into the container's "posBackground" child when it has one (made untouchable), else
    // into the container; returns it.
    static std::shared_ptr<plat::DisplayObject>
    addBackground(plat::Sprite& container, const std::string& textureName,
                  const nlohmann::json& options = plat::Json::null());
    // Loads the logo of the language (asset group "logo") and, unless the container is gone by
    // then, adds an untouchable image "logo" of it: alignCenter centres it on the stage,
    // alignPivot puts its pivot at its centre, hAlign and vAlign "center" centre it in the
    // container, then the plain attributes apply; then onComplete(image). The container must be
    // held by a std::shared_ptr (as every display object of the game is).
    static void addLogo(plat::Sprite& container, const nlohmann::json& options = plat::Json::null(),
                        std::function<void(const std::shared_ptr<plat::Image>&)> onComplete = nullptr);

    // Fills the text fields "gold", "jade" (the account), "charname", "level", "hp", "cp",
    // "power", "agility", "critical" (+ "%") and "armor" (the character; null: the main
    // character) that the container has, each made untouchable. With animate the numbers count
    // from what the field shows (a field that cannot count is set at once); names and
    // "critical" are always set at once.
    static void updateGenericFields(plat::Sprite& container,
                                    const vk::controller::character::CharacterCore* character = nullptr,
                                    bool animate = false);
    // For each key of txt, the text field of that name shows the value as text and is made
    // untouchable; a missing field is logged.
    static void updateTextField(plat::Sprite& container, const nlohmann::json& txt);
    // For each key of txt, the button of that name gets the language text of the value (a
    // language key); a missing button is logged under the container's name.
    static void updateButtonText(plat::Sprite& container, const nlohmann::json& txt);
    // For each key of navObj, the button of that name in ui, when its label is not empty, shows
    // it bottom-aligned in a box 40 high whose bottom lies 5 above the button's; a missing
    // button is logged.
    static void setupNavigation(const nlohmann::json& navObj, plat::Sprite& ui);

    // "center": x = -(parent width - width / 2), y likewise; for its parent's only child this puts
    // the parent's origin at the object's centre. Other types, or no parent: nothing.
    static void setAnchor(plat::DisplayObject& obj, std::string_view type = "center");
    // "center": centres the object horizontally in its parent, the parent's width taken at most
    // 960 and cut to a whole number. Other types, or no parent: nothing.
    static void setHorizontalAlignment(plat::DisplayObject& obj, std::string_view type = "center");
    // "center": centres the object vertically in its parent. Other types, or no parent: nothing.
    static void setVerticalAlignment(plat::DisplayObject& obj, std::string_view type = "center");
    // Centres a row of buttons of the first one's width in the first one's parent, gap apart,
    // the row's left edge cut to a whole number.
    static void alignButtons(const std::vector<std::shared_ptr<plat::DisplayObject>>& buttons,
                             double gap = 20);

    // An untouchable image named "arrow" of the common texture "icon_arrow", which points up.
    // "down" flips it about its top edge, so that it points down and reaches upwards from its y;
    // "right" turns it a quarter clockwise about its top-left corner, so that it points right
    // and reaches leftwards from its x; anything else leaves it pointing up.
    static std::shared_ptr<plat::DisplayObject> createArrow(const std::string& dir = "down");
    // Puts obj on top of its parent's children, without leaving the parent; nothing when it has
    // no parent.
    static void moveFront(plat::DisplayObject* obj);
    // A button built from a descriptor as create builds one, not added anywhere: its anchor
    // and alignment, which need a parent, are left to the caller.
    static std::shared_ptr<elements::ButtonExtended>
    createButton(const nlohmann::json& options = plat::Json::null());
    // A scroll container named name, 740 x 455, its bar always shown, items in tiled rows 12
    // apart, each row starting at the left.
    static std::shared_ptr<plat::ui::ScrollContainer> createScrollContainer(const std::string& name = "list");
    // A scrolling list named name of that size, its bar always shown, items 12 apart: "vertical"
    // one column with the items centred across it, "horizontal" one row with the items centred
    // across it, anything else tiled rows starting at the left.
    static std::shared_ptr<plat::ui::List> createList(const std::string& name = "list", double width = 760,
                                                      double height = 470,
                                                      const std::string& layout = "tile");
    // A count badge named name: the common texture "circlebg" with a text field "tf" of its size
    // over it (text, size 16, bold, white, centred, untouchable).
    static std::shared_ptr<plat::Sprite> createNotice(const std::string& name, const std::string& text);
    // Inserts behind the sprite's content a drawn white card with rounded corners and a soft
    // shadow to its lower right, reaching 5 beyond the content on every side: an image "bg" at
    // (-5, -5), the sprite's first child.
    static void createBackground(plat::Sprite& sprite);
    // The button two levels above the touched object (a button's picture sits in its contents,
    // which sit in the button), or null.
    static plat::Button* isButtonTouch(const plat::Touch* touch);
    // The button a touch that ends now was pressed on (as isButtonTouch finds it), when the finger
    // lifts inside the button: a press that slides off is no press. With parent, only a button
    // that is parent's own child counts.
    static plat::Button* pressedButton(const plat::Touch& touch, const plat::DisplayObject* parent = nullptr);
    // pressedButton of the first of the event's ended touches that has one, or null.
    static plat::Button* pressedButton(const plat::TouchEvent& event, const plat::DisplayObject* parent);
    // True when touch was pressed on target (or inside it) and lifts inside target's bounds.
    static bool liftedOn(const plat::Touch& touch, const plat::DisplayObject* target);
    // Copies the option fields that a display object has onto obj: "name" (text), "x", "y",
    // "width", "height", "scaleX", "scaleY", "pivotX", "pivotY", "rotation", "alpha" (numbers),
    // "visible", "touchable" (booleans), in that order. Fields of another kind, or that no display
    // object has, are skipped; nothing happens when obj is null or options is not an object.
    static void setOptions(plat::DisplayObject* obj, const nlohmann::json& options);
    // Debug marker of a container's origin: a 10 x 10 image of the common texture "anchor" at
    // (-5, -5).
    static void showRegistrationPoint(plat::Sprite& container);
    // A debug line under the tag "UICreator", each argument replacing the first "%s".
    template <class... Args> static void log(std::string_view message, const Args&... args)
    {
        vk::utils::Logger::debug(SOURCE, message, args...);
    }

private:
    static constexpr const char* SOURCE = "UICreator";

    static std::shared_ptr<plat::DisplayObject> build(plat::Sprite& container, const nlohmann::json& element);
};

} // namespace vk::mobile::utils
