// The profile viewer: a pager of the five equipment sets of one character.
#include "mobile/view/ProfilePanel.h"

#include "controller/GameManager.h"
#include "controller/LanguageManager.h"
#include "controller/PanelManager.h"
#include "controller/TutorialManager.h"
#include "controller/character/CharacterMain.h"
#include "controller/character/Player.h"
#include "mobile/elements/ProfileRenderer.h"
#include "mobile/utils/AssetManifest.h"
#include "mobile/utils/TweenBite.h"
#include "mobile/utils/UIConverter.h"
#include "mobile/utils/UICreator.h"
#include "platform/display/Button.h"
#include "platform/display/TextField.h"
#include "platform/io/Json.h"
#include "platform/ui/List.h"

#include <nlohmann/json.hpp>

namespace vk::mobile::view {

using controller::PanelManager;
using controller::TutorialManager;
using controller::character::Player;
using nlohmann::json;

namespace {

constexpr const char* TITLE = "title";
constexpr const char* TITLE_KEY = "profile1";
constexpr const char* POS_SCROLL = "posScroll";
constexpr const char* BTN_CLOSE = "btnClose";
constexpr const char* BTN_SKILL = "btnSkill";

// The openers' tabs that the Close goes back to.
constexpr const char* TAB_LEADERBOARD = "LeaderboardPanel";
constexpr const char* TAB_RECRUIT = "FriendRecruit";
constexpr const char* TAB_ARENA = "ArenaChallenge";
constexpr const char* TAB_HUB = "FriendHub";
// These two are panels to open, not tabs to compare with. The friend list is opened with a tab
// name beside it.
constexpr const char* FRIEND_LIST = "FriendListPanel";
constexpr const char* ARENA_PREPARATION = "ArenaPreparation";

// While the tutorial is at STEP_2, the skill button works only at the first of these values, and
// pressing it moves the step data to the second.
constexpr auto SKILL_LESSON = controller::TutorialSubStep(2.3);
constexpr auto SKILL_PAGE_OPENED = controller::TutorialSubStep(2.4);

// The asset id of an "id-u" key: the part before the first "-".
std::string assetIdOf(const json& key)
{
    // A key without "-" is kept whole, because find() then gives npos and substr() takes
    // everything. "1310013-7" becomes "1310013".
    const std::string text = plat::Json::toText(key);
    return text.substr(0, text.find('-'));
}

// Null before there is a hub or a signed-in character. The hub keeps ownership, so the pointer is
// for use at once and not for storing.
controller::character::CharacterMain* mainCharacter()
{
    controller::GameManager* hub = controller::GameManager::i();
    return hub ? hub->mainChar.get() : nullptr;
}

} // namespace

const utils::AssetManifest& ProfilePanel::assets()
{
    static const utils::AssetManifest list = [] {
        utils::AssetManifest made{.owner = VIEW_NAME, .langKeys = {TITLE_KEY}};
        utils::AssetManifest::Symbol symbol{VIEW_NAME,
                                            {TITLE, POS_SCROLL, ARROW_LEFT, ARROW_RIGHT, BTN_CLOSE}};
        // The tab bar's names are taken from the base class, so the manifest follows whatever
        // buttons it lists.
        for (const std::string& button : pageButtons()) {
            symbol.children.push_back(button);
        }
        made.symbols.push_back(std::move(symbol));
        // The pages' own needs are merged in here, so loading this one manifest covers the panel
        // and its renderer together.
        const utils::AssetManifest& page = elements::ProfileRenderer::assets();
        made.symbols.insert(made.symbols.end(), page.symbols.begin(), page.symbols.end());
        made.langKeys.insert(made.langKeys.end(), page.langKeys.begin(), page.langKeys.end());
        return made;
    }();
    return list;
}

json ProfilePanel::pageRows(Player& character)
{
    json rows = json::array();
    for (const json& set : character.equipSets()) {
        json guardians = json::array();
        // The array test comes first because indexing a const object with a missing key is
        // undefined in this JSON library. Anything but an array gives an empty guardian list.
        for (const json& key :
             plat::Json::field(set, "guardian").is_array() ? set["guardian"] : json::array()) {
            guardians.push_back(assetIdOf(key));
        }
        const json& skills = plat::Json::field(set, "skill");
        // A row has all five keys even when the set lacks some, so the lists can be read from it
        // as arrays without a test.
        rows.push_back({{"weapon", assetIdOf(plat::Json::field(set, "weapon"))},
                        {"clothing", assetIdOf(plat::Json::field(set, "clothing"))},
                        {"head", assetIdOf(plat::Json::field(set, "head"))},
                        {"skill", skills.is_array() ? skills : json::array()},
                        {"guardian", std::move(guardians)}});
    }
    return rows;
}

ProfilePanel::ProfilePanel() : PanelCore(VIEW_NAME, VIEW_NAME) {}

ProfilePanel::~ProfilePanel() = default;

// Asked afresh from the panel manager on each call, never cached here, so the panel does not hold
// on to a character that has been let go.
Player* ProfilePanel::viewed() const
{
    return PanelManager::getInstance().profileCharacter();
}

bool ProfilePanel::viewsMain() const
{
    // Ids are compared and not pointers, because the own character may be shown through a
    // separately fetched copy.
    const Player* shown = viewed();
    const controller::character::CharacterMain* main = mainCharacter();
    return shown && main && shown->id() == main->id();
}

void ProfilePanel::uiReady()
{
    PanelCore::uiReady();
    Player* character = viewed();
    // Must be read before the list exists: pages dress the character in their own set when drawn,
    // after which the current set would no longer be the one worn on opening.
    _defaultPage = _page = character ? character->curEquipSet() : 0;
    setupNavigation();
    if (auto title = _ui->child<plat::TextField>(TITLE)) {
        title->setText(controller::LanguageManager::getInstance().get(TITLE_KEY));
    }
    _arrowLeft = _ui->child(ARROW_LEFT);
    _arrowRight = _ui->child(ARROW_RIGHT);

    _list = utils::UICreator::createList(LIST, LIST_WIDTH, LIST_HEIGHT, "horizontal");
    // Known sizes: no measuring row, which would dress the character in the first set.
    _list->setItemSize(elements::ProfileRenderer::WIDTH, elements::ProfileRenderer::HEIGHT);
    _list->setSnapToPages(true);
    _list->setScrollBarMode(plat::ui::Scroller::ScrollBarMode::Hidden);
    // Pages ask for the character through this getter. Once the set is settled they get null, so a
    // late redraw cannot dress the character again and undo the choice.
    _list->setItemRendererFactory([this] {
        return std::make_shared<elements::ProfileRenderer>(
            [this]() -> Player* { return _settled ? nullptr : viewed(); });
    });
    if (auto place = _ui->child<plat::Sprite>(POS_SCROLL)) {
        place->addChild(_list);
    }
    _list->setDataProvider(character ? pageRows(*character) : json::array());
    // Done before the scroll listener is added, so the jump to the opening page is not handled as
    // a swipe. The arrows are therefore set by hand below.
    _list->scrollToPage(_defaultPage);
    guardScrolling(*_list);
    _list->addEventListener(plat::ui::Scroller::SCROLL, [this](plat::Event&) { onScrolled(); });
    updateArrows();
    enableInput();
}

void ProfilePanel::onScrolled()
{
    const int page = _list->selectedPage();
    // A page index outside the sets is ignored, so _page keeps the last valid page and can be
    // passed to useEquipSet() later.
    if (page >= 0 && page < Player::EQUIP_SET_COUNT) {
        _page = page;
    }
    updateArrows();
}

void ProfilePanel::updateArrows()
{
    // With five sets, page 0 hides the left arrow and page 4 the right one; between them both show
    // and blink.
    const int page = _list ? _list->selectedPage() : _page;
    for (const auto& [arrow, hidden] :
         {std::pair{_arrowLeft, page <= 0}, std::pair{_arrowRight, page >= Player::EQUIP_SET_COUNT - 1}}) {
        if (!arrow) {
            continue;
        }
        arrow->setVisible(!hidden);
        if (!hidden) {
            utils::TweenBite::blink(arrow);
        }
    }
}

void ProfilePanel::buttonHandler(plat::Event& e)
{
    const std::string button = pressed(e);
    TutorialManager& tutorial = TutorialManager::getInstance();
    // In this tutorial step every button but the skill one is refused, the Close included. The
    // allowed press leaves without settleSet(), so putting the set back falls to close() or
    // dispose().
    if (tutorial.getStep() == std::optional<std::string>(TutorialManager::STEP_2)) {
        if (button == BTN_SKILL && tutorial.stepData() == SKILL_LESSON) {
            tutorial.setStepData(SKILL_PAGE_OPENED);
            navigateTo(button);
        } else {
            playSound(FORBID);
        }
        return;
    }
    // A target that is not a Button gives null here and is treated as enabled.
    const auto* target = dynamic_cast<const plat::Button*>(e.target());
    if (target && !target->enabled()) {
        playSound(FORBID);
        return;
    }
    playSound(SELECT);
    // Settling comes before leaving, while the character is still at hand: the Close may release
    // it. It also marks the set as settled, so the later close() does not undo a saved choice.
    settleSet();
    if (button == BTN_CLOSE) {
        onCloseTriggered();
    } else {
        navigateTo(button);
    }
}

void ProfilePanel::settleSet()
{
    if (_settled) {
        return;
    }
    // Raised before any set is changed, so pages drawn because of the change already get no
    // character.
    _settled = true;
    Player* character = viewed();
    if (!character) {
        return;
    }
    controller::character::CharacterMain* main = mainCharacter();
    // viewsMain() is true only when the signed-in character exists, so main needs no test of its
    // own inside.
    if (viewsMain()) {
        // The own character's choice is the signed-in one's, also when a fetched copy of it is shown.
        if (_page != _defaultPage) {
            // Opened on page 1 and left on page 3, set 3 is worn and saved. Left on page 1, set 1
            // is put back unsaved, since looking at the other pages may have changed the clothes.
            main->useEquipSet(_page, true);
        } else {
            main->useEquipSet(_defaultPage, false);
        }
        if (character != main) {
            // A fetched copy goes back to the opening set even when another was chosen; the choice
            // belongs to the signed-in object.
            character->useEquipSet(_defaultPage, false);
        }
        return;
    }
    character->useEquipSet(_defaultPage, false);
}

void ProfilePanel::settleSetWithoutSaving()
{
    // Shares its flag with settleSet(), so after a normal Close this does nothing. That makes it
    // harmless to call from both close() and dispose().
    if (_settled) {
        return;
    }
    _settled = true;
    if (Player* character = viewed()) {
        character->useEquipSet(_defaultPage, false);
    }
}

void ProfilePanel::onCloseTriggered()
{
    PanelManager& panels = PanelManager::getInstance();
    const std::string tab = panels.curTab().value_or("");
    // Tested before viewsMain(), so the own profile opened from the leaderboard also returns there
    // instead of just closing.
    if (tab == TAB_LEADERBOARD) {
        releaseViewed();
        panels.showPanel(TAB_LEADERBOARD);
        return;
    }
    // Asked before releaseViewed() lets go of the character it compares.
    if (viewsMain()) {
        closePanel();
        return;
    }
    releaseViewed();
    if (tab == TAB_RECRUIT) {
        panels.showPanel(FRIEND_LIST, TAB_RECRUIT);
    } else if (tab == TAB_ARENA) {
        panels.showPanel(ARENA_PREPARATION);
    } else {
        // The fallback for another player's profile, which also covers having no current tab at
        // all.
        panels.showPanel(FRIEND_LIST, TAB_HUB);
    }
}

void ProfilePanel::releaseViewed()
{
    PanelManager::getInstance().setProfileCharacter(nullptr);
}

void ProfilePanel::close()
{
    // Only a panel that was built has dressed the character in its pages.
    if (_list) {
        settleSetWithoutSaving();
    }
    PanelCore::close();
}

void ProfilePanel::dispose()
{
    // _list doubles as the sign that the panel was built, so it is tested and the set put back
    // before it is reset.
    if (_list) {
        settleSetWithoutSaving();
    }
    _list.reset();
    _arrowLeft.reset();
    _arrowRight.reset();
    PanelCore::dispose();
}

} // namespace vk::mobile::view
