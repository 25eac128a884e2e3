// The friend list's four modes: its rows, its friend menu, the recruit, the arena pick and the
// quest's ally pick.
#include "mobile/view/FriendListPanel.h"

#include "controller/ArenaManager.h"
#include "controller/GameManager.h"
#include "controller/ISNSManager.h"
#include "controller/LanguageManager.h"
#include "controller/NetManager.h"
#include "controller/PanelManager.h"
#include "controller/Popup.h"
#include "controller/QuestManager.h"
#include "controller/TutorialManager.h"
#include "controller/character/CharacterMain.h"
#include "controller/character/Player.h"
#include "data/ArenaData.h"
#include "data/Config.h"
#include "mobile/elements/AssetIcon.h"
#include "mobile/elements/ButtonExtended.h"
#include "mobile/elements/TextFieldExtended.h"
#include "mobile/utils/AssetManifest.h"
#include "mobile/utils/TweenBite.h"
#include "mobile/utils/UIConverter.h"
#include "mobile/utils/UICreator.h"
#include "mobile/view/FriendListItem.h"
#include "platform/core/FrameClock.h"
#include "platform/display/Button.h"
#include "platform/display/Point.h"
#include "platform/display/TextAlign.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"
#include "platform/io/Json.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/List.h"

#include <algorithm>

namespace vk::mobile::view {

using controller::GameManager;
using controller::PanelManager;
using controller::Popup;
using controller::QuestManager;
using controller::TutorialManager;
using nlohmann::json;
using plat::Json;

namespace {

using vk::controller::lang;

// These names tie code to layout: the first three are looked up or pressed in the symbol, the
// other buttons are given their name in createMenu() and recognised by it in buttonHandler().
constexpr const char* POS_LIST = "posList";
constexpr const char* HEADING = "txt";
constexpr const char* BTN_CLOSE = "btnClose";
constexpr const char* BTN_CANCEL = "btnCancel";
constexpr const char* BTN_PROFILE = "btnProfile";
constexpr const char* BTN_REMOVE = "btnRemove";
constexpr const char* BTN_RECRUIT = "btnRecruit";
constexpr const char* MENU_NAME = "tfName";
constexpr double MENU_WIDTH = 330;
constexpr double MENU_PAD = 16;
constexpr double MENU_OFFSET = 10;
constexpr double MENU_GROW = 0.2;

// Null while there is no game hub or it has no character yet. Callers have to check; the list then
// reads the helper as 0 and the used allies as empty.
controller::character::CharacterMain* mainChar()
{
    GameManager* hub = GameManager::i();
    return hub ? hub->mainChar.get() : nullptr;
}

bool socialOn()
{
    return GameManager::snsManager && GameManager::snsManager->isEnabled();
}

// A price of 0 or less is left out of the row altogether, which keeps the pal text and its tag
// hidden in FriendListItem::refresh().
json friendRow(const json& frd, int pal = 0)
{
    json row = {{"type", FriendListItem::FRIEND}, {"frd", frd}};
    if (pal > 0) {
        row["pal"] = pal;
    }
    return row;
}

// The touched object is usually something inside a row, such as its plate or icon, so the search
// climbs the parents until it meets a row. A null target, or one outside the rows such as the
// list's empty area, gives false.
bool insideRow(const plat::DisplayObject* target)
{
    for (const plat::DisplayObject* at = target; at; at = at->parent()) {
        if (dynamic_cast<const FriendListItem*>(at)) {
            return true;
        }
    }
    return false;
}

} // namespace

const utils::AssetManifest& FriendListPanel::assets()
{
    static const utils::AssetManifest list{
        .owner = VIEW_NAME,
        .symbols = {{VIEW_NAME, {HEADING, POS_LIST, BTN_CLOSE, "btnHelp"}}},
        .sounds = {SELECT, FORBID},
        .langKeys = {"btn47", "fh16", "fh17", "s8", "pp3", "fh27", "fh28", "btn49", "btn4", "btn5", "btn3",
                     "t6_2", "t6_3"}};
    return list;
}

int FriendListPanel::recruitPrice(const json& frd)
{
    // A record without an arena record has never been recruited: the server prices it so too.
    const json& arena = Json::objectField(Json::objectField(frd, "extra"), "arenaRecord");
    return data::ArenaData::allyPrice(Json::intField(arena, "totalRecruit"));
}

// Null, text or anything else that is neither record nor number gives 0, the value setupData() and
// onChallengeTapped() read as "no helper".
int FriendListPanel::helperId(const json& helper)
{
    if (helper.is_object()) {
        return Json::intField(helper, "id");
    }
    return helper.is_number() ? helper.get<int>() : 0;
}

FriendListPanel::FriendListPanel() : PanelCore(VIEW_NAME, VIEW_NAME) {}
FriendListPanel::~FriendListPanel() = default;

void FriendListPanel::show()
{
    const std::optional<std::string>& tab = PanelManager::getInstance().curTab();
    const std::string word = tab.value_or("");
    // An unknown or absent word becomes the empty string, so an empty _mode stands for the quest's
    // ally pick everywhere below. This has to come before PanelCore::show(), because uiReady()
    // picks heading and rows by it.
    _mode = word == MODE_HUB || word == MODE_RECRUIT || word == MODE_CHALLENGE ? word : "";
    PanelCore::show();
}

bool FriendListPanel::questPick() const
{
    return _mode.empty();
}

void FriendListPanel::uiReady()
{
    PanelCore::uiReady();
    setHeading();
    // Without its place in the layout no list is made and _list stays null, which is why
    // setupData() and eventTriggered() test it.
    if (auto place = _ui->child<plat::Sprite>(POS_LIST)) {
        _list = utils::UICreator::createList("list", LIST_WIDTH, LIST_HEIGHT, "vertical");
        _list->setItemSize(FriendListItem::WIDTH, FriendListItem::HEIGHT);
        // The list keeps no selection of its own; taps are worked out in eventTriggered(), and
        // picked allies are marked by their row's alpha.
        _list->setSelectable(false);
        _list->setItemRendererFactory([] { return std::make_shared<FriendListItem>(); });
        guardScrolling(*_list);
        place->addChild(_list);
    }
    setupData();
    // In this tutorial step input is not enabled here: startTutorial() does it once its messages
    // have been closed. Falling through to enableInput() would let the player tap before reading
    // them.
    if (TutorialManager::getInstance().getStep() == std::optional<std::string>(TutorialManager::STEP_6) &&
        TutorialManager::getInstance().stepData() == controller::TutorialSubStep(6.3)) {
        startTutorial();
        return;
    }
    enableInput();
}

// Runs when the layout is ready and again after each ally tap, so the figure in the quest heading
// follows the size of _picked. The challenge mode is tested first and keeps its own title even
// while a quest is current.
void FriendListPanel::setHeading()
{
    auto heading = _ui ? _ui->child<plat::TextField>(HEADING) : nullptr;
    if (!heading) {
        return;
    }
    if (_mode == MODE_CHALLENGE) {
        heading->setText(lang("btn47"));
    } else if (QuestManager::getInstance().curQuest() > 0) {
        heading->setText(lang("fh16", _picked.size()));
    } else {
        heading->setText(lang("fh17", 0));
    }
}

// Builds all rows in one array and hands it over at the end. Action rows come before friends, and
// a row's place in this array is the index the tap handlers later get.
void FriendListPanel::setupData()
{
    json rows = json::array();
    const bool social = socialOn();
    const controller::character::CharacterMain* main = mainChar();
    if (_mode == MODE_HUB) {
        rows.push_back({{"type", "AddFriend"}});
    }
    if (social && _mode == MODE_HUB) {
        // The referral row needs a loaded character whose referral() is 0; without a character it
        // is left out, while the four request rows still appear.
        if (main && main->referral() == 0) {
            rows.push_back({{"type", "SendReferral"}});
        }
        for (const char* type : {"InviteFriend", "SendPal", "SendStone", "SendScroll"}) {
            rows.push_back({{"type", type}});
        }
    }
    // Not tied to the hub: with the social service off in the international region, this row heads
    // the friends in the other modes too.
    if (!social && data::Config::REGION == data::Config::REGION_INTERNATIONAL) {
        rows.push_back({{"type", "ConnectFacebook"}});
    }
    const GameManager* hub = GameManager::i();
    if (hub) {
        if (_mode == MODE_HUB || _mode == MODE_RECRUIT) {
            const int helper = main ? main->helper() : 0;
            for (const json& frd : hub->mergedFrdList()) {
                if (_mode == MODE_HUB) {
                    rows.push_back(friendRow(frd));
                } else if (Json::intField(frd, "id") != helper || helper == 0) {
                    // The friend who is already the arena helper is left out, since there is
                    // nothing to recruit. A helper of 0 means none, so then every friend is
                    // listed.
                    rows.push_back(friendRow(frd, recruitPrice(frd)));
                }
            }
        } else {
            // The allies already used, each with an id and a time. It is copied once before the
            // loop and searched for each friend.
            const json used = main ? Json::arrayField(main->frdRecord(), "used") : json::array();
            for (const json& frd : hub->allFriendData()) {
                if (_mode == MODE_CHALLENGE) {
                    rows.push_back(friendRow(frd));
                    continue;
                }
                const int id = Json::intField(frd, "id");
                auto entry = std::find_if(used.begin(), used.end(),
                                          [id](const json& u) { return Json::intField(u, "id") == id; });
                if (entry == used.end()) {
                    // An ally not used yet earns pal points: 15 for a friend with a uid, 5 for one
                    // without.
                    rows.push_back(
                        friendRow(frd, Json::textField(frd, "uid").empty() ? ALLY_PAL : SOCIAL_ALLY_PAL));
                } else if (Json::numberField(*entry, "time") <= Json::numberField(frd, "last")) {
                    // A used ally comes back, without points, once the friend's "last" has reached
                    // the time of use. Used at 100 with last at 150, the friend is listed; used at
                    // 200 with last at 150, the friend is left out.
                    rows.push_back(friendRow(frd));
                }
            }
        }
    }
    if (_list) {
        _list->setDataProvider(std::move(rows));
    }
}

void FriendListPanel::startTutorial()
{
    // Only the list stays touchable: a mask over the layout, the list's place over the mask.
    std::shared_ptr<plat::DisplayObject> mask = utils::UICreator::addBackgroundMask(*_ui);
    // The order matters: the mask goes to the front first and the list's place after it. The other
    // way round the mask would cover the list as well.
    utils::UICreator::moveFront(mask.get());
    if (auto place = _ui->child(POS_LIST)) {
        utils::UICreator::moveFront(place.get());
    }
    // The messages wait for the length of a slide, and only closing them enables input. Both
    // callbacks are bound to the panel's owner because they use this panel at a later time.
    plat::FrameClock::main().delayCall(owner().bind(std::function<void()>([this] {
        Popup::getInstance().message(std::vector<std::string>{lang("t6_2"), lang("t6_3")},
                                     owner().bind(std::function<void()>([this] { enableInput(); })));
    })),
                                       utils::TweenBite::SLIDE_DURATION);
}

// ---- touches ----

void FriendListPanel::eventTriggered(plat::Event& e)
{
    PanelCore::eventTriggered(e);
    const plat::TouchEvent* touches = plat::TouchEvent::from(e);
    if (!touches) {
        return;
    }
    // Only a finger lifted on this panel counts; the start and the moves of a touch are ignored.
    const std::optional<plat::Touch> ended = touches->getTouch(this, plat::TouchPhase::Ended);
    if (!ended) {
        return;
    }
    const std::shared_ptr<plat::DisplayObject> target = ended->target.lock();
    // Tested before buttons and rows, so a tap beside the open menu does nothing but close it.
    if (_menu && target && target == _menuMask) {
        closeMenu();
        return;
    }
    // A disabled button answers with the forbidding sound and the touch stops here. That is what a
    // tap on Remove gives for a friend it is disabled for.
    if (const plat::Button* button = utils::UICreator::isButtonTouch(&*ended); button && !button->enabled()) {
        playSound(FORBID);
        return;
    }
    // tappedRow() is asked only when the touch ended on a row, so buttons, the menu and bare list
    // area never reach onRowTapped().
    if (!_list || !insideRow(target.get())) {
        return;
    }
    const int row = tappedRow(e, *_list);
    if (row >= 0) {
        onRowTapped(row, *ended);
    }
}

// The row's type decides first, then the mode: an action row acts the same in whatever mode it is
// shown, while a friend's row opens the menu, starts a challenge or is picked as ally.
void FriendListPanel::onRowTapped(int row, const plat::Touch& touch)
{
    const json& entry = _list->itemAt(row);
    const std::string type = Json::textField(entry, "type");
    if (type != FriendListItem::FRIEND) {
        onActionTapped(type);
        return;
    }
    const json& frd = Json::field(entry, "frd");
    if (_mode == MODE_HUB || _mode == MODE_RECRUIT) {
        playSound(SELECT);
        // Keeps a copy of the record and the row's index, because the menu's buttons act on them
        // later, when the touch is over.
        _selectedFriend = frd;
        _selectedRow = row;
        createMenu(plat::Point(touch.globalX, touch.globalY));
    } else if (_mode == MODE_CHALLENGE) {
        playSound(SELECT);
        onChallengeTapped(frd);
    } else {
        onAllyTapped(row);
    }
}

void FriendListPanel::onActionTapped(const std::string& type)
{
    playSound(SELECT);
    PanelManager& panels = PanelManager::getInstance();
    if (type == "AddFriend") {
        panels.showPanel("AddFriend");
    } else if (type == "ConnectFacebook") {
        if (GameManager::snsManager) {
            // No token means no access was given, and then nothing is sent. The callback captures
            // nothing of the panel, so it does not depend on the panel still being open.
            GameManager::snsManager->getAccessToken([](const std::optional<std::string>& token) {
                if (token) {
                    controller::NetManager::getInstance().facebookCheck(*token);
                }
            });
        }
    } else if (type == "SendReferral") {
        panels.showPanel("FriendReferral");
    } else if (type == "InviteFriend") {
        panels.showPanel("SendRequestPanel", "invite");
    } else if (type == "SendPal") {
        panels.showPanel("SendRequestPanel");
    } else if (type == "SendStone" || type == "SendScroll") {
        // The id of the item to ask for is stored before the panel is shown, so it is in place
        // when that panel opens; the word "item" tells this request from the plain one above.
        panels.data() = type == "SendStone" ? 1900054 : 1900059;
        panels.showPanel("SendRequestPanel", "item");
    }
}

// Works as a switch: the first tap adds the friend to _picked, a second tap on the same friend
// takes it out again. Friends are matched by id, not by row.
void FriendListPanel::onAllyTapped(int row)
{
    playSound(SELECT);
    const json& frd = Json::field(_list->itemAt(row), "frd");
    const int id = Json::intField(frd, "id");
    auto known = std::find_if(_picked.begin(), _picked.end(),
                              [id](const json& p) { return Json::intField(p, "id") == id; });
    // The list may have no renderer for this row, so the dimming is optional; _picked is what
    // counts and the alpha only shows it.
    plat::ui::ListItemRenderer* renderer = _list->rendererAt(row);
    if (known == _picked.end()) {
        _picked.push_back(frd);
        if (renderer) {
            renderer->setAlpha(0.5);
        }
    } else {
        _picked.erase(known);
        if (renderer) {
            renderer->setAlpha(1);
        }
    }
    setHeading();
    // Picking the first friend takes the count from 0 to 1 and goes on to the battle preparation;
    // tapping that friend again brings it to 0 and starts nothing. The friend must be handed over
    // before prepareQuest() runs.
    if (_picked.size() == 1) {
        QuestManager& quests = QuestManager::getInstance();
        quests.selectFriend(_picked);
        quests.prepareQuest();
    }
}

// Input goes off at the tap so that a second friend cannot be chosen while the helper's record is
// on its way.
void FriendListPanel::onChallengeTapped(const json& frd)
{
    disableInput();
    controller::ArenaManager::getInstance().setBattleFriend(frd);
    // Captures nothing, so the reply's callback can hold its own copy and run it after this method
    // has returned.
    const auto go = [] { PanelManager::getInstance().showPanel("ArenaPreparation", MODE_CHALLENGE); };
    const controller::character::CharacterMain* main = mainChar();
    const int helper = main ? main->helper() : 0;
    // Without a helper there is nothing to load and the preparation opens at once.
    if (helper == 0) {
        go();
        return;
    }
    // With a helper, the preparation opens only from the reply, after _helper has been set;
    // opening it earlier would show it without the loaded record.
    controller::NetManager::getInstance().getCharacter(
        helper, owner().bind(std::function<void(const json&)>([go](const json& reply) {
            controller::ArenaManager::getInstance()._helper = Json::field(reply, "character");
            go();
        })));
}

// ---- the friend menu ----

void FriendListPanel::createMenu(const plat::Point& at)
{
    // Drops a menu that is still open, so there is at most one menu and one mask. The new mask
    // goes into the popup layer before the menu does, which puts the menu above it.
    closeMenu();
    _menuMask = utils::UICreator::addBackgroundMask(*_popupLayer);
    _menu = std::make_shared<plat::Sprite>();
    _menu->setName(MENU);
    const json& frd = _selectedFriend;

    // The 100 is the column kept for the icon: the name starts at 116 and has 330 - 32 - 100 = 198
    // left for its width.
    auto name = std::make_shared<elements::TextFieldExtended>(
        MENU_WIDTH - 2 * MENU_PAD - 100, 36, Json::textField(frd, "name"), "", 24, 0xFFE111, true);
    name->setName(MENU_NAME);
    name->setHAlign(plat::HAlign::Left);
    name->setX(MENU_PAD + 100);
    name->setY(MENU_PAD);
    _menu->addChild(name);

    auto icon = FriendListItem::friendIcon(frd);
    icon->setX(MENU_PAD);
    icon->setY(MENU_PAD);
    _menu->addChild(icon);

    const bool hub = _mode == MODE_HUB;
    // Only the first button depends on the mode, Remove in the hub and Recruit otherwise. The
    // names are what buttonHandler() compares.
    const std::vector<std::pair<const char*, const char*>> buttons = {
        {hub ? BTN_REMOVE : BTN_RECRUIT, hub ? "btn5" : "btn49"},
        {BTN_PROFILE, "btn4"},
        {BTN_CANCEL, "btn3"}};
    // Buttons start at 16 + 44 = 60, below the name, and each moves the next down by its own
    // height plus 8: after one 50 high, the next is at 118.
    double y = MENU_PAD + 44;
    for (const auto& [button, label] : buttons) {
        auto made = utils::UICreator::createButton(
            {{"name", button}, {"text", lang(label)}, {"x", MENU_PAD + 100}, {"y", y}});
        y += made->height() + 8;
        _menu->addChild(made);
    }
    if (hub) {
        const GameManager* game = GameManager::i();
        const int id = Json::intField(frd, "id");
        bool inGame = false;
        if (game) {
            // The rows come from the merged list, but Remove is enabled only for an id found in
            // friendList(), whose entries may be bare ids or records. Without a hub it stays
            // disabled.
            const json& friends = const_cast<GameManager*>(game)->friendList();
            inGame = friends.is_array() && std::any_of(friends.begin(), friends.end(), [id](const json& f) {
                         return (f.is_number() ? f.get<int>() : Json::intField(f, "id")) == id;
                     });
        }
        if (auto remove = std::dynamic_pointer_cast<plat::Button>(_menu->getChildByName(BTN_REMOVE))) {
            remove->setEnabled(inGame);
        }
    }
    // Comes after the name, icon and buttons and before the measuring, so the box below takes in
    // the background too.
    utils::UICreator::createBackground(*_menu);

    // Measured in the menu's own coordinates, so right() and bottom() tell how far it reaches from
    // its origin at full size.
    const plat::Rectangle box = _menu->getBounds(_menu.get());
    double x = at.x + MENU_OFFSET;
    double top = at.y + MENU_OFFSET;
    // Keeps the menu on the stage. With a right edge of 330, a tap at x 900 asks for 910 but gets
    // 960 - 330 = 630, while a tap at 100 simply gives 110. The outer max keeps a menu larger than
    // the stage at 0 instead of a negative place.
    x = std::max(0.0, std::min(x, STAGE_WIDTH - box.right()));
    top = std::max(0.0, std::min(top, STAGE_HEIGHT - box.bottom()));
    _menu->setX(x);
    _menu->setY(top);
    _popupLayer->addChild(_menu);
    // Starts at nothing and grows to full size in 0.2 seconds from the corner placed above.
    _menu->setScaleX(0);
    _menu->setScaleY(0);
    plat::TweenRunner::main().tween(_menu, MENU_GROW)->scaleTo(1);
}

// Can be called with no menu open, as createMenu() does. It leaves _selectedFriend and
// _selectedRow alone, which onRemoveTriggered() depends on.
void FriendListPanel::closeMenu()
{
    if (_menu) {
        // The menu may be closed while it is still growing, so its tween is stopped before the
        // sprite is disposed of.
        plat::TweenRunner::main().removeTweens(_menu.get());
        _menu->removeFromParent(true);
        _menu.reset();
    }
    if (_menuMask) {
        _menuMask->removeFromParent(true);
        _menuMask.reset();
    }
}

// ---- buttons ----

void FriendListPanel::buttonHandler(plat::Event& e)
{
    // The layout's close button and the menu's code-made buttons all arrive here and are told
    // apart by name. A name not listed plays no sound and does nothing here.
    const std::string name = pressed(e);
    if (name == BTN_CLOSE) {
        playSound(SELECT);
        onCloseTriggered();
    } else if (name == BTN_CANCEL) {
        playSound(SELECT);
        closeMenu();
    } else if (name == BTN_PROFILE) {
        playSound(SELECT);
        onProfileTriggered();
    } else if (name == BTN_REMOVE) {
        playSound(SELECT);
        onRemoveTriggered();
    } else if (name == BTN_RECRUIT) {
        playSound(SELECT);
        onRecruitTriggered();
    }
}

// The hub simply closes; the other modes go back to the panel their choice belongs to. The last
// branch is the empty mode, the quest's ally pick.
void FriendListPanel::onCloseTriggered()
{
    PanelManager& panels = PanelManager::getInstance();
    if (_mode == MODE_HUB) {
        closePanel();
    } else if (_mode == MODE_RECRUIT) {
        panels.showPanel("ArenaPanel");
    } else if (_mode == MODE_CHALLENGE) {
        panels.showPanel("ArenaChallenge");
    } else {
        panels.showPanel("QuestPanel");
    }
}

void FriendListPanel::onProfileTriggered()
{
    // _selectedFriend is null until a row has opened the menu, and again after close().
    if (!_selectedFriend.is_object()) {
        return;
    }
    // The player gets its own copy of the record, so it does not depend on _selectedFriend, and is
    // initialised before the profile panel is given it.
    auto player = std::make_shared<controller::character::Player>(Json::intField(_selectedFriend, "id"),
                                                                  std::make_shared<json>(_selectedFriend));
    player->init();
    PanelManager& panels = PanelManager::getInstance();
    panels.setProfileCharacter(player);
    panels.showPanel("ProfilePanel");
}

void FriendListPanel::onRemoveTriggered()
{
    // The id is taken now and captured by value, so the confirmation removes the friend it was
    // asked about.
    const int id = Json::intField(_selectedFriend, "id");
    Popup::getInstance().confirm(lang("s8"), owner().bind(std::function<void()>([this, id] {
        // The friend list is fetched again only from the removal's callback, while the menu and
        // the row go at once without waiting for it.
        controller::NetManager::getInstance().friendRemove(
            id, [] { controller::NetManager::getInstance().getFriendList(); });
        closeMenu();
        // The index is checked against the list as it is now, not as it was at the tap. It is
        // cleared afterwards, because the rows below have moved up and it would point at another
        // friend.
        if (_list && _selectedRow >= 0 && _selectedRow < _list->length()) {
            _list->removeItemAt(_selectedRow);
        }
        _selectedRow = -1;
    })),
                                 {});
}

void FriendListPanel::onRecruitTriggered()
{
    if (!_selectedFriend.is_object()) {
        return;
    }
    offerRecruit(_selectedFriend, recruitPrice(_selectedFriend), MAX_PRICE_CHANGES);
}

// Called for the first offer and again from recruitReplied() for each changed price, so every new
// price goes through the same check and the same confirmation. The callbacks hold their own copy
// of frd, as the reference may be gone by the time they run.
void FriendListPanel::offerRecruit(const json& frd, int price, int changesLeft)
{
    controller::character::CharacterMain* main = mainChar();
    if (!main) {
        return;
    }
    // Checked at every price the player is shown, the server's changed one too: the call is
    // never made for a price the player cannot pay.
    if (main->pal() < price) {
        Popup::getInstance().message(lang("pp3", main->pal(), price));
        return;
    }
    const std::string name = Json::textField(frd, "name");
    Popup::getInstance().confirm(
        lang("fh27", name, price), owner().bind(std::function<void()>([this, frd, price, changesLeft] {
            // Input goes off only after the player agrees and comes back at the top of
            // recruitReplied(), whatever the result. The price sent is the one just confirmed.
            disableInput();
            controller::NetManager::getInstance().recruitArenaHelper(
                Json::intField(frd, "id"), price,
                owner().bind(std::function<void(const json&)>([this, frd, changesLeft](const json& reply) {
                    recruitReplied(frd, reply, changesLeft);
                })));
        })),
        {});
}

void FriendListPanel::recruitReplied(const json& frd, const json& reply, int changesLeft)
{
    enableInput();
    // The default of -1 matters: a reply without a result must not be read as 0, which means a
    // changed price. Only 1 is a success; other values end here with input enabled and the menu
    // still open.
    const int result = Json::intField(reply, "result", -1);
    if (result == 0) {
        // The price moved on the server; a price that keeps moving stops being offered.
        if (changesLeft > 0) {
            offerRecruit(frd, Json::intField(reply, "palRequired"), changesLeft - 1);
        }
        return;
    }
    if (result != 1) {
        return;
    }
    controller::character::CharacterMain* main = mainChar();
    Popup::getInstance().message(lang("fh28", Json::textField(frd, "name")));
    if (main) {
        // Brings the local character in line with the reply: the new helper, and the pal points
        // less the price the server names. With 500 points and a price of 120, 380 remain.
        main->setHelper(helperId(Json::field(reply, "helper")));
        main->setPal(main->pal() - Json::intField(reply, "palRequired"));
    }
    closeMenu();
    PanelManager::getInstance().showPanel("ArenaPanel");
}

// ---- closing ----

void FriendListPanel::close()
{
    // Picks and selection are dropped so that the next opening starts empty; otherwise an old ally
    // would count in _picked and the next pick would not make it 1.
    _picked = json::array();
    _selectedFriend = nullptr;
    _selectedRow = -1;
    PanelCore::close();
}

void FriendListPanel::dispose()
{
    // Lets go of the panel's own references to the list, menu and mask before the base class
    // disposes of the rest.
    _list.reset();
    _menu.reset();
    _menuMask.reset();
    PanelCore::dispose();
}

} // namespace vk::mobile::view
