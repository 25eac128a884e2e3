// The football-cup event panel.
#include "mobile/view/EventWorldcup2014.h"

#include "controller/Account.h"
#include "controller/AssetCore.h"
#include "controller/NetManager.h"
#include "controller/PanelManager.h"
#include "controller/Popup.h"
#include "mobile/utils/AssetManifest.h"
#include "mobile/utils/TweenBite.h"
#include "mobile/utils/UIConverter.h"
#include "mobile/utils/UICreator.h"
#include "mobile/view/EventWorldcup2014Renderer.h"
#include "platform/display/AssetSet.h"
#include "platform/display/Button.h"
#include "platform/display/TextField.h"
#include "platform/io/Json.h"
#include "platform/ui/List.h"
#include "utils/Logger.h"

#include <algorithm>
#include <charconv>

namespace vk::mobile::view {

using controller::Account;
using controller::NetManager;
using controller::Popup;
using nlohmann::json;
using plat::Json;

namespace {

// Carries the event from the server's first answer to the close. Showing asks for the event data;
// an active event then loads its atlas, and only after that is the layout built, with one list
// item per page. A tapped team passes several checks and a confirmation before the backing is
// sent, and the reply settles the account. The page renderer reads the list of backed teams, so
// that list is filled before any page is built.
constexpr const char* SOURCE = "EventWorldcup2014";

// The whole name has to be a number: "12" gives 12, while "12a" stops early and "btnHelp" never
// starts, so both give none. A number too large for an int gives none as well.
std::optional<int> teamIdOf(const std::string& name)
{
    int id = 0;
    const char* end = name.data() + name.size();
    auto [stop, error] = std::from_chars(name.data(), end, id);
    if (name.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return id;
}

} // namespace

const utils::AssetManifest& EventWorldcup2014::assets()
{
    static const utils::AssetManifest list = [] {
        utils::AssetManifest made{.owner = VIEW_NAME,
                                  .symbols = {{std::string(LAYOUT_PREFIX) + VIEW_NAME,
                                               {POS_IMG, TITLE, POT, ARROW_LEFT, ARROW_RIGHT, BTN_CLOSE}}}};
        const utils::AssetManifest& page = EventWorldcup2014Renderer::assets();
        made.textures = page.textures;
        return made;
    }();
    return list;
}

// A single list shared by the panel and its pages. As a function static it outlasts each panel, so
// it has to be emptied by hand.
std::vector<int>& EventWorldcup2014::supported()
{
    static std::vector<int> teams;
    return teams;
}

bool EventWorldcup2014::isSupported(int teamId)
{
    const std::vector<int>& teams = supported();
    return std::find(teams.begin(), teams.end(), teamId) != teams.end();
}

EventWorldcup2014::EventWorldcup2014() : PanelCore(VIEW_NAME) {}
EventWorldcup2014::~EventWorldcup2014() = default;

void EventWorldcup2014::show()
{
    NetManager::getInstance().getEventData(
        owner().bind(std::function<void(const json&)>([this](const json& reply) { onEventData(reply); })));
}

void EventWorldcup2014::onEventData(const json& reply)
{
    // A reply arriving after close() would refill the shared list and load the atlas again, so it
    // ends here.
    if (_closed) {
        return;
    }
    _eventData = Json::field(reply, "eventStatus");
    std::vector<int>& teams = supported();
    teams.clear();
    for (const json& id : Json::arrayField(reply, "supported")) {
        if (id.is_number_integer()) {
            teams.push_back(id.get<int>());
        }
    }
    if (Json::intField(_eventData, "eventStatus") != 1) {
        Popup::getInstance().message(INACTIVE, owner().bind(std::function<void()>([this] { closePanel(); })));
        return;
    }
    const std::string iconfile = Json::textField(_eventData, "iconfile");
    Popup::getInstance().connecting(true);
    _connecting = true;
    // The group is stored under VIEW_NAME, the key by which the pages find their flags and close()
    // destroys it. The layout waits for this callback, because a page built without the atlas has
    // no team row.
    controller::AssetCore::i().loadAssets(
        VIEW_NAME, {iconfile + ".png", iconfile + ".xml"},
        owner().bind(std::function<void(const std::shared_ptr<plat::AssetSet>&)>(
            [this](const std::shared_ptr<plat::AssetSet>& group) {
                Popup::getInstance().connecting(false);
                _connecting = false;
                _am = group;
                // Named through the base: a plain show() would ask the server again.
                PanelCore::show();
            })),
        owner().token());
}

void EventWorldcup2014::uiReady()
{
    PanelCore::uiReady();
    _list = utils::UICreator::createList(LIST, LIST_WIDTH, LIST_HEIGHT, "horizontal");
    _list->setLayout(plat::ui::Layout::horizontal(0, plat::ui::LayoutAlign::Start));
    // Item and list are both 820 wide and the gap is 0, so one snapped page is one entry of
    // contentList. updateArrows and onTeamTapped rely on this when they use the page number as an
    // index.
    _list->setItemSize(EventWorldcup2014Renderer::WIDTH, EventWorldcup2014Renderer::HEIGHT);
    _list->setSnapToPages(true);
    _list->setSelectable(false);
    _list->setScrollBarMode(plat::ui::Scroller::ScrollBarMode::Hidden);
    _list->setItemRendererFactory([] { return std::make_shared<EventWorldcup2014Renderer>(); });
    if (auto place = _ui->child<plat::Sprite>(POS_IMG)) {
        place->addChild(_list);
    } else {
        vk::utils::Logger::error(SOURCE, "uiReady :: no child >> %s", POS_IMG);
    }
    if (auto title = _ui->child<plat::TextField>(TITLE)) {
        title->setText(Json::textField(_eventData, "title"));
    }
    if (auto pot = _ui->child<plat::TextField>(POT)) {
        pot->setText(Json::toText(Json::field(_eventData, "tessarocpot")));
    }
    _list->setDataProvider(Json::arrayField(_eventData, "contentList"));
    _arrowLeft = _ui->child(ARROW_LEFT);
    _arrowRight = _ui->child(ARROW_RIGHT);
    for (const auto& arrow : {_arrowLeft, _arrowRight}) {
        if (arrow) {
            arrow->setVisible(true);
            arrow->setTouchable(false);
            utils::TweenBite::blink(arrow);
        }
    }
    // The scroll listener runs only once the list moves, so the starting state is set here, after
    // the data and arrows.
    updateArrows();
    guardScrolling(*_list);
    _list->addEventListener(plat::ui::Scroller::SCROLL, [this](plat::Event&) { updateArrows(); });
    enableInput();
}

// An arrow shows only when a page lies that way. With three pages last is 2: page 0 shows the
// right arrow, page 1 both, page 2 the left. A single page gives last 0 and hides both.
void EventWorldcup2014::updateArrows()
{
    const int page = _list ? _list->selectedPage() : 0;
    const int last = static_cast<int>(Json::arrayField(_eventData, "contentList").size()) - 1;
    if (_arrowLeft) {
        _arrowLeft->setVisible(page > 0);
    }
    if (_arrowRight) {
        _arrowRight->setVisible(page < last);
    }
}

void EventWorldcup2014::buttonHandler(plat::Event& e)
{
    const std::string name = pressed(e);
    if (name.empty()) {
        return;
    }
    if (name == BTN_CLOSE) {
        closePanel();
        return;
    }
    if (auto* button = dynamic_cast<plat::Button*>(e.target())) {
        onTeamTapped(*button);
    }
}

void EventWorldcup2014::onTeamTapped(plat::Button& button)
{
    const json& pages = Json::arrayField(_eventData, "contentList");
    const int last = static_cast<int>(pages.size()) - 1;
    // With no pages last is -1; max() then keeps the upper bound at 0, since std::clamp must not
    // get one below the lower. Page 0 is above -1, so the next test returns before anything is
    // indexed.
    const int page = std::clamp(_list ? _list->selectedPage() : 0, 0, std::max(last, 0));
    if (page > last || !pages[static_cast<std::size_t>(page)].is_object()) {
        vk::utils::Logger::error(SOURCE, "page data not found");
        return;
    }
    const std::optional<int> id = teamIdOf(button.name());
    const json* team = nullptr;
    for (const json& entry : Json::arrayField(pages[static_cast<std::size_t>(page)], "buttonList")) {
        if (id && Json::intField(entry, "id") == *id) {
            team = &entry;
            break;
        }
    }
    if (!team) {
        vk::utils::Logger::error(SOURCE, "button data not found");
        return;
    }
    // The renderer draws a team that is out at alpha 0.5 but leaves its button enabled, so the tap
    // arrives here for an explanation.
    if (button.alpha() < 1) {
        Popup::getInstance().message(TEAM_OUT);
        return;
    }
    const int price = Json::intField(*team, "jade");
    const std::string teamName = Json::textField(*team, "teamName");
    if (price > Account::getInstance().jade()) {
        Popup::getInstance().message("Backing " + teamName + " takes " + std::to_string(price) +
                                     " Jade; you have " + std::to_string(Account::getInstance().jade()) +
                                     ".");
        return;
    }
    // The page can be rebuilt while the question is open, so the button is held weakly; if it is
    // gone by the answer, nothing is sent. Id and price are copied because closing empties the
    // event data.
    std::weak_ptr<plat::DisplayObject> held = button.shared_from_this();
    Popup::getInstance().confirmJade(
        "Are you sure to support " + teamName + " with " + std::to_string(price) + " Jades?",
        static_cast<unsigned>(std::max(price, 0)),
        owner().bind(std::function<void()>([this, held, teamId = *id, price] {
            if (auto shown = std::dynamic_pointer_cast<plat::Button>(held.lock())) {
                back(*shown, teamId, price);
            }
        })),
        {});
}

void EventWorldcup2014::back(plat::Button& button, int teamId, int price)
{
    // Disabled before the request goes out, so a second tap cannot send another while the reply is
    // pending.
    button.setEnabled(false);
    button.setText(BACKED);
    button.setFontColor(BACKED_COLOR);
    // The jade leaves the account once the server has taken it, even when the panel is gone by then.
    NetManager::getInstance().putJadeIntoPool(
        teamId, [this, alive = owner().token(), teamId, price](const json& reply) {
            // settleBacking is static and comes first, so the jade is booked without touching the
            // panel; _ui is read only while the owner lives. Swapping the two would skip the
            // booking after a close.
            if (settleBacking(teamId, price, reply) && alive.alive()) {
                if (auto pot = _ui ? _ui->child<plat::TextField>(POT) : nullptr) {
                    pot->setText(Json::toText(Json::field(reply, "tessarocpot")));
                }
            }
        });
}

bool EventWorldcup2014::settleBacking(int teamId, int price, const json& reply)
{
    const int backed = Json::intField(reply, "teamId", -1);
    if (backed != teamId) {
        vk::utils::Logger::error(SOURCE, "settleBacking :: the reply names another team >> %s", reply);
        return false;
    }
    const int taken = Json::intField(reply, "jade", -1);
    if (taken != price) {
        vk::utils::Logger::error(SOURCE, "settleBacking :: the server took %s jade, the player confirmed %s",
                                 taken, price);
    }
    if (!isSupported(teamId)) {
        supported().push_back(teamId);
    }
    Account& account = Account::getInstance();
    account.setJade(account.jade() - price);
    return true;
}

void EventWorldcup2014::close()
{
    _closed = true;
    // Closed while the atlas loads: its callback never comes, so the indicator goes off here.
    if (_connecting) {
        Popup::getInstance().connecting(false);
        _connecting = false;
    }
    _eventData = json();
    supported().clear();
    // The panel drops its own hold first; the group is destroyed last, after the base has closed
    // the layout whose pages draw from it.
    _am.reset();
    PanelCore::close();
    controller::AssetCore::i().destroyAsset(VIEW_NAME);
}

} // namespace vk::mobile::view
