// The plain news panel: the login's messages as one scrolling text.
#include "mobile/view/NewsPanel.h"

#include "controller/EventManager.h"
#include "controller/GameManager.h"
#include "controller/PanelManager.h"
#include "data/Config.h"
#include "mobile/elements/ButtonExtended.h"
#include "mobile/elements/TextFieldExtended.h"
#include "mobile/utils/AssetManifest.h"
#include "mobile/utils/CommonAssets.h"
#include "mobile/utils/TweenBite.h"
#include "mobile/utils/UICreator.h"
#include "platform/core/Event.h"
#include "platform/display/Button.h"
#include "platform/display/TouchEvent.h"
#include "platform/io/Json.h"
#include "platform/ui/ScrollContainer.h"
#include "utils/Logger.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace vk::mobile::view {

using data::Config;
using nlohmann::json;
using plat::Json;
using utils::UICreator;
using vk::utils::Logger;

namespace {

// Joins the news messages into one HTML text, strips that to plain text and shows it in a
// scrolling area above an OK button. show does both conversions and hands the result to build,
// which measures the background and places everything relative to it. OK asks the panel manager to
// close the panel. close slides the content out and leaves the teardown to finishClose, while a
// panel that was never built goes there directly. _closing keeps taps and repeated close calls
// from acting during the slide.
constexpr const char* SOURCE = "NewsPanel";
constexpr const char* BACKGROUND = "popupbg";
constexpr const char* TITLE = "News";
constexpr const char* OK = "OK";
constexpr const char* SELECT = "select";
constexpr const char* FORBID = "forbid";
constexpr double TEXT_X = 20;
constexpr double TEXT_Y = 50;
// Twice TEXT_X, which leaves the same margin on both sides of the text.
constexpr double TEXT_NARROWER = 40;
// TEXT_Y plus OK_ABOVE_BOTTOM: the area starts 50 below the top and ends 80 above the bottom, just
// where the button begins. On a background 500 high it is 370 high and ends at 420. Change the
// three values together.
constexpr double TEXT_SHORTER = 130;
constexpr double TEXT_SIZE = 20;
constexpr double OK_ABOVE_BOTTOM = 80;

// The cast to unsigned char is needed because tolower is undefined for negative values, which
// bytes above 127 have where char is signed.
std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

const utils::AssetManifest& NewsPanel::assets()
{
    static const utils::AssetManifest list{
        .owner = VIEW_NAME,
        .textures = {BACKGROUND, "btn", "blackbg"},
        .sounds = {SELECT, FORBID},
    };
    return list;
}

// The breaks are written as HTML because plainText runs over the result: messages "a" and "b" give
// "a<br><br>b<br><br>" and then two lines, each followed by an empty one. An entry that is not an
// object adds just its breaks.
std::string NewsPanel::newsText(const json& news)
{
    std::string text;
    if (!news.is_array()) {
        return text;
    }
    for (const json& entry : news) {
        text += (entry.is_object() ? Json::textField(entry, "message") : std::string()) + "<br><br>";
    }
    return text;
}

// Reads the text once from left to right and never reads its own output again, so a reference is
// decoded a single time: "&amp;lt;" becomes "&lt;" and not "<". Every "<" counts as the start of a
// tag, so a bare one swallows the text up to the next ">".
std::string NewsPanel::plainText(const std::string& html)
{
    static const std::pair<const char*, const char*> REFERENCES[] = {
        {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&nbsp;", " "}};
    std::string plain;
    std::size_t at = 0;
    while (at < html.size()) {
        const char c = html[at];
        if (c == '<') {
            const std::size_t end = html.find('>', at);
            if (end == std::string::npos) {
                break; // an unclosed tag to the end: nothing of it is text
            }
            std::string tag = lower(html.substr(at + 1, end - at - 1));
            const bool closing = !tag.empty() && tag.front() == '/';
            // Cuts the name out of the tag, without a leading slash and up to a space or slash:
            // "br /" and "br/" give "br", "/p" gives "p" with closing set. When neither character
            // follows, the count is huge and substr stops at the end of the tag.
            const std::string name =
                tag.substr(closing ? 1 : 0, tag.find_first_of(" /", closing ? 1 : 0) - (closing ? 1 : 0));
            // A paragraph breaks the line at its end only, so "<p>a</p><p>b</p>" gives "a" and "b"
            // on a line each, with no empty line before the first.
            if (name == "br" || (closing && name == "p")) {
                plain += '\n';
            }
            at = end + 1;
            continue;
        }
        if (c == '&') {
            bool read = false;
            for (const auto& [reference, character] : REFERENCES) {
                if (html.compare(at, std::char_traits<char>::length(reference), reference) == 0) {
                    plain += character;
                    at += std::char_traits<char>::length(reference);
                    read = true;
                    break;
                }
            }
            if (read) {
                continue;
            }
        }
        // An ampersand that starts none of the listed references lands here too and is kept as it
        // stands, as are the characters after it.
        plain += c;
        ++at;
    }
    return plain;
}

NewsPanel::NewsPanel()
{
    setName(VIEW_NAME);
}

NewsPanel::~NewsPanel() = default;

// Only null news closes the panel unbuilt. An empty array, or a value that is no array, still
// opens it, with an empty text.
void NewsPanel::show()
{
    controller::GameManager* hub = controller::GameManager::i();
    const json news = hub ? hub->news() : Json::null();
    if (news.is_null()) {
        Logger::info(SOURCE, "show :: no news");
        closeThroughManager();
        return;
    }
    build(plainText(newsText(news)));
    addEventListener(plat::TouchEvent::TOUCH, [this](plat::Event& event) { onTouch(event); });
    utils::TweenBite::tweenIn(_content);
    Logger::info(SOURCE, "enableInput >> %s", VIEW_NAME);
}

void NewsPanel::build(const std::string& text)
{
    UICreator::addBackgroundMask(*this);
    _content = std::make_shared<plat::Sprite>();
    _content->setName(CONTENT);
    addChild(_content);

    auto slot = std::make_shared<plat::Sprite>();
    slot->setName(UICreator::BACKGROUND_SLOT);
    _content->addChild(slot);
    UICreator::addBackground(*slot, BACKGROUND);
    // Read after the background is in the slot, since the slot has no size of its own before that.
    // All later positions derive from these two numbers.
    const double width = slot->width();
    const double height = slot->height();

    auto title = std::make_shared<elements::TextFieldExtended>(width, 30, TITLE, Config::FONT_NAME, 24);
    title->setY(5);
    title->setBold(true);
    _content->addChild(title);

    auto holder = std::make_shared<plat::Sprite>();
    holder->setName("posText");
    holder->setX(TEXT_X);
    holder->setY(TEXT_Y);
    _content->addChild(holder);
    // Held at zero because a background narrower than the margins, or none at all, would otherwise
    // give a negative size.
    const double areaWidth = std::max(0.0, width - TEXT_NARROWER);
    const double areaHeight = std::max(0.0, height - TEXT_SHORTER);
    auto area = std::make_shared<plat::ui::ScrollContainer>(areaWidth, areaHeight);
    area->setName(TEXT_AREA);
    area->setScrollBarMode(plat::ui::Scroller::ScrollBarMode::Always);
    holder->addChild(area);
    // The field grows to its text, so that the area scrolls over all of it.
    auto field = std::make_shared<elements::TextFieldExtended>(areaWidth, areaHeight, text, Config::FONT_NAME,
                                                               TEXT_SIZE, 0x000000);
    field->setName(TEXT);
    field->setBold(true);
    field->setHAlign(plat::HAlign::Left);
    field->setVAlign(plat::VAlign::Top);
    // Measured once weight and alignment are set, as bold letters are wider and can wrap onto more
    // lines. Bounds ending at 702.3 give a height of 703, so the last line is not cut; a short
    // text keeps the full height of the area.
    const plat::Rectangle bounds = field->textBounds();
    field->setHeight(std::max(areaHeight, std::ceil(bounds.y + bounds.height)));
    area->addItem(field);

    std::shared_ptr<elements::ButtonExtended> ok =
        UICreator::createButton(json{{"name", BTN_OK}, {"text", OK}});
    ok->setX(std::round((width - ok->width()) / 2));
    ok->setY(std::round(height - OK_ABOVE_BOTTOM));
    _content->addChild(ok);

    _content->setX(std::round((Config::STAGE_WIDTH - width) / 2));
    _content->setY(std::round((Config::STAGE_HEIGHT - height) / 2));
}

void NewsPanel::onTouch(plat::Event& event)
{
    const plat::TouchEvent* touches = plat::TouchEvent::from(event);
    std::optional<plat::Touch> touch =
        touches ? touches->getTouch(this, plat::TouchPhase::Ended) : std::nullopt;
    if (!touch || _closing) {
        return;
    }
    plat::Button* button = UICreator::isButtonTouch(&*touch);
    // The finger must also be lifted inside the button, so sliding off it before letting go
    // cancels the tap.
    if (!button || !button->getBounds(nullptr).contains(touch->globalX, touch->globalY)) {
        return;
    }
    if (!button->enabled()) {
        utils::CommonAssets::playSound(FORBID);
        return;
    }
    utils::CommonAssets::playSound(SELECT);
    if (button->name() == BTN_OK) {
        closeThroughManager();
    }
}

void NewsPanel::closeThroughManager()
{
    controller::PanelManager::closeFromWithin(*this);
}

void NewsPanel::close()
{
    if (_closing) {
        return;
    }
    _closing = true;
    if (!_content) {
        finishClose();
        return;
    }
    // The panel holds itself until its content is out.
    utils::TweenBite::tweenOut(_content, [self = shared_from_this(), this] { finishClose(); });
}

// Reached from close directly or at the end of the slide. The local reference covers the direct
// way, where removal from the parent could otherwise destroy the panel before dispose and the
// event.
void NewsPanel::finishClose()
{
    const std::shared_ptr<plat::DisplayObject> keep = weak_from_this().lock();
    removeAllEventListeners();
    removeFromParent();
    dispose();
    controller::EventManager::getInstance().dispatchEventWith(controller::EventManager::PANEL_CLOSED, false,
                                                              std::string(VIEW_NAME));
}

void NewsPanel::dispose()
{
    _owner.reset();
    _content.reset();
    plat::Sprite::dispose();
}

} // namespace vk::mobile::view
