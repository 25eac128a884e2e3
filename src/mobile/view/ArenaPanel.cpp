// The arena home: the two arena cards and the way to the other arena tabs.
#include "mobile/view/ArenaPanel.h"

#include "controller/GameManager.h"
#include "controller/LanguageManager.h"
#include "controller/NetManager.h"
#include "controller/PanelManager.h"
#include "controller/Popup.h"
#include "controller/character/CharacterMain.h"
#include "controller/character/Player.h"
#include "data/ArenaData.h"
#include "mobile/elements/ArenaIcons.h"
#include "mobile/elements/IconFactory.h"
#include "mobile/utils/AssetManifest.h"
#include "mobile/utils/UIConverter.h"
#include "mobile/view/ArenaTabRow.h"
#include "platform/display/Button.h"
#include "platform/display/TextField.h"
#include "platform/io/Json.h"
#include "utils/Logger.h"

#include <nlohmann/json.hpp>

namespace vk::mobile::view {

using controller::PanelManager;
using controller::character::Player;
using elements::ArenaIcons;
using nlohmann::json;
using plat::Json;

namespace {

using vk::controller::lang;

constexpr const char* SOURCE = "ArenaPanel";
constexpr const char* BTN_CLOSE = "btnClose";
constexpr const char* BTN_RECRUIT = "btnRecruit";
constexpr const char* NO_LEAGUE = "arena_no_league";
constexpr const char* NO_ALLY = "arena_no_ally";
constexpr double ATTRIBUTE_GAP = 5;

// The names without their card number. The symbol holds each of them twice, as "cname1" and
// "cname2" for example, and assets() adds the number.
const std::vector<std::string>& cardFields()
{
    static const std::vector<std::string> fields = {"cname",   "wontitle",     "losttitle", "paltitle",
                                                    "rating",  "won",          "lost",      "pal",
                                                    "posHead", "posAttribute", "posGroup"};
    return fields;
}

// Null while there is no hub or the hub has no character; callers must test it.
controller::character::CharacterMain* mainCharacter()
{
    controller::GameManager* hub = controller::GameManager::i();
    return hub ? hub->mainChar.get() : nullptr;
}

} // namespace

// Built once, on the first call, from the panel's own names, the tab row's and the table's medals.
const utils::AssetManifest& ArenaPanel::assets()
{
    static const utils::AssetManifest list = [] {
        utils::AssetManifest made{
            .owner = VIEW_NAME,
            .sounds = {SELECT, FORBID},
            .langKeys = {"arena1", "arena2", "arena3", "arena4", "arena5", "btn49", NO_LEAGUE, NO_ALLY}};
        utils::AssetManifest::Symbol symbol{std::string(LAYOUT_PREFIX) + VIEW_NAME,
                                            {"title", BTN_CLOSE, BTN_RECRUIT}};
        // Eleven fields for each of two cards make 22 child names.
        for (const char* card : {"1", "2"}) {
            for (const std::string& field : cardFields()) {
                symbol.children.push_back(field + card);
            }
        }
        for (const std::string& tab : ArenaTabRow::buttons()) {
            symbol.children.push_back(tab);
        }
        made.symbols.push_back(std::move(symbol));
        for (const std::string& key : ArenaTabRow::langKeys()) {
            made.langKeys.push_back(key);
        }
        // Which medals show depends on the players' leagues, unknown until the panel is open, so
        // the icon of every league in the table is listed.
        for (const auto& [league, row] : data::ArenaData::DATA()) {
            made.textures.push_back(row.icon);
        }
        return made;
    }();
    return list;
}

ArenaPanel::ArenaPanel() : PanelCore(VIEW_NAME) {}
ArenaPanel::~ArenaPanel() = default;

void ArenaPanel::uiReady()
{
    PanelCore::uiReady();
    ArenaTabRow::setUp(*_ui, VIEW_NAME);
    _ui->setChildText("title", lang("word13"));
    controller::character::CharacterMain* main = mainCharacter();
    _ui->setChildText("cname1", main ? main->name() : "");
    _ui->setChildText("wontitle1", lang("arena1"));
    _ui->setChildText("losttitle1", lang("arena2"));
    _ui->setChildText("paltitle1", lang("arena3"));
    _ui->setChildText("rating1", std::to_string(main ? main->badge() : 0));
    _ui->setChildText("won1", std::to_string(main ? main->attackWon() : 0));
    _ui->setChildText("lost1", std::to_string(main ? main->attackLost() : 0));
    _ui->setChildText("pal1", std::to_string(main ? main->pal() : 0));
    _ui->setChildText("cname2", lang("arena5"));
    _ui->setChildText("wontitle2", lang("arena1"));
    _ui->setChildText("losttitle2", lang("arena2"));
    _ui->setChildText("paltitle2", lang("arena4"));
    // The dashes stay if there is no ally or its record cannot be had; otherwise onHelperLoaded
    // writes over them.
    for (const char* field : {"rating2", "won2", "lost2", "pal2"}) {
        _ui->setChildText(field, "-");
    }
    if (auto recruit = _ui->child<plat::Button>(BTN_RECRUIT)) {
        recruit->setText(lang("btn49"));
    }
    // A missing character counts as shown, because there is then no league to complain about. The
    // result is kept for later, since the message must wait until the ally is dealt with.
    const bool leagueShown = !main || fillPictures(1, *main);

    const int helper = main ? main->helper() : 0;
    // No ally means no reply that could switch input on, so it is done here.
    if (helper <= 0) {
        enableInput();
        if (!leagueShown) {
            tell(NO_LEAGUE);
        }
        return;
    }
    // leagueShown is copied into the callback, as uiReady has long returned when the reply comes.
    // Telling about the league before the request would let tell() switch input on while the ally
    // is still loading.
    controller::NetManager::getInstance().getCharacter(
        helper, owner().bind(std::function<void(const json&)>([this, leagueShown](const json& reply) {
            onHelperLoaded(reply);
            if (!leagueShown) {
                tell(NO_LEAGUE);
            }
        })));
}

// Used for both cards, with n picking the children: 2 fills "posHead2", "posAttribute2" and
// "posGroup2". A child that the symbol lacks is skipped.
bool ArenaPanel::fillPictures(int n, const Player& who)
{
    const std::string card = std::to_string(n);
    if (auto head = _ui->child<plat::Sprite>("posHead" + card)) {
        ArenaIcons::lineUp(*head, {ArenaIcons::headIcon(who.head(), who.level())}, 0);
    }
    if (auto attributes = _ui->child<plat::Sprite>("posAttribute" + card)) {
        std::vector<std::shared_ptr<plat::DisplayObject>> icons;
        for (const int attribute : who.attribute()) {
            icons.push_back(elements::IconFactory::createAttributeIcon(attribute));
        }
        ArenaIcons::lineUp(*attributes, icons, ATTRIBUTE_GAP);
    }
    auto group = _ui->child<plat::Sprite>("posGroup" + card);
    // Made outside the test for the placeholder, so the result speaks of the league alone: a
    // symbol without the placeholder does not make the function return false.
    auto medal = ArenaIcons::leagueIcon(who.arenaLeague());
    if (group) {
        // The old medal is removed even when there is no new one, so a wrong league is not left
        // standing.
        group->removeChildren(0, -1, true);
        if (medal) {
            group->addChild(medal);
        }
    }
    return medal != nullptr;
}

// Fills the ally's card from the reply. A reply without a character record leaves the dashes and
// the caption in place, and tell() gives the input back.
void ArenaPanel::onHelperLoaded(const json& reply)
{
    const json& record = Json::field(reply, "character");
    if (!record.is_object()) {
        vk::utils::Logger::error(SOURCE, "onHelperLoaded :: the ally could not be fetched >> %s", reply);
        tell(NO_ALLY);
        return;
    }
    // The record is copied, because the reply is just a reference lent to this callback while the
    // player object keeps its data by shared pointer.
    auto helper = Player::create(std::make_shared<json>(record));
    // The arena record comes beside the character, under "extra", and is set before any number is
    // read from the player.
    helper->setArenaRecord(Json::field(Json::field(reply, "extra"), "arenaRecord"));
    _ui->setChildText("cname2", helper->name());
    _ui->setChildText("rating2", std::to_string(helper->badge()));
    _ui->setChildText("won2", std::to_string(helper->attackWon()));
    _ui->setChildText("lost2", std::to_string(helper->attackLost()));
    // Unlike card 1, which shows the points owned, this field shows the price worked out from how
    // often the ally has been recruited.
    _ui->setChildText("pal2", std::to_string(data::ArenaData::allyPrice(helper->totalRecruit())));
    const bool leagueShown = fillPictures(2, *helper);
    // The player object serves just to fill the card, so it is disposed of once the pictures, its
    // last use, are made.
    helper->dispose();
    enableInput();
    if (!leagueShown) {
        tell(NO_LEAGUE);
    }
}

// Input comes on before the message. When it is on already, as after a successful load with an
// unknown league, the call merely repeats that.
void ArenaPanel::tell(const char* key)
{
    enableInput();
    controller::Popup::getInstance().message(lang(key));
}

void ArenaPanel::buttonHandler(plat::Event& e)
{
    const std::string button = pressed(e);
    if (button == BTN_CLOSE) {
        playSound(SELECT);
        closePanel();
        return;
    }
    // Opens the friend list with the word "FriendRecruit", where the arena challenge passes its
    // own word to the same panel for a friend fight.
    if (button == BTN_RECRUIT) {
        playSound(SELECT);
        PanelManager::getInstance().showPanel("FriendListPanel", "FriendRecruit");
        return;
    }
    // Tabs are tried last; navigate answers false for a name that it does not handle, and then no
    // sound is played.
    if (ArenaTabRow::navigate(button, VIEW_NAME)) {
        playSound(SELECT);
    }
}

} // namespace vk::mobile::view
