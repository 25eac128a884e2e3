/*
 * Builds display objects inside a container from JSON descriptions, and fills, aligns and
 * hit-tests them afterwards. create() hands its elements one by one to build(), which chooses a
 * maker by "type"; a maker sets the descriptor's attributes on a detached object, and the object
 * is centred only after it joins the container, because alignment measures the parent.
 * renderLayout() is a second path for hand-written tables with its own defaults. Building and
 * filling meet through child names: the update functions find their targets with getChildByName(),
 * so a renamed child is no longer filled. The logo is loaded through a callback and is therefore
 * not returned by build().
 */
#include "mobile/utils/UICreator.h"

#include "controller/Account.h"
#include "controller/AssetCore.h"
#include "controller/GameManager.h"
#include "controller/LanguageManager.h"
#include "controller/character/CharacterCore.h"
#include "controller/character/CharacterMain.h"
#include "data/Config.h"
#include "mobile/elements/ButtonExtended.h"
#include "mobile/elements/ProgressBar.h"
#include "mobile/elements/TextFieldExtended.h"
#include "mobile/utils/AssetManifest.h"
#include "mobile/utils/CommonAssets.h"
#include "platform/core/FrameClock.h"
#include "platform/display/AssetSet.h"
#include "platform/display/Button.h"
#include "platform/display/Image.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextAlign.h"
#include "platform/display/Touch.h"
#include "platform/display/TouchEvent.h"
#include "platform/movie/RgbaBitmap.h"
#include "platform/ui/List.h"
#include "platform/ui/ScrollContainer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace vk::mobile::utils {

using data::Config;
using elements::ButtonExtended;
using elements::TextFieldExtended;
using nlohmann::json;
using plat::Json;
using vk::utils::Logger;

namespace {

// The plain stand-ins drawn while the common set lacks a texture.
constexpr double ARROW_WIDTH = 36;
constexpr double ARROW_HEIGHT = 44;
constexpr std::uint32_t ARROW_COLOR = 0x2ECC40;
constexpr std::uint32_t BUTTON_COLOR = 0x8A5A2B;
constexpr std::uint32_t BACKGROUND_COLOR = 0x2A1A10;
constexpr double NOTICE_SIZE = 32;
constexpr std::uint32_t NOTICE_COLOR = 0xD02020;

constexpr std::uint32_t WHITE = 0xFFFFFF;
constexpr double FIELD_FONT_SIZE = 24;
constexpr double LABEL_FONT_SIZE = 20;
constexpr double NOTICE_FONT_SIZE = 16;
// Used when a clip's descriptor gives no frame rate above 0.
constexpr double CLIP_FRAME_RATE = 12;
// The hand-written table's text fields when their record says nothing.
constexpr double LAYOUT_FIELD_HEIGHT = 30;
constexpr double LAYOUT_FONT_SIZE = 20;
constexpr std::uint32_t LAYOUT_FONT_COLOR = 0x0FFFFF;
// The navigation label: a box 40 high whose bottom lies 5 above the button's.
constexpr double NAV_LABEL_RISE = 45;
constexpr double NAV_LABEL_HEIGHT = 40;
// The drawn card: 5 beyond the content on every side, corners of a 15 x 15 ellipse, a 0.4 black
// shadow 3 to the lower right, in a picture 10 wider and higher than the drawing.
constexpr int CARD_MARGIN = 5;
constexpr double CARD_CORNER = 7.5;
constexpr int CARD_SHADOW = 3;
constexpr int CARD_PADDING = 10;
constexpr std::uint32_t CARD_SHADOW_COLOR = 0x66000000;
constexpr std::uint32_t CARD_COLOR = 0xFFFFFFFF;
constexpr double MARKER_SIZE = 10;

std::string logoTexture(const std::string& language)
{
    return "logo_" + language;
}

// The path repeats logoTexture(), since addLogo() loads the file by this path and then asks the
// loaded group for the picture by the bare texture name. The two must change together.
std::string logoFile(const std::string& language)
{
    return "assets/textures/common/" + logoTexture(language) + ".png";
}

bool is(const json& element, std::string_view key, std::string_view word)
{
    return Json::textField(element, key) == word;
}

// The mask keeps the low 24 bits, so a colour written with a leading alpha byte loses it:
// 0xFF2ECC40 becomes 0x2ECC40. A present field wins even when it is 0, which is how black can be
// asked for.
std::uint32_t colorField(const json& element, std::string_view key, std::uint32_t fallback)
{
    return Json::has(element, key)
               ? static_cast<std::uint32_t>(Json::toInt(Json::field(element, key))) & 0xFFFFFF
               : fallback;
}

// Zero and negative sizes count as not given, so no caller passes on a font size or frame rate of
// 0.
double sizeField(const json& element, std::string_view key, double fallback)
{
    const double size = Json::numberField(element, key);
    return size > 0 ? size : fallback;
}

// "name" when not empty, then x, y, width, height, scaleX, scaleY and alpha each when not 0, then
// "visible" when present.
void applyAttributes(plat::DisplayObject& object, const json& element)
{
    // An empty name leaves the name the object already has, for example the one addLogo() sets
    // before it calls this.
    if (std::string name = Json::textField(element, "name"); !name.empty()) {
        object.setName(std::move(name));
    }
    using Setter = void (plat::DisplayObject::*)(double);
    const std::pair<const char*, Setter> numbers[] = {
        {"x", &plat::DisplayObject::setX},           {"y", &plat::DisplayObject::setY},
        {"width", &plat::DisplayObject::setWidth},   {"height", &plat::DisplayObject::setHeight},
        {"scaleX", &plat::DisplayObject::setScaleX}, {"scaleY", &plat::DisplayObject::setScaleY},
        {"alpha", &plat::DisplayObject::setAlpha},
    };
    // Zero means "not given" here, so "alpha": 0 does not make an object transparent and "x": 0
    // does not move one back to the edge. An object is hidden with "visible": false instead.
    // setOptions() differs: it applies zeros.
    for (const auto& [key, setter] : numbers) {
        if (const double value = Json::numberField(element, key); value != 0) {
            (object.*setter)(value);
        }
    }
    if (Json::has(element, "visible")) {
        object.setVisible(Json::toBoolean(Json::field(element, "visible")));
    }
}

// Both flags are touched only when their key is present, so a button keeps its own defaults
// otherwise. Presence has to be tested because an absent flag must not be read as false.
void applyFlags(plat::Button& button, const json& element)
{
    if (Json::has(element, "enabled")) {
        button.setEnabled(Json::toBoolean(Json::field(element, "enabled")));
    }
    if (Json::has(element, "touchable")) {
        button.setTouchable(Json::toBoolean(Json::field(element, "touchable")));
    }
}

// Centring of a button or logo in the container it was added to.
void applyCentring(plat::DisplayObject& object, const json& element)
{
    // Works only on an object that already has a parent, since both alignment functions return
    // early without one. The position in the sequence also decides who wins: build() centres after
    // the attributes, so centring replaces a button's x, while addLogo() centres first, so a
    // non-zero x in the options replaces the centring.
    if (is(element, "hAlign", "center")) {
        UICreator::setHorizontalAlignment(object);
    }
    if (is(element, "vAlign", "center")) {
        UICreator::setVerticalAlignment(object);
    }
}

// The texture a descriptor names: from the scene set with src "scene", else from the common set.
std::shared_ptr<plat::Texture> namedTexture(const std::string& name, bool fromScene)
{
    std::shared_ptr<plat::Texture> texture;
    if (fromScene) {
        const std::shared_ptr<plat::AssetSet>& scene = vk::controller::AssetCore::i().sceneAssets();
        texture = scene ? scene->getTexture(name) : nullptr;
    } else {
        texture = CommonAssets::texture(name);
    }
    if (!texture) {
        Logger::error("UICreator", "create :: texture not found >> %s", name);
    }
    return texture;
}

// Makes a styled button without a parent, shared by build() and createButton(). Flags and centring
// are left to these callers, because centring needs a parent that does not exist yet.
std::shared_ptr<ButtonExtended> makeButton(const json& element)
{
    const std::string name = Json::textField(element, "texture");
    std::shared_ptr<plat::Texture> texture;
    if (name.empty()) {
        // Without a texture of its own a button is the common "btn", wherever src points.
        texture = CommonAssets::textureOr("btn", Config::BTN_WIDTH, Config::BTN_HEIGHT, BUTTON_COLOR);
    } else {
        texture = namedTexture(name, is(element, "src", "scene"));
        if (!texture) {
            // The missing name has been logged by namedTexture(); the button is still made at the
            // configured button size, so that the screen stays usable.
            texture = CommonAssets::textureOr("", Config::BTN_WIDTH, Config::BTN_HEIGHT, BUTTON_COLOR);
        }
    }
    auto button = std::make_shared<ButtonExtended>(texture);
    button->setFontName(Config::FONT_NAME);
    button->setFontBold(true);
    button->setFontSize(sizeField(element, "fontSize", LABEL_FONT_SIZE));
    button->setFontColor(colorField(element, "fontColor", WHITE));
    if (std::string text = Json::textField(element, "text"); !text.empty()) {
        button->setText(std::move(text));
    }
    // Runs after the text and font are set, so a width or height in the descriptor is applied to
    // the finished button.
    applyAttributes(*button, element);
    return button;
}

// For a text field "hAlign" and "vAlign" place the text inside its box; for buttons and logos the
// same keys move the object in its parent. That is why applyCentring() is not used for fields.
std::shared_ptr<TextFieldExtended> makeField(const json& element)
{
    auto field = std::make_shared<TextFieldExtended>(
        Json::numberField(element, "width"), Json::numberField(element, "height"),
        Json::textField(element, "text"), Config::FONT_NAME, sizeField(element, "fontSize", FIELD_FONT_SIZE),
        colorField(element, "color", WHITE));
    field->setAutoScale(true);
    applyAttributes(*field, element);
    // A missing or unknown alignment word yields no value, and the field keeps its default
    // alignment.
    if (auto align = plat::hAlignFromName(Json::textField(element, "hAlign"))) {
        field->setHAlign(*align);
    }
    if (auto align = plat::vAlignFromName(Json::textField(element, "vAlign"))) {
        field->setVAlign(*align);
    }
    if (Json::boolField(element, "bold")) {
        field->setBold(true);
    }
    // Set last, so that a field lying over a button does not take the touch meant for it.
    field->setTouchable(false);
    return field;
}

// A sprite that may carry one picture, always looked up in the scene set whatever "src" says.
std::shared_ptr<plat::DisplayObject> makeContainer(const json& element)
{
    auto container = std::make_shared<plat::Sprite>();
    if (const std::string name = Json::textField(element, "texture"); !name.empty()) {
        auto image = std::make_shared<plat::Image>(namedTexture(name, true));
        // Here "anchor" moves the picture inside the container, not the container in its parent: a
        // 200 x 100 picture goes to (-100, -50), so the container's origin lies at the picture's
        // centre.
        if (Json::toBoolean(Json::field(element, "anchor"))) {
            image->setX(-image->width() / 2);
            image->setY(-image->height() / 2);
        }
        container->addChild(image);
    }
    // The attributes come after the picture is inside, so that width and height act on a container
    // that already has its content.
    applyAttributes(*container, element);
    container->setTouchable(false);
    return container;
}

std::shared_ptr<plat::DisplayObject> makeClip(const json& element)
{
    const std::string prefix = Json::textField(element, "texture");
    std::vector<std::shared_ptr<plat::Texture>> frames = CommonAssets::textures(prefix);
    if (frames.empty()) {
        Logger::error("UICreator", "create :: no frames >> %s", prefix);
        return nullptr;
    }
    auto clip = std::make_shared<plat::MovieClip>(std::move(frames),
                                                  sizeField(element, "frameRate", CLIP_FRAME_RATE));
    applyAttributes(*clip, element);
    // Registration with the main clock is what lets the clip play. The clock is handed a plain
    // pointer, so ownership rests with the shared pointer returned here and then with the
    // container.
    plat::FrameClock::main().add(clip.get());
    return clip;
}

// A text field of the container by name, or null.
std::shared_ptr<plat::TextField> fieldOf(const plat::Sprite& container, const std::string& name)
{
    // The cast makes a child of another type look the same as no child at all: both give null.
    return std::dynamic_pointer_cast<plat::TextField>(container.getChildByName(name));
}

std::shared_ptr<plat::Button> buttonOf(const plat::Sprite& container, const std::string& name)
{
    return std::dynamic_pointer_cast<plat::Button>(container.getChildByName(name));
}

// A value as a text field shows it: a text as it stands, a number as the runtime writes it.
std::string shown(const json& value)
{
    return Json::toText(value, value.dump());
}

} // namespace

// Built once, on the first call. It lists only the English logo; addLogo() notes the file of the
// language in use when it runs.
const AssetManifest& UICreator::assets()
{
    static const AssetManifest list{
        .owner = "UICreator",
        .textures = {"blackbg", "icon_arrow", "btn", "circlebg", "anchor"},
        .files = {logoFile(Config::LANG_EN)},
    };
    return list;
}

// ---- element lists ----

void UICreator::create(plat::Sprite& container, json& uiElements)
{
    // Anything but an array is ignored, and the caller's list is left as it is.
    if (!uiElements.is_array()) {
        return;
    }
    while (!uiElements.empty()) {
        // The list is consumed: each element is moved out and erased before it is built, so the
        // array is empty on return and a second call with it adds nothing. A caller that needs the
        // descriptions again must pass a copy. Order matters, because later elements are added
        // above earlier ones, the mask excepted.
        const json element = std::move(uiElements.front());
        uiElements.erase(uiElements.begin());
        build(container, element);
    }
}

// Makes one element, adds it and returns it. Null has three meanings: the type is unknown, which
// is not logged; a clip had no frames; or the element is a logo, which appears only when its file
// has been loaded.
std::shared_ptr<plat::DisplayObject> UICreator::build(plat::Sprite& container, const json& element)
{
    const std::string type = Json::textField(element, "type");
    if (type == LOGO) {
        addLogo(container, element);
        return nullptr;
    }
    if (type == BGMASK) {
        // No options are passed on, so position, size or alpha in a mask's descriptor have no
        // effect; addBackgroundMask() called directly does accept them.
        return addBackgroundMask(container);
    }
    if (type == PROGRESS_BAR) {
        auto bar = elements::ProgressBar::create(Json::intField(element, "color"));
        applyAttributes(*bar, element);
        bar->setTouchable(false);
        return container.addChild(bar);
    }
    if (type == IMAGE) {
        auto image = std::make_shared<plat::Image>(
            namedTexture(Json::textField(element, "texture"), is(element, "src", "scene")));
        applyAttributes(*image, element);
        // Comes after the attributes, which do not read "touchable", so an image built here never
        // takes touches.
        image->setTouchable(false);
        container.addChild(image);
        // After adding: centre anchoring is measured against the parent.
        if (Json::toBoolean(Json::field(element, "anchor"))) {
            setAnchor(*image);
        }
        return image;
    }
    if (type == TEXT_FIELD || type == TEXT_FIELD_EXTENDED) {
        return container.addChild(makeField(element));
    }
    if (type == BUTTON || type == BUTTON_EXTENDED) {
        std::shared_ptr<ButtonExtended> button = makeButton(element);
        container.addChild(button);
        if (Json::toBoolean(Json::field(element, "anchor"))) {
            setAnchor(*button);
        }
        // Order matters: the centring runs after addChild(), which gives the button its parent,
        // and after setAnchor(), so "hAlign" or "vAlign" set to "center" overrides the anchored
        // coordinate.
        applyCentring(*button, element);
        applyFlags(*button, element);
        return button;
    }
    if (type == CONTAINER) {
        return container.addChild(makeContainer(element));
    }
    if (type == MOVIE_CLIP) {
        std::shared_ptr<plat::DisplayObject> clip = makeClip(element);
        return clip ? container.addChild(clip) : nullptr;
    }
    return nullptr;
}

// Draws buttons and text fields from a table; records of other types are passed over. The table is
// written to: missing heights, texts and formats are filled in, so the caller gets back a
// completed table. Textures come from the given set only, and a null set counts as every texture
// missing.
void UICreator::renderLayout(plat::Sprite& container, json& layout, const plat::AssetSet* textures)
{
    if (!layout.is_array()) {
        return;
    }
    for (json& record : layout) {
        // The writes below use operator[], which throws on a string, number or array, so such
        // records have to be skipped first.
        if (!record.is_object()) {
            continue;
        }
        const std::string type = Json::textField(record, "type");
        const double x = Json::numberField(record, "x");
        const double y = Json::numberField(record, "y");
        if (type == BUTTON || type == BUTTON_EXTENDED) {
            const std::string name = Json::textField(record, "texture");
            std::shared_ptr<plat::Texture> texture = textures ? textures->getTexture(name) : nullptr;
            if (!texture) {
                Logger::error(SOURCE, "renderLayout :: texture not found >> %s", name);
                texture = CommonAssets::textureOr("", Config::BTN_WIDTH, Config::BTN_HEIGHT, BUTTON_COLOR);
            }
            auto button = std::make_shared<ButtonExtended>(texture);
            button->setName(Json::textField(record, "name"));
            // Positions are rounded to whole units: 12.4 becomes 12 and 12.5 becomes 13.
            button->setX(std::round(x));
            button->setY(std::round(y));
            button->setUseHandCursor(true);
            button->setFontBold(true);
            button->setFontName(Config::FONT_NAME);
            button->setFontSize(LABEL_FONT_SIZE);
            button->setFontColor(WHITE);
            container.addChild(button);
        } else if (type == TEXT_FIELD) {
            // operator[] inserts a null for a missing key, so a missing value and one of the wrong
            // type take the same path and both get the default.
            if (!record["height"].is_number()) {
                record["height"] = LAYOUT_FIELD_HEIGHT;
            }
            if (!record["text"].is_string()) {
                record["text"] = "";
            }
            // A reference into the record, so the defaults set below land in the caller's table
            // and not in a copy.
            json& format = record["textFormat"];
            if (!format.is_object()) {
                format = json::object();
            }
            if (!format["size"].is_number()) {
                format["size"] = LAYOUT_FONT_SIZE;
            }
            if (!format["color"].is_number()) {
                format["color"] = LAYOUT_FONT_COLOR;
            }
            auto field = std::make_shared<TextFieldExtended>(
                Json::numberField(record, "width"), Json::numberField(record, "height"),
                Json::textField(record, "text"), Config::FONT_NAME, Json::numberField(format, "size"),
                colorField(format, "color", LAYOUT_FONT_COLOR), false);
            field->setName(Json::textField(record, "name"));
            field->setAutoScale(true);
            if (const std::string attach = Json::textField(record, "attach"); !attach.empty()) {
                // x and y are offsets from the named sibling here: with the sibling at x 100 and a
                // record x of 12.4 the field goes to 112. The sibling must already be in the
                // container, so its record has to stand earlier in the table. If it is not found,
                // the field is still added, but without a position.
                if (std::shared_ptr<plat::DisplayObject> sibling = container.getChildByName(attach)) {
                    field->setX(std::round(sibling->x() + x));
                    field->setY(std::round(sibling->y() + y));
                } else {
                    log("renderLayout :: display object is null");
                }
            } else {
                field->setX(std::round(x));
                field->setY(std::round(y));
            }
            if (auto align = plat::vAlignFromName(Json::textField(format, "vAlign"))) {
                field->setVAlign(*align);
            }
            if (auto align = plat::hAlignFromName(Json::textField(format, "hAlign"))) {
                field->setHAlign(*align);
            }
            field->setTouchable(false);
            container.addChild(field);
        }
    }
}

// ---- backgrounds and the logo ----

std::shared_ptr<plat::DisplayObject> UICreator::addBackgroundMask(plat::Sprite& container,
                                                                  const json& options)
{
    // Size and alpha are set first and the options after them, so a caller may override each.
    // Index 0 puts the mask beneath all children already present.
    auto mask = CommonAssets::imageOr("blackbg", Config::STAGE_WIDTH, Config::STAGE_HEIGHT, 0x000000);
    mask->setName(MASK);
    mask->setWidth(Config::STAGE_WIDTH);
    mask->setHeight(Config::STAGE_HEIGHT);
    mask->setAlpha(MASK_ALPHA);
    setOptions(mask.get(), options);
    container.addChildAt(mask, 0);
    return mask;
}

// Puts the picture into the container's background slot when it has one, otherwise on top of the
// container's present children. Without a slot it should therefore be called before the content is
// added.
std::shared_ptr<plat::DisplayObject>
UICreator::addBackground(plat::Sprite& container, const std::string& textureName, const json& options)
{
    plat::Sprite* target = &container;
    if (auto slot = std::dynamic_pointer_cast<plat::Sprite>(container.getChildByName(BACKGROUND_SLOT))) {
        slot->setTouchable(false);
        // A plain pointer is enough after the shared one goes out of scope, because the container
        // still holds the slot as its child.
        target = slot.get();
    }
    auto image =
        CommonAssets::imageOr(textureName, Config::STAGE_WIDTH, Config::STAGE_HEIGHT, BACKGROUND_COLOR);
    image->setName(textureName);
    setOptions(image.get(), options);
    target->addChild(image);
    return image;
}

// Asks for the logo of the current language and adds it when the group arrives. The container must
// already be held by a shared pointer: before that, as in its own constructor, weak_from_this() is
// empty and the callback would find no target. The options are copied into the callback, since the
// descriptor from create() is gone by then.
void UICreator::addLogo(plat::Sprite& container, const json& options,
                        std::function<void(const std::shared_ptr<plat::Image>&)> onComplete)
{
    const std::string texture = logoTexture(Config::LANGUAGE);
    const std::string file = logoFile(Config::LANGUAGE);
    AssetManifest::note(AssetManifest::Kind::File, file);
    std::weak_ptr<plat::DisplayObject> owner = container.weak_from_this();
    vk::controller::AssetCore::i().getAssets(
        LOGO_GROUP, {file},
        [owner, options, texture,
         done = std::move(onComplete)](const std::shared_ptr<plat::AssetSet>& group) {
            auto target = std::dynamic_pointer_cast<plat::Sprite>(owner.lock());
            // The screen may have closed during loading. The callback then ends here, and
            // onComplete is not called, so nothing essential may wait for it.
            if (!target || target->isDisposed()) {
                return;
            }
            std::shared_ptr<plat::Texture> picture = group ? group->getTexture(texture) : nullptr;
            // A failed load is logged but does not stop the work: the image is still added under
            // its name and onComplete still runs.
            if (!picture) {
                Logger::error(SOURCE, "addLogo :: logo not loaded >> %s", texture);
            }
            auto image = std::make_shared<plat::Image>(picture);
            image->setName(LOGO_NAME);
            image->setTouchable(false);
            target->addChild(image);
            // Centres on the stage, whatever the size of the container: a 300 wide picture on a
            // 1000 wide stage gets x 350. "hAlign" and "vAlign" below centre in the parent instead
            // and replace this position.
            if (Json::toBoolean(Json::field(options, "alignCenter"))) {
                image->setX((Config::STAGE_WIDTH - image->width()) / 2);
                image->setY((Config::STAGE_HEIGHT - image->height()) / 2);
            }
            if (Json::toBoolean(Json::field(options, "alignPivot"))) {
                image->setPivotX(image->width() / 2);
                image->setPivotY(image->height() / 2);
            }
            applyCentring(*image, options);
            // Last, so that a non-zero x or y in the options has the final word over every kind of
            // centring above.
            applyAttributes(*image, options);
            if (done) {
                done(image);
            }
        });
}

// ---- filling by child name ----

void UICreator::updateGenericFields(plat::Sprite& container,
                                    const vk::controller::character::CharacterCore* character, bool animate)
{
    // Without a character the main one is used. If that is missing too, only gold and jade are
    // written and the character's fields keep their old text.
    if (!character) {
        const vk::controller::GameManager* hub = vk::controller::GameManager::i();
        character = hub ? hub->mainChar.get() : nullptr;
    }
    auto set = [&](const char* name, const std::string& text) {
        // A screen need not have all these fields, so a missing one is passed over without a log
        // entry, unlike in updateTextField().
        if (auto field = fieldOf(container, name)) {
            field->setTouchable(false);
            field->setText(text);
        }
    };
    auto count = [&](const char* name, int value) {
        auto field = fieldOf(container, name);
        if (!field) {
            return;
        }
        field->setTouchable(false);
        // Only the extended field can count up to a value; a plain text field, or a call without
        // animation, gets the number at once.
        if (auto* counter = dynamic_cast<TextFieldExtended*>(field.get()); counter && animate) {
            counter->tweenValue(value);
        } else {
            field->setText(std::to_string(value));
        }
    };
    const vk::controller::Account& account = vk::controller::GameManager::account();
    count("gold", account.gold());
    count("jade", account.jade());
    if (!character) {
        return;
    }
    set("charname", character->name());
    count("level", character->level());
    count("hp", character->hpMax());
    count("cp", character->cpMax());
    count("power", character->power());
    count("agility", character->agility());
    set("critical", Json::numberText(character->critical()) + "%");
    count("armor", character->armor());
}

// Each key is a child's name and each value its new text. A key without a text field is logged and
// the rest are still filled.
void UICreator::updateTextField(plat::Sprite& container, const json& txt)
{
    if (!txt.is_object()) {
        return;
    }
    for (const auto& [key, value] : txt.items()) {
        std::shared_ptr<plat::TextField> field = fieldOf(container, key);
        if (!field) {
            Logger::error(SOURCE, "updateTextField :: TextField not found >> %s", key);
            continue;
        }
        field->setText(shown(value));
        field->setTouchable(false);
    }
}

// The values are language keys, not finished texts: each is noted for the asset lists and then
// looked up in the language table. A button that is not found is logged under the container's
// name, and the others go on.
void UICreator::updateButtonText(plat::Sprite& container, const json& txt)
{
    if (!txt.is_object()) {
        return;
    }
    for (const auto& [key, value] : txt.items()) {
        std::shared_ptr<plat::Button> button = buttonOf(container, key);
        if (!button) {
            Logger::error(container.name(), "updateButtonText :: btn not found >> %s", key);
            continue;
        }
        const std::string langKey = shown(value);
        AssetManifest::note(AssetManifest::Kind::LangKey, langKey);
        button->setText(vk::controller::LanguageManager::getInstance().get(langKey));
    }
}

// The labels are shown as given, without a language lookup; a button with an empty label is left
// untouched.
void UICreator::setupNavigation(const json& navObj, plat::Sprite& ui)
{
    if (!navObj.is_object()) {
        return;
    }
    for (const auto& [key, value] : navObj.items()) {
        std::shared_ptr<plat::Button> button = buttonOf(ui, key);
        if (!button) {
            Logger::error(SOURCE, "setupNavigation :: button not found >> %s", key);
            continue;
        }
        std::string label = Json::toText(value);
        if (label.empty()) {
            continue;
        }
        // The box is measured from the button's present height, so a later resize does not move it
        // by this rule. For a button 120 high it spans y 75 to 115, and the bottom alignment sets
        // the text against 115.
        button->setTextBounds(
            plat::Rectangle(0, button->height() - NAV_LABEL_RISE, button->width(), NAV_LABEL_HEIGHT));
        button->setText(std::move(label));
        button->setTextVAlign(plat::VAlign::Bottom);
    }
}

// ---- alignment ----

void UICreator::setAnchor(plat::DisplayObject& obj, std::string_view type)
{
    const plat::Sprite* parent = obj.parent();
    // Any type but "center", and an object that has not been added yet, leave the position alone.
    if (type != "center" || !parent) {
        return;
    }
    obj.setX(-(parent->width() - obj.width() / 2));
    obj.setY(-(parent->height() - obj.height() / 2));
}

void UICreator::setHorizontalAlignment(plat::DisplayObject& obj, std::string_view type)
{
    const plat::Sprite* parent = obj.parent();
    if (type != "center" || !parent) {
        return;
    }
    // A parent wider than the stage counts as stage-wide, so content hanging over the edge does
    // not pull the object off centre. The fraction is cut as well: a parent 500.7 wide and an
    // object 100 wide give x 200.
    const double width = std::trunc(std::min(parent->width(), static_cast<double>(Config::STAGE_WIDTH)));
    obj.setX((width - obj.width()) / 2);
}

// Unlike the horizontal case, the parent's height is used as it is, neither limited to the stage
// nor cut to a whole number.
void UICreator::setVerticalAlignment(plat::DisplayObject& obj, std::string_view type)
{
    const plat::Sprite* parent = obj.parent();
    if (type != "center" || !parent) {
        return;
    }
    obj.setY((parent->height() - obj.height()) / 2);
}

// Spreads a row about the middle of the parent. The first entry must exist and have a parent, and
// its width stands for all; a null further on keeps its place as a hole in the row. Three buttons
// 100 wide with a gap of 10 take 3 * 110 - 10 = 320; in a parent 500 wide they start at 90 and
// stand at 90, 200 and 310.
void UICreator::alignButtons(const std::vector<std::shared_ptr<plat::DisplayObject>>& buttons, double gap)
{
    if (buttons.empty() || !buttons.front() || !buttons.front()->parent()) {
        return;
    }
    const double width = buttons.front()->width();
    const double total = static_cast<double>(buttons.size()) * (width + gap) - gap;
    // Measured once: moving the buttons may change the parent's width.
    const double start = std::trunc((buttons.front()->parent()->width() - total) / 2);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (buttons[i]) {
            buttons[i]->setX(start + static_cast<double>(i) * (width + gap));
        }
    }
}

// ---- single pieces ----

std::shared_ptr<plat::DisplayObject> UICreator::createArrow(const std::string& dir)
{
    auto arrow = CommonAssets::imageOr("icon_arrow", ARROW_WIDTH, ARROW_HEIGHT, ARROW_COLOR);
    arrow->setName(ARROW);
    arrow->setTouchable(false);
    // "down" mirrors the picture and "right" gives it a quarter turn, in radians; every other word
    // leaves it as drawn.
    if (dir == "down") {
        arrow->setScaleY(-1);
    } else if (dir == "right") {
        arrow->setRotation(std::numbers::pi / 2);
    }
    return arrow;
}

// The last index is drawn on top. The object is itself one of the children, so that index is the
// count less one. A null or parentless object is ignored.
void UICreator::moveFront(plat::DisplayObject* obj)
{
    if (obj && obj->parent()) {
        obj->parent()->setChildIndex(obj, obj->parent()->numChildren() - 1);
    }
}

// Gives back a button that belongs to no container. "anchor", "hAlign" and "vAlign" are not read
// here, as they need a parent; the caller can align the button after adding it.
std::shared_ptr<ButtonExtended> UICreator::createButton(const json& options)
{
    std::shared_ptr<ButtonExtended> button = makeButton(options);
    applyFlags(*button, options);
    return button;
}

std::shared_ptr<plat::ui::ScrollContainer> UICreator::createScrollContainer(const std::string& name)
{
    auto container = std::make_shared<plat::ui::ScrollContainer>(740, 455, plat::ui::Layout::tiled(LIST_GAP));
    container->setName(name);
    container->setScrollBarMode(plat::ui::Scroller::ScrollBarMode::Always);
    return container;
}

std::shared_ptr<plat::ui::List> UICreator::createList(const std::string& name, double width, double height,
                                                      const std::string& layout)
{
    // Tiles are the starting choice, so an unknown layout word gives a tiled list.
    plat::ui::Layout placing = plat::ui::Layout::tiled(LIST_GAP);
    if (layout == "vertical") {
        placing = plat::ui::Layout::vertical(LIST_GAP, plat::ui::LayoutAlign::Center);
    } else if (layout == "horizontal") {
        placing = plat::ui::Layout::horizontal(LIST_GAP, plat::ui::LayoutAlign::Center);
    }
    auto list = std::make_shared<plat::ui::List>(width, height, placing);
    list->setName(name);
    list->setScrollBarMode(plat::ui::Scroller::ScrollBarMode::Always);
    return list;
}

std::shared_ptr<plat::Sprite> UICreator::createNotice(const std::string& name, const std::string& text)
{
    auto notice = std::make_shared<plat::Sprite>();
    notice->setName(name);
    auto circle = CommonAssets::imageOr("circlebg", NOTICE_SIZE, NOTICE_SIZE, NOTICE_COLOR);
    notice->addChild(circle);
    auto field = std::make_shared<TextFieldExtended>(circle->width(), circle->height(), text,
                                                     Config::FONT_NAME, NOTICE_FONT_SIZE, WHITE, true);
    field->setName(NOTICE_FIELD);
    field->setTouchable(false);
    notice->addChild(field);
    return notice;
}

// Draws a card behind the sprite's content, measured at the moment of the call, so the content
// must be in place first and a later change needs a new card. Content of 200.6 x 80 is cut to 200
// x 80, which gives a card of 210 x 90 and a picture of 223 x 103.
void UICreator::createBackground(plat::Sprite& sprite)
{
    const int width = static_cast<int>(sprite.width()) + 2 * CARD_MARGIN;
    const int height = static_cast<int>(sprite.height()) + 2 * CARD_MARGIN;
    // The drawing spans the card and its shadow; the picture leaves room beyond both.
    plat::RgbaBitmap picture(width + CARD_SHADOW + CARD_PADDING, height + CARD_SHADOW + CARD_PADDING);
    // The shadow goes first because the card is painted over it; only the strip of 3 at the right
    // and bottom stays visible.
    picture.fillRoundRect(CARD_SHADOW, CARD_SHADOW, width, height, CARD_CORNER, CARD_CORNER,
                          CARD_SHADOW_COLOR);
    picture.fillRoundRect(0, 0, width, height, CARD_CORNER, CARD_CORNER, CARD_COLOR);
    // The texture gets its own copy of the pixels. The stride is widened before the multiplication
    // so that the byte count is not worked out in int.
    std::vector<std::uint8_t> pixels(
        picture.data(), picture.data() + static_cast<std::size_t>(picture.stride()) * picture.height());
    auto card = std::make_shared<plat::Image>(
        plat::Texture::fromPixels(picture.width(), picture.height(), std::move(pixels)));
    card->setName(CARD_NAME);
    // Assumes content that starts at (0, 0): the margin then lies to the left and above, and index
    // 0 keeps the card beneath the content.
    card->setX(-CARD_MARGIN);
    card->setY(-CARD_MARGIN);
    sprite.addChildAt(card, 0);
}

// Finds the button by its structure: the touched object must sit in a contents sprite whose parent
// is the button, two levels up. Any other depth, a target that is gone or a missing parent gives
// null. The pointer returned does not own the button and should not be kept beyond the handling of
// the touch.
plat::Button* UICreator::isButtonTouch(const plat::Touch* touch)
{
    if (!touch) {
        return nullptr;
    }
    std::shared_ptr<plat::DisplayObject> target = touch->target.lock();
    plat::Sprite* contents = target ? target->parent() : nullptr;
    return contents ? dynamic_cast<plat::Button*>(contents->parent()) : nullptr;
}

// Gives the button only if the finger is still within its bounds, so sliding off before lifting
// cancels the press. A null parent accepts a button in any container. The phase is not tested
// here; the event overload does that.
plat::Button* UICreator::pressedButton(const plat::Touch& touch, const plat::DisplayObject* parent)
{
    plat::Button* button = isButtonTouch(&touch);
    if (!button || (parent && button->parent() != parent) ||
        !button->getBounds(nullptr).contains(touch.globalX, touch.globalY)) {
        return nullptr;
    }
    return button;
}

// Several fingers may change in one event; the first ended touch that lies on a fitting button
// decides, and the others are not looked at.
plat::Button* UICreator::pressedButton(const plat::TouchEvent& event, const plat::DisplayObject* parent)
{
    for (const plat::Touch& touch : event.touches()) {
        if (touch.phase != plat::TouchPhase::Ended) {
            continue;
        }
        if (plat::Button* button = pressedButton(touch, parent)) {
            return button;
        }
    }
    return nullptr;
}

// For targets that are not buttons. The bounds are tested besides isTouching(), because a touch
// may end at a point outside the object it belongs to. The phase is not read, so the caller has to
// pass an ended touch for the answer to mean a lift.
bool UICreator::liftedOn(const plat::Touch& touch, const plat::DisplayObject* target)
{
    return target && touch.isTouching(target) &&
           target->getBounds(nullptr).contains(touch.globalX, touch.globalY);
}

// Stricter about types than applyAttributes() but open to zeros: a value is applied whenever its
// key holds the right JSON type, so "alpha": 0 does make the object transparent, while "x": "10"
// is ignored. Anything but an object as options changes nothing.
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

// Marks the container's origin: the 10 x 10 marker is placed at (-5, -5), so its middle lies on
// (0, 0). The size is set again after creation because the texture may have another one.
void UICreator::showRegistrationPoint(plat::Sprite& container)
{
    auto marker = CommonAssets::imageOr("anchor", MARKER_SIZE, MARKER_SIZE, 0xFF0000);
    marker->setWidth(MARKER_SIZE);
    marker->setHeight(MARKER_SIZE);
    marker->setX(-MARKER_SIZE / 2);
    marker->setY(-MARKER_SIZE / 2);
    container.addChild(marker);
}

} // namespace vk::mobile::utils
