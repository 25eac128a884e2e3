// A page of the football-cup event.
#include "mobile/view/EventWorldcup2014Renderer.h"

#include "controller/AssetCore.h"
#include "data/Config.h"
#include "mobile/elements/ButtonExtended.h"
#include "mobile/utils/AssetManifest.h"
#include "mobile/utils/TweenBite.h"
#include "mobile/utils/UICreator.h"
#include "mobile/view/EventWorldcup2014.h"
#include "platform/display/AssetSet.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/io/Json.h"
#include "utils/Logger.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace vk::mobile::view {

using data::Config;
using nlohmann::json;
using plat::Json;
using utils::UICreator;

namespace {

// Builds one page anew each time the list hands the item other data. The hint and the team row are
// made at once, while the picture arrives later from the asset server and is slipped in beneath
// them. Flags and marks come from the atlas the panel loaded beforehand, and the panel's list of
// backed teams decides which buttons are disabled. Replacing or disposing of a page first cuts off
// the picture still on its way.
constexpr const char* SOURCE = "EventWorldcup2014Renderer";
constexpr const char* HINT = "hint";
constexpr const char* PICTURE = "picture";
constexpr const char* TEAMS = "teams";

} // namespace

const utils::AssetManifest& EventWorldcup2014Renderer::assets()
{
    static const utils::AssetManifest list{.owner = SOURCE, .textures = {"btn", OUT_TEXTURE}};
    return list;
}

// Only ASCII letters, digits, '_', '-' and '.' pass, so no slash can lead out of the folder:
// "cup_1" gives "images/event/cup_1.png", "../cup" gives none. As dots are allowed, "." and ".."
// are refused by name.
std::optional<std::string> EventWorldcup2014Renderer::picturePath(const std::string& image)
{
    if (image.empty() || image == "." || image == "..") {
        return std::nullopt;
    }
    for (const char c : image) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '_' || c == '-' || c == '.';
        if (!plain) {
            return std::nullopt;
        }
    }
    return std::string(PICTURE_FOLDER) + image + ".png";
}

EventWorldcup2014Renderer::EventWorldcup2014Renderer()
{
    // The list takes pages off the stage and puts them back as it scrolls; a mark leaves the
    // shared blink when its page leaves the stage, so it joins again when the page comes back.
    addEventListener(plat::Event::ADDED_TO_STAGE, [this](plat::Event&) { blinkMarks(); });
}
EventWorldcup2014Renderer::~EventWorldcup2014Renderer() = default;

void EventWorldcup2014Renderer::dispose()
{
    // Cuts off a picture still loading before the base tears the item down.
    _owner.reset();
    ListItemRenderer::dispose();
}

void EventWorldcup2014Renderer::commitData()
{
    // A picture still coming for the page shown before must not land on this one.
    _owner.reset();
    if (_page) {
        removeChild(_page.get());
        _page->dispose();
    }
    _page = std::make_shared<plat::Sprite>();
    _page->setName(PAGE);
    addChild(_page);

    // Has to follow the creation of _page, since the picture's callback keeps a weak hold on that
    // very sprite.
    loadPicture(Json::textField(data(), "image"));

    json hint = json::array({json{{"type", UICreator::TEXT_FIELD},
                                  {"name", HINT},
                                  {"text", Json::textField(data(), "hint")},
                                  {"width", HINT_WIDTH},
                                  {"height", HINT_HEIGHT},
                                  {"x", HINT_X},
                                  {"y", HINT_Y},
                                  {"fontSize", HINT_SIZE},
                                  {"hAlign", "center"},
                                  {"vAlign", "top"}}});
    UICreator::create(*_page, hint);

    // The row starts below the hint, at 330 + 35 + 15 = 380. Without the atlas the page has no
    // team row.
    if (std::shared_ptr<plat::AssetSet> atlas =
            controller::AssetCore::i().getGroup(EventWorldcup2014::VIEW_NAME)) {
        addTeams(*atlas, HINT_Y + HINT_HEIGHT + ROW_GAP);
    }
}

void EventWorldcup2014Renderer::blinkMarks()
{
    // Before the first data, or on a page without teams, row is null and the loop ends at once.
    auto row = _page ? std::dynamic_pointer_cast<plat::Sprite>(_page->getChildByName(TEAMS)) : nullptr;
    for (int i = 0; row && i < row->numChildren(); ++i) {
        std::shared_ptr<plat::DisplayObject> child = row->getChildAt(i);
        if (child && child->name() == HOT) {
            utils::TweenBite::blink(child);
        }
    }
}

void EventWorldcup2014Renderer::loadPicture(const std::string& image)
{
    const std::optional<std::string> path = picturePath(image);
    if (!path) {
        vk::utils::Logger::error(SOURCE, "loadPicture :: not a picture of the event folder >> %s", image);
        return;
    }
    const std::string key = Config::ASSET_SERVER + *path;
    std::weak_ptr<plat::Sprite> page = _page;
    controller::AssetCore::i().loadAssets(
        key, {*path},
        _owner.bind(std::function<void(const std::shared_ptr<plat::AssetSet>&)>(
            [page, image](const std::shared_ptr<plat::AssetSet>& group) {
                std::shared_ptr<plat::Sprite> shown = page.lock();
                // The texture goes by the bare name, without folder or ".png". A failed load, or a
                // page replaced in the meantime, adds nothing.
                std::shared_ptr<plat::Texture> texture = group ? group->getTexture(image) : nullptr;
                if (!shown || !texture) {
                    return;
                }
                auto picture = std::make_shared<plat::Image>(texture);
                picture->setName(PICTURE);
                picture->setTouchable(false);
                // Index 0 puts the late picture beneath the hint and the teams.
                shown->addChildAt(picture, 0);
            })),
        _owner.token());
}

void EventWorldcup2014Renderer::addTeams(const plat::AssetSet& atlas, double y)
{
    auto row = std::make_shared<plat::Sprite>();
    row->setName(TEAMS);
    int i = 0;
    for (const json& team : Json::arrayField(data(), "buttonList")) {
        const int id = Json::intField(team, "id");
        json options{{"name", std::to_string(id)}};
        const bool out = !Json::boolField(team, "enable");
        // Being out wins over being backed. An out team's button stays enabled so the panel can
        // answer the tap; a backed team's is disabled, so it cannot be paid for again.
        const bool backed = !out && EventWorldcup2014::isSupported(id);
        if (out) {
            options["texture"] = OUT_TEXTURE;
            options["text"] = OUT_TEXT;
        } else if (backed) {
            options["text"] = EventWorldcup2014::BACKED;
            options["enabled"] = false;
        } else {
            options["text"] = std::to_string(Json::intField(team, "jade")) + " Jade";
            options["fontColor"] = PRICE_COLOR;
        }
        std::shared_ptr<elements::ButtonExtended> button = UICreator::createButton(options);
        if (out) {
            button->setAlpha(OUT_ALPHA);
        }
        // Each team takes a slot of button width plus 35: at a width of 120 the buttons stand at
        // 0, 155 and 310.
        const double x = std::round((button->width() + BUTTON_GAP) * i);
        button->setX(x);
        row->addChild(button);

        if (std::shared_ptr<plat::Texture> flag = atlas.getTexture(FLAG_PREFIX + std::to_string(id))) {
            auto image = std::make_shared<plat::Image>(flag);
            image->setTouchable(false);
            // The flag is centred on the button's left edge with a third of it above the top: 60
            // by 45 at x 155 lands at 125, -15. Being untouchable, it lets taps through to the
            // button.
            image->setX(std::round(x - image->width() / 2));
            image->setY(std::round(-image->height() / 3));
            row->addChild(image);
        }
        if (Json::boolField(team, "hot")) {
            if (std::shared_ptr<plat::Texture> hot = atlas.getTexture(HOT)) {
                auto mark = std::make_shared<plat::Image>(hot);
                mark->setName(HOT);
                mark->setTouchable(false);
                mark->setX(std::round(x + 25));
                // All but 10 of the mark's height rises above the button: a height of 40 gives
                // -30.
                mark->setY(std::round(-(mark->height() - 10)));
                row->addChild(mark);
                // A page refilled while on the stage gets no new added-to-stage event, so its mark
                // starts here; otherwise blinkMarks starts it later.
                if (stage()) {
                    utils::TweenBite::blink(mark);
                }
            }
        }
        ++i;
    }
    // Placed last, because the width depends on the children added above: a row 620 wide starts at
    // (820 - 620) / 2 = 100.
    row->setX(std::round((WIDTH - row->width()) / 2));
    row->setY(std::round(y));
    _page->addChild(row);
}

} // namespace vk::mobile::view
