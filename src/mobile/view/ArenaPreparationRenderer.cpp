// A page of the arena preparation's set pager.
#include "mobile/view/ArenaPreparationRenderer.h"

#include "controller/ArenaManager.h"
#include "controller/LanguageManager.h"
#include "controller/character/Player.h"
#include "mobile/elements/ArenaIcons.h"
#include "mobile/elements/AssetIcon.h"
#include "mobile/utils/AssetManifest.h"
#include "mobile/utils/UIConverter.h"
#include "mobile/utils/UICreator.h"
#include "platform/display/Button.h"
#include "platform/display/TextField.h"
#include "platform/io/Json.h"

#include <nlohmann/json.hpp>

namespace vk::mobile::view {

using elements::ArenaIcons;
using nlohmann::json;

namespace {

// A page is drawn by putting the equipment set with the page's own index on the character and then
// reading everything back from that character. The first commitData starts building the layout;
// when it is ready, layoutReady sets the fixed texts once and calls draw, and later commits draw
// again into the same layout. The character comes from _worn and is not changed back afterwards,
// so it keeps the set of whichever page was drawn last.
constexpr const char* LBL_NAME = "lblName";
constexpr const char* RATING = "rating1";
constexpr const char* LBL_LEVEL = "lblLevel";
constexpr const char* LBL_LEVEL_HELPER = "lblLevelHelper";
constexpr const char* POS_HEAD = "posHead";
constexpr const char* POS_GROUP = "posGroup1";
constexpr const char* POS_SKILL = "posSkill";
constexpr const char* POS_GUARDIAN = "posGuardian";
constexpr const char* POS_HELPER = "posHead2";
constexpr const char* POS_GEAR = "posAttribute1";

} // namespace

const utils::AssetManifest& ArenaPreparationRenderer::assets()
{
    static const utils::AssetManifest list{
        .owner = "ArenaPreparationRenderer",
        .symbols = {{LAYOUT,
                     {LBL_NAME, RATING, LBL_LEVEL, LBL_LEVEL_HELPER, POS_HEAD, POS_GROUP, POS_SKILL,
                      POS_GUARDIAN, POS_HELPER, POS_GEAR, BTN_EDIT, "hp", "cp", "power", "agility", "titleHP",
                      "titleCP", "titlePower", "titleAgility"}}},
        .langKeys = {"btn13"}};
    return list;
}

ArenaPreparationRenderer::ArenaPreparationRenderer(std::function<controller::character::Player*()> worn)
    : _worn(std::move(worn))
{
}

ArenaPreparationRenderer::~ArenaPreparationRenderer() = default;

// A commit that arrives while the layout is still being built does nothing: layoutReady ends in
// draw, which reads the index that is current by then.
void ArenaPreparationRenderer::commitData()
{
    if (!_ui) {
        // The callback is bound to _owner, which dispose resets before it lets go of _ui.
        _ui = std::make_shared<utils::UIConverter>(
            LAYOUT, _owner.bind(std::function<void()>([this] { layoutReady(); })));
        addChild(_ui);
        return;
    }
    if (_ui->isReady()) {
        draw();
    }
}

void ArenaPreparationRenderer::layoutReady()
{
    // The level is handed to the head icon in draw, so the layout's separate level fields are
    // hidden.
    for (const char* hidden : {LBL_LEVEL, LBL_LEVEL_HELPER}) {
        if (auto field = _ui->child(hidden)) {
            field->setVisible(false);
        }
    }
    // draw can return before it fills these two, so the text that came with the layout is cleared
    // here.
    for (const char* emptied : {LBL_NAME, RATING}) {
        if (auto field = _ui->child<plat::TextField>(emptied)) {
            field->setText("");
            field->setTouchable(false);
        }
    }
    for (const auto& [field, label] :
         {std::pair{"titleHP", "HP"}, std::pair{"titleCP", "CP"}, std::pair{"titlePower", "Power"},
          std::pair{"titleAgility", "Agility"}}) {
        if (auto shown = _ui->child<plat::TextField>(field)) {
            shown->setText(label);
            shown->setTouchable(false);
        }
    }
    if (auto edit = _ui->child<plat::Button>(BTN_EDIT)) {
        edit->setText(vk::controller::lang("btn13"));
    }
    draw();
}

void ArenaPreparationRenderer::draw()
{
    controller::character::Player* character = _worn ? _worn() : nullptr;
    // With five sets, indices 0 to 4 are drawn; -1 or 5 leaves the page as it was.
    if (!character || index() < 0 || index() >= controller::character::Player::EQUIP_SET_COUNT) {
        return;
    }
    // This has to come before all the reading below: the stats, skills, guardians and gear shown
    // are those of the set worn at that moment.
    character->useEquipSet(index(), false);

    if (auto head = _ui->child<plat::Sprite>(POS_HEAD)) {
        ArenaIcons::lineUp(
            *head, {ArenaIcons::headIcon(character->head(), character->level(), ArenaIcons::LEVEL_GREEN)}, 0);
    }
    if (auto name = _ui->child<plat::TextField>(LBL_NAME)) {
        name->setText(character->name());
    }
    if (auto rating = _ui->child<plat::TextField>(RATING)) {
        rating->setText(std::to_string(character->badge()));
    }
    if (auto group = _ui->child<plat::Sprite>(POS_GROUP)) {
        // draw runs repeatedly on one layout, so the old medal is removed first or medals would
        // pile up. When leagueIcon gives nothing, the place stays empty.
        group->removeChildren(0, -1, true);
        if (auto medal = ArenaIcons::leagueIcon(character->arenaLeague())) {
            group->addChild(medal);
        }
    }
    utils::UICreator::updateGenericFields(*_ui, character);

    if (auto skills = _ui->child<plat::Sprite>(POS_SKILL)) {
        std::vector<std::shared_ptr<plat::DisplayObject>> icons;
        for (const int skill : character->skill()) {
            // Empty skill slots are left out and the icons close up: 12, 0, 7 gives two icons. The
            // guardians below are passed on entry by entry, with none skipped.
            if (skill > 0) {
                icons.push_back(elements::AssetIcon::create(skill));
            }
        }
        // The placeholder is scaled instead of each icon, so the spacing inside it shrinks as
        // well: a gap of 10 shows as 6.
        skills->setScaleX(ROW_SCALE);
        skills->setScaleY(ROW_SCALE);
        ArenaIcons::lineUp(*skills, icons, ICON_GAP);
    }
    if (auto guardians = _ui->child<plat::Sprite>(POS_GUARDIAN)) {
        std::vector<std::shared_ptr<plat::DisplayObject>> icons;
        for (const json& guardian : character->guardian()) {
            icons.push_back(ArenaIcons::iconOf(guardian));
        }
        guardians->setScaleX(ROW_SCALE);
        guardians->setScaleY(ROW_SCALE);
        ArenaIcons::lineUp(*guardians, icons, ICON_GAP);
    }
    if (auto helper = _ui->child<plat::Sprite>(POS_HELPER)) {
        // The ally comes from ArenaManager and not from the worn set, so it is the same on every
        // page. Anything but an object shows the empty slot.
        const json& ally = controller::ArenaManager::getInstance()._helper;
        std::shared_ptr<plat::DisplayObject> icon =
            ally.is_object()
                ? ArenaIcons::headIcon(plat::Json::field(ally, "head"), plat::Json::intField(ally, "level"),
                                       ArenaIcons::LEVEL_GREEN)
                : ArenaIcons::iconOf(ArenaIcons::EMPTY_SLOT);
        ArenaIcons::lineUp(*helper, {icon}, 0);
    }
    if (auto gear = _ui->child<plat::Sprite>(POS_GEAR)) {
        ArenaIcons::lineUpInCells(*gear, ArenaIcons::gearIcons(*character), GEAR_GAP,
                                  ArenaIcons::LEAGUE_SCALE);
    }
}

void ArenaPreparationRenderer::dispose()
{
    // Reset first, so that a layout finishing late does not call back into a page being taken
    // down.
    _owner.reset();
    plat::ui::ListItemRenderer::dispose();
    _ui.reset();
}

} // namespace vk::mobile::view
