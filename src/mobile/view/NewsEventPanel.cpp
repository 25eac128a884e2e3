// The news panel: the current entries, their banners and the banners' targets.
#include "mobile/view/NewsEventPanel.h"

#include "controller/AssetCore.h"
#include "controller/EventManager.h"
#include "controller/GameManager.h"
#include "controller/LanguageManager.h"
#include "controller/PanelManager.h"
#include "controller/Popup.h"
#include "data/Config.h"
#include "mobile/elements/ButtonExtended.h"
#include "mobile/utils/AssetManifest.h"
#include "mobile/utils/CommonAssets.h"
#include "mobile/utils/TweenBite.h"
#include "mobile/utils/UICreator.h"
#include "platform/core/Event.h"
#include "platform/display/AssetSet.h"
#include "platform/display/Button.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"
#include "platform/io/Json.h"
#include "platform/services/UrlLauncher.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ScrollContainer.h"
#include "utils/Logger.h"
#include "utils/TimeUtil.h"

namespace vk::mobile::view {

using data::Config;
using nlohmann::json;
using plat::Json;
using utils::UICreator;
using vk::controller::lang;
using vk::utils::Logger;

namespace {

// Filters the news down to the entries that are current, shows them as a scrolling column of
// picture buttons and follows the target of the one tapped. show stores the entries, builds the
// frame and starts the picture loads; the answers come back through bannerLoaded, which fills the
// holder of that entry and counts _pending down. A tap travels the other way: onTouch takes the
// button's name, which is the entry's id, and follow looks the entry up by it. build has to run
// before loadBanners, which fills _list. close derives the asset groups to free from _entries, so
// that list must stay unchanged while the panel is open.
constexpr const char* SOURCE = "NewsEventPanel";
constexpr const char* BACKGROUND = "panelbg";
constexpr const char* CLOSE_TEXTURE = "btn_close";
constexpr const char* TITLE_KEY = "news1";
constexpr const char* SELECT = "select";
constexpr const char* FORBID = "forbid";
constexpr double LIST_WIDTH = 860;
constexpr double LIST_HEIGHT = 470;
constexpr double LIST_GAP = 22;

// compare clamps the count to the length of the text, so a text shorter than the prefix simply
// compares unequal and needs no length check of its own.
bool startsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// A web address the browser may open: http or https only, never a file, a script or an app link.
bool isWebAddress(const std::string& target)
{
    return startsWith(target, "https://") || startsWith(target, "http://");
}

} // namespace

const utils::AssetManifest& NewsEventPanel::assets()
{
    static const utils::AssetManifest list{
        .owner = VIEW_NAME,
        .textures = {BACKGROUND, CLOSE_TEXTURE, "blackbg"},
        .sounds = {SELECT, FORBID},
        .langKeys = {TITLE_KEY},
    };
    return list;
}

// Anything but an array gives an empty list, and elements that are not objects are skipped, so
// later code can read fields from each entry without checking its type again. The order of the
// news is kept and becomes the order of the banners.
std::vector<json> NewsEventPanel::currentEntries(const json& news)
{
    std::vector<json> shown;
    if (!news.is_array()) {
        return shown;
    }
    for (const json& entry : news) {
        if (entry.is_object() && vk::utils::TimeUtil::checkTimeRange(
                                     static_cast<std::int64_t>(Json::numberField(entry, "startDate")),
                                     static_cast<std::int64_t>(Json::numberField(entry, "expiryDate")))) {
            shown.push_back(entry);
        }
    }
    return shown;
}

// Reduces an address to a path below the asset root, then checks what is left. With the root and
// version in front, root + version + "/news/a.png" becomes "news/a.png"; the bare path
// "news/a.png" passes unchanged. The root must end in a slash, otherwise the remainder starts with
// one and is refused below.
std::optional<std::string> NewsEventPanel::picturePath(const std::string& url)
{
    std::string path = url;
    const std::string root = Config::ASSET_SERVER;
    if (!root.empty() && startsWith(path, root)) {
        path = path.substr(root.size());
        // The address may carry the asset version before the path.
        const std::string version = Config::ASSET_VERSION + Config::VERSION_SUFFIX + "/";
        // The version is cut only behind the root. A path given without the root keeps whatever
        // first segment it has.
        if (startsWith(path, version)) {
            path = path.substr(version.size());
        }
    }
    // Only a path of plain segments on the asset server: no other host, no climbing out of it.
    if (path.empty() || path.find("://") != std::string::npos || path.front() == '/' ||
        path.find('\\') != std::string::npos || path.find('?') != std::string::npos) {
        return std::nullopt;
    }
    std::size_t start = 0;
    // The bound is <= so that a trailing slash is seen as an empty last segment. For "a/b/" start
    // reaches 4, the size, the segment is empty and the path is refused; for "a/b" start jumps
    // from 2 to 4, past the size of 3, and the loop ends.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string segment = path.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") {
            return std::nullopt;
        }
        start = end + 1;
    }
    return path;
}

NewsEventPanel::NewsEventPanel()
{
    setName(VIEW_NAME);
}

NewsEventPanel::~NewsEventPanel() = default;

// With no current entry nothing is built: _content and _list stay null, and closing is handed to
// the message as its callback. Otherwise the listener, the frame and the loads follow in that
// order, and the content slides in while pictures may still be on their way.
void NewsEventPanel::show()
{
    controller::GameManager* hub = controller::GameManager::i();
    _entries = currentEntries(hub ? hub->news() : Json::null());
    Logger::info(SOURCE, "show :: current banners >> %s", _entries.size());
    if (_entries.empty()) {
        controller::Popup::getInstance().message(
            NO_NEWS, _owner.bind(std::function<void()>([this] { closeThroughManager(); })));
        return;
    }
    addEventListener(plat::TouchEvent::TOUCH, [this](plat::Event& event) { onTouch(event); });
    build();
    loadBanners();
    utils::TweenBite::tweenIn(_content);
}

void NewsEventPanel::build()
{
    UICreator::addBackgroundMask(*this);
    _content = std::make_shared<plat::Sprite>();
    _content->setName(CONTENT);
    addChild(_content);

    auto slot = std::make_shared<plat::Sprite>();
    slot->setName(UICreator::BACKGROUND_SLOT);
    slot->setX(14.5);
    slot->setY(73.5);
    _content->addChild(slot);
    UICreator::addBackground(*slot, BACKGROUND);

    json title = json::array({json{{"type", UICreator::TEXT_FIELD},
                                   {"name", "title"},
                                   {"text", lang(TITLE_KEY)},
                                   {"width", 914},
                                   {"height", 40},
                                   {"x", 24},
                                   {"y", 79},
                                   {"fontSize", 30},
                                   {"bold", true}}});
    UICreator::create(*_content, title);

    auto posList = std::make_shared<plat::Sprite>();
    posList->setName("posList");
    posList->setX(48);
    posList->setY(141);
    _content->addChild(posList);
    _list = std::make_shared<plat::ui::ScrollContainer>(
        LIST_WIDTH, LIST_HEIGHT, plat::ui::Layout::vertical(LIST_GAP, plat::ui::LayoutAlign::Center));
    _list->setName(LIST);
    _list->setScrollBarMode(plat::ui::Scroller::ScrollBarMode::Always);
    // A scroll marks the running touch as a drag, so lifting the finger over a banner at the end
    // of it does not open that banner. onTouch clears the mark when the next touch begins.
    _list->addEventListener(plat::ui::Scroller::SCROLL, _owner.bind(std::function<void(plat::Event&)>(
                                                            [this](plat::Event&) { _disableTouch = true; })));
    posList->addChild(_list);

    std::shared_ptr<elements::ButtonExtended> close =
        UICreator::createButton(json{{"name", BTN_CLOSE}, {"texture", CLOSE_TEXTURE}});
    close->setX(880);
    close->setY(80);
    // Hidden until bannerLoaded has run once. That is why a refused picture must also go through
    // bannerLoaded: without it a panel with no usable picture would keep its close button hidden.
    close->setVisible(false);
    _content->addChild(close);
}

void NewsEventPanel::loadBanners()
{
    _list->removeItems();
    controller::Popup& popup = controller::Popup::getInstance();
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        // The empty holders go into the list at once, in entry order, and the index ties each
        // answer to its holder. Pictures may therefore arrive in any order without changing the
        // order of the column.
        auto holder = std::make_shared<plat::Sprite>();
        holder->setName(HOLDER + std::to_string(i));
        _list->addItem(holder);
        const std::string id = Json::toText(Json::field(_entries[i], "id"));
        const std::string url = Json::textField(_entries[i], "url");
        const std::optional<std::string> path = picturePath(url);
        popup.connecting(true);
        // Counted before the load starts, because the answer can come at once: a refused path
        // calls bannerLoaded directly a few lines below. If the first entry is refused, the count
        // goes 0, 1, 0 and the connecting sign is switched off; the next entry switches it on
        // again.
        ++_pending;
        if (!path) {
            Logger::error(SOURCE, "loadBanners :: a banner picture not on the asset server >> %s", url);
            // A null group takes the same route as a load without textures: no button is made, but
            // the close button appears and the count goes down.
            bannerLoaded(i, nullptr);
            continue;
        }
        controller::AssetCore::i().loadAssets(
            GROUP_PREFIX + id, {*path},
            _owner.bind(std::function<void(const std::shared_ptr<plat::AssetSet>&)>(
                [this, i](const std::shared_ptr<plat::AssetSet>& group) { bannerLoaded(i, group); })),
            _owner.token());
    }
}

// Runs once per answer, with or without a picture. An answer that arrives after close is dropped
// here, since close has already set _pending to 0 and switched the connecting sign off.
void NewsEventPanel::bannerLoaded(std::size_t index, const std::shared_ptr<plat::AssetSet>& group)
{
    if (_closed || !_content) {
        return;
    }
    // Close shows with the first answer, a picture or none, so a panel whose every banner fails
    // can still be left.
    if (std::shared_ptr<plat::DisplayObject> close = _content->getChildByName(BTN_CLOSE)) {
        close->setVisible(true);
    }
    const std::vector<std::shared_ptr<plat::Texture>> textures =
        group ? group->getTextures() : std::vector<std::shared_ptr<plat::Texture>>{};
    if (!textures.empty() && index < _entries.size()) {
        auto banner = std::make_shared<elements::ButtonExtended>(textures.front());
        // The entry's id serves as the button's name, and follow depends on it to find the entry
        // again.
        banner->setName(Json::toText(Json::field(_entries[index], "id")));
        if (auto holder = std::dynamic_pointer_cast<plat::Sprite>(
                _list->content().getChildByName(HOLDER + std::to_string(index)))) {
            holder->addChild(banner);
        }
        // The holder was empty when it joined the list, so the column has to be laid out again now
        // that it has a size.
        _list->invalidateLayout();
    }
    // Only the last outstanding answer switches the sign off. With three loads running, the
    // answers take the count to 2, 1 and 0, and the third one ends the wait.
    if (--_pending <= 0) {
        _pending = 0;
        controller::Popup::getInstance().connecting(false);
        Logger::info(SOURCE, "banners in >> %s", _entries.size());
    }
}

// One touch is judged over several events: its beginning clears the drag mark, scrolling may set
// it, and its end reads it. The close button ignores the mark, so it works even if the list moved
// during the touch, while a banner is followed only when it did not.
void NewsEventPanel::onTouch(plat::Event& event)
{
    const plat::TouchEvent* touches = plat::TouchEvent::from(event);
    if (!touches) {
        return;
    }
    if (touches->getTouch(this, plat::TouchPhase::Began)) {
        _disableTouch = false;
    }
    std::optional<plat::Touch> touch = touches->getTouch(this, plat::TouchPhase::Ended);
    if (!touch) {
        return;
    }
    plat::Button* button = UICreator::pressedButton(*touch);
    if (!button) {
        return;
    }
    if (!button->enabled()) {
        utils::CommonAssets::playSound(FORBID);
        return;
    }
    utils::CommonAssets::playSound(SELECT);
    if (button->name() == BTN_CLOSE) {
        closeThroughManager();
    } else if (!_disableTouch) {
        follow(button->name());
    }
}

// The target is either an address or one of a few number codes, compared as text. An id that is
// not among the entries does nothing, nor does an unknown code. If several entries share an id,
// the first one is used.
void NewsEventPanel::follow(const std::string& bannerId)
{
    const auto entry = std::find_if(_entries.begin(), _entries.end(), [&](const json& e) {
        return Json::toText(Json::field(e, "id")) == bannerId;
    });
    if (entry == _entries.end()) {
        return;
    }
    const std::string target = Json::toText(Json::field(*entry, "target"));
    controller::PanelManager& panels = controller::PanelManager::getInstance();
    // Whatever contains ":/" is treated as an address, and only then checked for http or https. A
    // target such as "file:/x" thus ends in the log and is not compared with the codes.
    if (target.find(":/") != std::string::npos) {
        if (!isWebAddress(target) || !plat::UrlLauncher::instance().open(target)) {
            Logger::error(SOURCE, "follow :: not a web page the browser may open >> %s", target);
        }
    } else if (target == "100" || target == "101") {
        panels.showPanel("QuestPanel");
    } else if (target == "102") {
        panels.showPanel("QuestPanel", "3");
    } else if (target == "200" || target == "201" || target == "202") {
        panels.showPanel("MarketPanel");
    }
}

void NewsEventPanel::closeThroughManager()
{
    controller::PanelManager::closeFromWithin(*this);
}

// The flag is set first, so a second call returns at once and late pictures are ignored. The
// groups are freed before _entries is cleared, because their names are made from the ids.
void NewsEventPanel::close()
{
    if (_closed) {
        return;
    }
    _closed = true;
    if (_pending > 0) {
        controller::Popup::getInstance().connecting(false);
        _pending = 0;
    }
    for (const json& entry : _entries) {
        controller::AssetCore::i().destroyAsset(GROUP_PREFIX + Json::toText(Json::field(entry, "id")));
    }
    _entries.clear();
    // Leaving the parent may drop the last reference to the panel, yet dispose and the event still
    // follow. This reference keeps the object alive until the method returns. The event goes out
    // last, when listeners find the panel already off the stage.
    const std::shared_ptr<plat::DisplayObject> keep = weak_from_this().lock();
    removeAllEventListeners();
    removeFromParent();
    dispose();
    controller::EventManager::getInstance().dispatchEventWith(controller::EventManager::PANEL_CLOSED, false,
                                                              std::string(VIEW_NAME));
}

void NewsEventPanel::dispose()
{
    _owner.reset();
    _list.reset();
    _content.reset();
    plat::Sprite::dispose();
}

} // namespace vk::mobile::view
