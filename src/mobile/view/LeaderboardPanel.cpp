// The arena leaderboard.
#include "mobile/view/LeaderboardPanel.h"

#include "controller/GameManager.h"
#include "controller/LanguageManager.h"
#include "controller/NetManager.h"
#include "controller/PanelManager.h"
#include "controller/character/CharacterMain.h"
#include "controller/character/Player.h"
#include "mobile/utils/AssetManifest.h"
#include "mobile/utils/UIConverter.h"
#include "mobile/utils/UICreator.h"
#include "mobile/view/LeaderboardRenderer.h"
#include "platform/display/TextField.h"
#include "platform/io/Json.h"
#include "platform/ui/List.h"
#include "utils/Logger.h"

#include <nlohmann/json.hpp>

namespace vk::mobile::view {

using controller::PanelManager;
using controller::character::Player;
using nlohmann::json;
using plat::Json;

namespace {

using vk::controller::lang;

// Asks for the arena top once the symbol is ready, flattens the reply into JSON rows and hands
// them to a scrolling list. The aid put into a row by setupData is what a tap later sends to fetch
// the character. That reply becomes a Player, which goes to PanelManager before the profile panel
// is shown. Input stays off while the character is being fetched and comes back on here only when
// no profile arrives.
constexpr const char* SOURCE = "LeaderboardPanel";
constexpr const char* TITLE = "title";
constexpr const char* DESC = "desc";
constexpr const char* POS_LIST = "posList";
constexpr const char* BTN_CLOSE = "btnClose";

void setGuardians(json& row, const std::vector<int>& ids)
{
    // Three keys are written whatever the input length, so the renderer can read gid0 to gid2
    // without checking. Ids {7, 9} give 7, 9 and 0, and a fourth id is dropped.
    for (std::size_t i = 0; i < 3; ++i) {
        row["gid" + std::to_string(i)] = i < ids.size() ? ids[i] : 0;
    }
}

} // namespace

const utils::AssetManifest& LeaderboardPanel::assets()
{
    static const utils::AssetManifest list = [] {
        utils::AssetManifest made{
            .owner = VIEW_NAME,
            .symbols = {{std::string(LAYOUT_PREFIX) + VIEW_NAME, {TITLE, DESC, POS_LIST, BTN_CLOSE}}},
            .sounds = {SELECT},
            .langKeys = {"btn48", "arena9"}};
        // The list builds its rows in code, so their symbols are added to the panel's own manifest
        // to be declared together with it.
        const utils::AssetManifest& row = LeaderboardRenderer::assets();
        made.symbols.insert(made.symbols.end(), row.symbols.begin(), row.symbols.end());
        return made;
    }();
    return list;
}

json LeaderboardPanel::setupData(int rank, const json& top, const Player* self)
{
    json rows = json::array();
    int place = 0;
    // A top that is not an array counts as empty, and the own row can still be added below.
    for (const json& entry : top.is_array() ? top : json::array()) {
        // The place comes from the position in the array, starting at 1. No rank is read from the
        // entry, so the order of the reply must be kept.
        json row{{"rank", ++place},
                 {"aid", Json::intField(entry, "accountId")},
                 {"name", Json::textField(entry, "name")},
                 {"badge", Json::intField(entry, "badge")},
                 {"won", Json::intField(entry, "attackWon")},
                 {"lost", Json::intField(entry, "attackLost")},
                 {"head", Json::intField(Json::field(entry, "head"), "id")}};
        std::vector<int> guardians;
        for (const json& guardian : Json::arrayField(entry, "guardian")) {
            guardians.push_back(Json::intField(guardian, "id"));
        }
        setGuardians(row, guardians);
        rows.push_back(std::move(row));
    }
    // With TOP_SIZE 50, rank 50 adds nothing because that place belongs to the top, while rank 51
    // adds a last row, provided self is not null.
    if (rank > TOP_SIZE && self) {
        json row{{"rank", rank},
                 {"aid", self->id()},
                 {"name", self->name()},
                 {"badge", self->badge()},
                 {"won", self->attackWon()},
                 {"lost", self->attackLost()},
                 {"head", Json::intField(self->head(), "id")}};
        std::vector<int> guardians;
        for (const json& guardian : self->guardian()) {
            guardians.push_back(Json::intField(guardian, "id"));
        }
        setGuardians(row, guardians);
        rows.push_back(std::move(row));
    }
    return rows;
}

LeaderboardPanel::LeaderboardPanel() : PanelCore(VIEW_NAME) {}
LeaderboardPanel::~LeaderboardPanel() = default;

void LeaderboardPanel::uiReady()
{
    PanelCore::uiReady();
    enableInput();
    for (const auto& [field, key] : {std::pair{TITLE, "btn48"}, std::pair{DESC, "arena9"}}) {
        if (auto shown = _ui->child<plat::TextField>(field)) {
            shown->setText(lang(key));
            shown->setTouchable(false);
        }
    }
    _list = utils::UICreator::createList("list", LIST_WIDTH, LIST_HEIGHT, "vertical");
    _list->setItemSize(LeaderboardRenderer::WIDTH, LeaderboardRenderer::HEIGHT);
    _list->setSelectable(false);
    _list->setItemRendererFactory([] { return std::make_shared<LeaderboardRenderer>(); });
    guardScrolling(*_list);
    // Without the placeholder the list still exists and is filled, but it is not attached to the
    // symbol.
    if (auto place = _ui->child<plat::Sprite>(POS_LIST)) {
        place->addChild(_list);
    } else {
        vk::utils::Logger::error(SOURCE, "uiReady :: no child >> %s", POS_LIST);
    }
    // This request has to follow the creation of the list, because its callback uses _list without
    // a null check.
    controller::NetManager::getInstance().getArenaTop(
        owner().bind(std::function<void(const json&)>([this](const json& reply) {
            const controller::GameManager* hub = controller::GameManager::i();
            // With no GameManager, self is null and setupData leaves the own row out.
            _list->setDataProvider(setupData(Json::intField(reply, "rank"), Json::field(reply, "top"),
                                             hub ? hub->mainChar.get() : nullptr));
        })));
}

void LeaderboardPanel::eventTriggered(plat::Event& e)
{
    PanelCore::eventTriggered(e);
    // Until uiReady has made the list there is no row to look up.
    if (!_list) {
        return;
    }
    const int row = tappedRow(e, *_list);
    if (row >= 0) {
        playSound(SELECT);
        onRowTapped(Json::intField(_list->itemAt(row), "aid"));
    }
}

void LeaderboardPanel::onRowTapped(int aid)
{
    // Input goes off before the request, so a second tap cannot start another one while the first
    // is pending.
    disableInput();
    controller::NetManager::getInstance().getCharacter(
        aid, owner().bind(std::function<void(const json&)>([this](const json& reply) {
            const json& record = Json::field(reply, "character");
            if (!record.is_object()) {
                vk::utils::Logger::error(SOURCE, "onRowTapped :: no profile came >> %s", reply);
                enableInput();
                return;
            }
            // The Player gets its own copy of the record, since reply is only a reference passed
            // to this callback.
            auto player =
                std::make_shared<Player>(Json::intField(record, "id"), std::make_shared<json>(record));
            player->setArenaRecord(Json::field(Json::field(reply, "extra"), "arenaRecord"));
            player->init();
            PanelManager& panels = PanelManager::getInstance();
            // The character is set before the panel is shown, so it is already in place when
            // ProfilePanel opens.
            panels.setProfileCharacter(player);
            panels.showPanel("ProfilePanel", VIEW_NAME);
        })));
}

void LeaderboardPanel::buttonHandler(plat::Event& e)
{
    if (pressed(e) == BTN_CLOSE) {
        playSound(SELECT);
        closePanel();
        PanelManager::getInstance().showPanel("ArenaPanel");
    }
}

} // namespace vk::mobile::view
