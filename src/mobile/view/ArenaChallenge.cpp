// The arena challenge list: the checks before a fight and the hand-over to its next screen.
#include "mobile/view/ArenaChallenge.h"

#include "controller/ArenaManager.h"
#include "controller/GameManager.h"
#include "controller/LanguageManager.h"
#include "controller/NetManager.h"
#include "controller/PanelManager.h"
#include "controller/Popup.h"
#include "controller/character/CharacterMain.h"
#include "data/ArenaData.h"
#include "mobile/utils/AssetManifest.h"
#include "mobile/utils/UIConverter.h"
#include "mobile/utils/UICreator.h"
#include "mobile/view/ArenaChallengeRenderer.h"
#include "mobile/view/ArenaTabRow.h"
#include "platform/io/Json.h"
#include "platform/ui/List.h"
#include "utils/Logger.h"

#include <nlohmann/json.hpp>

namespace vk::mobile::view {

using controller::ArenaManager;
using controller::PanelManager;
using controller::Popup;
using nlohmann::json;
using plat::Json;

namespace {

using vk::controller::lang;

constexpr const char* SOURCE = "ArenaChallenge";
constexpr const char* POS_LIST = "posList";
constexpr const char* BTN_CLOSE = "btnClose";
constexpr const char* MODE = "ArenaChallenge";
constexpr const char* NO_ALLY = "arena_no_ally";

} // namespace

// Built once, on the first call. Besides its own names the list takes in those of the tab row and
// of the row renderer, since both draw inside this panel and their symbols and texts must be
// listed with it.
const utils::AssetManifest& ArenaChallenge::assets()
{
    static const utils::AssetManifest list = [] {
        utils::AssetManifest made{
            .owner = VIEW_NAME, .sounds = {SELECT, FORBID}, .langKeys = {"arena8", "q1", "q3", NO_ALLY}};
        utils::AssetManifest::Symbol symbol{std::string(LAYOUT_PREFIX) + VIEW_NAME, {POS_LIST, BTN_CLOSE}};
        for (const std::string& tab : ArenaTabRow::buttons()) {
            symbol.children.push_back(tab);
        }
        made.symbols.push_back(std::move(symbol));
        for (const std::string& key : ArenaTabRow::langKeys()) {
            made.langKeys.push_back(key);
        }
        const utils::AssetManifest& row = ArenaChallengeRenderer::assets();
        made.symbols.insert(made.symbols.end(), row.symbols.begin(), row.symbols.end());
        made.langKeys.insert(made.langKeys.end(), row.langKeys.begin(), row.langKeys.end());
        // Two text keys per row, made from the rank: 2 gives "arena-2-name" and
        // "arena-2-description", 99 gives "arena-99-name" and "arena-99-description". A rank added
        // to RANKS needs both texts.
        for (const int rank : RANKS) {
            made.langKeys.push_back("arena-" + std::to_string(rank) + "-name");
            made.langKeys.push_back("arena-" + std::to_string(rank) + "-description");
        }
        return made;
    }();
    return list;
}

ArenaChallenge::ArenaChallenge() : PanelCore(VIEW_NAME) {}
ArenaChallenge::~ArenaChallenge() = default;

void ArenaChallenge::uiReady()
{
    PanelCore::uiReady();
    enableInput();
    ArenaTabRow::setUp(*_ui, VIEW_NAME);
    _list = utils::UICreator::createList("list", LIST_WIDTH, LIST_HEIGHT, "vertical");
    _list->setItemSize(ArenaChallengeRenderer::WIDTH, ArenaChallengeRenderer::HEIGHT);
    // The list keeps no selection; taps are read from the touch events in eventTriggered instead,
    // so the same row can be tapped again after a refusal.
    _list->setSelectable(false);
    _list->setItemRendererFactory([] { return std::make_shared<ArenaChallengeRenderer>(); });
    guardScrolling(*_list);
    // Without the placeholder the list is still made and filled, but it is on no display parent,
    // so the panel shows no rows and the log tells why.
    if (auto place = _ui->child<plat::Sprite>(POS_LIST)) {
        place->addChild(_list);
    } else {
        vk::utils::Logger::error(SOURCE, "uiReady :: no child >> %s", POS_LIST);
    }
    // A row carries nothing but its rank. The renderer looks up the texts, cost and rewards by
    // that rank, and onRowTapped reads it back from the tapped item.
    json rows = json::array();
    for (const int rank : RANKS) {
        rows.push_back({{"rank", rank}});
    }
    _list->setDataProvider(std::move(rows));
}

void ArenaChallenge::eventTriggered(plat::Event& e)
{
    PanelCore::eventTriggered(e);
    // The list exists from uiReady on; an event that comes earlier has no row to hit.
    if (!_list) {
        return;
    }
    const int row = tappedRow(e, *_list);
    // A negative index means that the event was no tap on a row.
    if (row >= 0) {
        onRowTapped(Json::intField(_list->itemAt(row), "rank"));
    }
}

// The checks run in a fixed order and the first that fails ends the tap, so the player gets one
// message at a time. Nothing in ArenaManager is changed until all have passed and startFight takes
// over. A missing character or a rank without a table row ends it silently.
void ArenaChallenge::onRowTapped(int rank)
{
    controller::GameManager* hub = controller::GameManager::i();
    controller::character::CharacterMain* main = hub ? hub->mainChar.get() : nullptr;
    const data::ArenaRankRow* row = data::ArenaData::get(rank);
    if (!main || !row) {
        return;
    }
    Popup& popup = Popup::getInstance();
    if (main->level() < MIN_LEVEL) {
        playSound(FORBID);
        popup.message(lang("arena8"));
        return;
    }
    // A bag filled exactly to its size counts as full: 30 items in 30 places are refused, 29 pass.
    // The callback given with the message opens the gear panel, where room can be made.
    if (static_cast<int>(main->inv().size()) >= main->inv_size()) {
        playSound(FORBID);
        popup.message(lang("q1"), owner().bind(std::function<void()>(
                                      [] { PanelManager::getInstance().showPanel("GearPanel"); })));
        return;
    }
    // Two kinds of shortage. With a cost of 20 and 5 left, a maximum of 15 could not cover the
    // fight even when full, so there is just a message; a maximum of 30 could, so restoreStamina
    // is called. A cost equal to the current stamina passes.
    if (row->stamina > main->cur_stamina()) {
        playSound(FORBID);
        if (row->stamina > main->max_stamina()) {
            popup.message(lang("q3"));
        } else {
            hub->restoreStamina();
        }
        return;
    }
    playSound(SELECT);
    startFight(rank);
}

// A friend fight needs an opponent chosen first, so it goes to the friend list without loading the
// ally. A league fight loads the ally, if there is one, and then opens the preparation.
void ArenaChallenge::startFight(int rank)
{
    ArenaManager& arena = ArenaManager::getInstance();
    if (rank == data::ArenaData::RANK_FRIEND) {
        arena.setBattleRank(rank);
        PanelManager::getInstance().showPanel("FriendListPanel", MODE);
        return;
    }
    // The list stays up with input off while the ally loads: the village under it gets no input
    // back, so no story quest or new day can start in between.
    disableInput();
    // Set before the preparation opens, because that panel reads battleRank in its uiReady to
    // decide which opponent to draw.
    arena.setBattleRank(rank);
    controller::GameManager* hub = controller::GameManager::i();
    const int helper = hub && hub->mainChar ? hub->mainChar->helper() : 0;
    // With no ally there is no reply to wait for, so the preparation opens at once.
    if (helper == 0) {
        openPreparation();
        return;
    }
    controller::NetManager::getInstance().getCharacter(
        helper, owner().bind(std::function<void(const json&)>([this](const json& reply) {
            const json& record = Json::field(reply, "character");
            if (!record.is_object()) {
                vk::utils::Logger::error(SOURCE, "startFight :: the ally could not be fetched >> %s", reply);
                // Input was switched off above and no other screen follows on this path, so it
                // must come back on here or the list would stay dead. The preparation is not
                // opened.
                enableInput();
                Popup::getInstance().message(lang(NO_ALLY));
                return;
            }
            // Stored before the next panel opens, so the record is in place by the time that panel
            // runs.
            ArenaManager::getInstance()._helper = record;
            openPreparation();
        })));
}

void ArenaChallenge::openPreparation()
{
    PanelManager::getInstance().showPanel("ArenaPreparation", MODE);
}

void ArenaChallenge::buttonHandler(plat::Event& e)
{
    const std::string button = pressed(e);
    if (button == BTN_CLOSE) {
        playSound(SELECT);
        closePanel();
        return;
    }
    // navigate tells whether the name was one of the tabs it handles; any other name, an empty one
    // included, passes without a sound.
    if (ArenaTabRow::navigate(button, VIEW_NAME)) {
        playSound(SELECT);
    }
}

} // namespace vk::mobile::view
