// The guardian page: its rows and cells, and the guardian profile popup that the guardian screen
// and the reward previews share.
#include "mobile/view/GuardianProfile.h"

#include "controller/EventManager.h"
#include "controller/GameManager.h"
#include "controller/LanguageManager.h"
#include "controller/character/CharacterMain.h"
#include "controller/character/Guardian.h"
#include "controller/character/RecordReader.h"
#include "data/AssetData.h"
#include "data/Formula.h"
#include "mobile/elements/ActionBase.h"
#include "mobile/elements/AssetIcon.h"
#include "mobile/elements/GuardianAction.h"
#include "mobile/elements/IconFactory.h"
#include "mobile/elements/IconRenderer.h"
#include "mobile/utils/CommonAssets.h"
#include "mobile/utils/TweenBite.h"
#include "mobile/utils/UIConverter.h"
#include "mobile/utils/UICreator.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"
#include "platform/io/Json.h"

#include <algorithm>
#include <array>

namespace vk::mobile::view {

using data::AssetData;
using nlohmann::json;
using plat::Json;
using utils::AssetManifest;
using utils::UICreator;

namespace {

constexpr const char* TITLE_KEY = "gp10";
constexpr const char* TOP_RANK = "gp5";
constexpr const char* MAX_LEVEL = "gp8";
constexpr const char* XP_TO_NEXT = "gp9";
constexpr const char* LEVEL_PREFIX = "Lv.";
constexpr const char* NUMBER_PREFIX = "No.";
constexpr const char* STAR = "star";
// The popup has three skill captions, "tfSkill1" to "tfSkill3"; updateDetail shows no skill past
// the third.
constexpr int SKILL_FIELDS = 3;
// Added to a skill's id to find the record of its next rank: for skill 20001, skillCaption looks
// up 30001.
constexpr int NEXT_RANK = 10000;
// A skill of this rank is captioned as top rank even when a record exists at its id plus
// NEXT_RANK.
constexpr int TOP_SKILL_RANK = 9;

// Pairs of a label field and its language key. Both assets() and createDetail walk this table, so
// a pair added here is declared in the manifest and also written on the layout.
constexpr std::array<std::pair<const char*, const char*>, 9> LABELS{{{"title", "btn12"},
                                                                     {"titleHP", "profile3"},
                                                                     {"titleCP", "profile4"},
                                                                     {"titlePower", "profile6"},
                                                                     {"titleAgility", "profile7"},
                                                                     {"titleArmor", "profile8"},
                                                                     {"title1", "btn42"},
                                                                     {"title2", "profile9"},
                                                                     {"title3", "btn12"}}};
// The part of the popup's children that is spelled out; assets() appends the stat, skill and label
// fields to it. "hp" stands here, so STATS leaves it out.
constexpr std::array<const char*, 13> CHILDREN{"posChar", "posIcon",  "posStar", "posAttribute", "posSkill",
                                               "level",   "maxlevel", "xp",      "gnumber",      "gname",
                                               "desc",    "hp",       "btnClose"};
constexpr std::array<const char*, 4> STATS{"cp", "power", "agility", "armor"};

controller::GameManager* hub()
{
    return controller::GameManager::i();
}

// Null while there is no game manager or no character yet, so callers have to test the result.
controller::character::CharacterMain* mainChar()
{
    controller::GameManager* game = hub();
    return game ? game->mainChar.get() : nullptr;
}

// Each lookup is also noted with the manifest, which is why the texts of this page go through here
// and not straight to the language manager.
std::string lang(const std::string& key)
{
    AssetManifest::note(AssetManifest::Kind::LangKey, key);
    return controller::LanguageManager::getInstance().get(key);
}

std::string lang(const std::string& key, const std::string& arg)
{
    AssetManifest::note(AssetManifest::Kind::LangKey, key);
    return controller::LanguageManager::getInstance().get(key, arg);
}

// The placeholder emptied (children freed), or null when the layout lacks it.
std::shared_ptr<plat::Sprite> emptied(utils::UIConverter& ui, const std::string& name)
{
    std::shared_ptr<plat::Sprite> place = ui.child<plat::Sprite>(name);
    if (place) {
        // The popup layout is refilled for one guardian after another; without this, the stars and
        // icons of the last one would stay under the new ones.
        place->removeChildren(0, -1, true);
    }
    return place;
}

// Decided by the id's asset type alone, so it holds for bag entries and for plain guardian records
// alike.
bool isGuardian(const json& entry)
{
    return AssetData::typeOf(Json::intField(entry, "id")) == AssetData::GUARDIAN_ID;
}

} // namespace

// The list is put together on the first call and then kept, so the returned reference stays valid
// for the whole run.
const AssetManifest& GuardianProfile::assets()
{
    static const AssetManifest list = [] {
        AssetManifest made{
            .owner = VIEW_NAME,
            .symbols = {layoutSymbol(), {DETAIL_POPUP, {CHILDREN.begin(), CHILDREN.end()}}},
            .textures = {STAR, PanelCore::BACKGROUND},
            .sounds = {SELECT, FORBID},
            .langKeys = {TITLE_KEY, TOP_RANK, MAX_LEVEL, XP_TO_NEXT},
        };
        // Index 1 is the popup, the second entry of symbols above; if that order changes, the
        // fields below land on the wrong symbol.
        AssetManifest::Symbol& detail = made.symbols[1];
        for (const char* stat : STATS) {
            detail.children.emplace_back(stat);
        }
        for (int i = 1; i <= SKILL_FIELDS; ++i) {
            detail.children.push_back("tfSkill" + std::to_string(i));
        }
        for (const auto& [field, key] : LABELS) {
            detail.children.emplace_back(field);
            made.langKeys.emplace_back(key);
        }
        return made;
    }();
    return list;
}

// The rows are gathered before the page is shown, because the base's uiReady copies them into the
// grid. A virtual call in a constructor reaches this class's own setupData, not that of a class
// derived from it.
GuardianProfile::GuardianProfile() : InventoryPanel(VIEW_NAME)
{
    setupData();
}

GuardianProfile::~GuardianProfile() = default;

// Turns the bag into rows, guardians with sort 0 and the rest with sort 1. An entry whose asset
// record is missing still gets a row, with type and level 0. Without a character or a bag array
// the page gets an empty set of rows. The base calls this again after a slot purchase.
void GuardianProfile::setupData()
{
    std::vector<InventoryRow> rows;
    const controller::GameManager* game = hub();
    const controller::character::CharacterMain* main = mainChar();
    if (game && main && main->inv().is_array()) {
        for (const json& entry : main->inv()) {
            const int id = Json::intField(entry, "id");
            const json* record = game->getAssetData(id);
            rows.push_back(InventoryRow{entry, id, isGuardian(entry) ? 0 : 1,
                                        record ? Json::intField(*record, "type") : 0,
                                        record ? Json::intField(*record, "level") : 0});
        }
    }
    // Guardians come first, then lower ids: guardians 900 and 700 and an item 50 end up as 700,
    // 900, 50. The stable sort keeps entries with the same id in bag order, so they don't change
    // places from one rebuild to the next.
    std::stable_sort(rows.begin(), rows.end(), [](const InventoryRow& a, const InventoryRow& b) {
        return a.sort != b.sort ? a.sort < b.sort : a.id < b.id;
    });
    setData(std::move(rows));
}

// The title goes in first because the base ends by dispatching UI_READY, and listeners should find
// the page complete.
void GuardianProfile::uiReady()
{
    setTitle(TITLE_KEY);
    InventoryPanel::uiReady();
}

// Called by the base's cell renderers on refresh. Guardians and the add-slot take touches; empty
// slots and other items do not, and other items are disabled as well.
void GuardianProfile::customizeIcon(elements::IconRenderer& cell)
{
    const json& entry = cell.dataSource();
    if (isGuardian(entry)) {
        cell.setText(LEVEL_PREFIX + std::to_string(Json::intField(entry, "level")));
        cell.setEnable(true);
        // The add-slot and the empty slot both carry a null entry; the cell id tells them apart,
        // so this test must come before the general null test.
        cell.setTouchable(true);
    } else if (entry.is_null() && cell.id() == AssetData::ICON_ADD) {
        cell.setEnable(true);
        cell.setTouchable(true);
    } else if (entry.is_null()) {
        cell.setTouchable(false);
    } else {
        cell.setTouchable(false);
        cell.setEnable(false);
    }
}

// The base runs first and deals with the add-slot. While the popup is up, the event goes to the
// asset tooltip and stops there, so that a touch can't open another guardian from the grid behind
// it.
void GuardianProfile::eventTriggered(plat::Event& e)
{
    InventoryPanel::eventTriggered(e);
    if (popupOpen()) {
        controller::EventManager::getInstance().assetTooltip(e, _popupLayer.get());
        return;
    }
    const InventoryRow* cell = tappedCell(e);
    if (cell && isGuardian(cell->src)) {
        playSound(SELECT);
        showProfile(cell->src);
    }
}

// Opens the popup for one guardian. The layout is built on the first call and reused afterwards,
// so later calls have it ready at once unless it is still being built.
void GuardianProfile::showProfile(const json& guardian)
{
    // Kept as a copy: the argument points into the base's _cells, which a refresh replaces, while
    // fillProfile may run later.
    _shown = guardian;
    // The mask goes up before the layout is ready. It makes popupOpen true right away, and it is
    // what fillProfile looks for to know that the popup is still wanted.
    UICreator::addBackgroundMask(*_popupLayer);
    if (!_detail) {
        _detail = createDetail(owner().bind(std::function<void()>([this] { fillProfile(); })));
        return;
    }
    // When the layout is still being built, nothing is done here: the pending completion calls
    // fillProfile, which reads the newest _shown.
    if (_detail->isReady()) {
        fillProfile();
    }
}

void GuardianProfile::fillProfile()
{
    // An empty popup layer means that the player closed the popup while the layout was being
    // built; filling it now would bring it back without its mask.
    if (closing() || !_detail || _popupLayer->numChildren() == 0) {
        return;
    }
    // Added anew each time, since clearPopupLayer takes the layout off the layer without disposing
    // of it.
    _popupLayer->addChild(_detail);
    updateDetail(_shown, *_detail);
}

std::shared_ptr<utils::UIConverter> GuardianProfile::createDetail(std::function<void()> onReady)
{
    // The completion comes a frame after the build: by then the holder knows the layout.
    auto holder = std::make_shared<std::weak_ptr<utils::UIConverter>>();
    // The callback reaches the layout through a weak pointer. A strong one would have the layout
    // own itself through its own callback, and it would never be freed.
    auto layout = std::make_shared<utils::UIConverter>(DETAIL_POPUP, [holder, onReady = std::move(onReady)] {
        // The caller must hold on to the returned pointer: if it is dropped before completion, the
        // lock fails and onReady does not run.
        const std::shared_ptr<utils::UIConverter> built = holder->lock();
        if (!built) {
            return;
        }
        UICreator::addBackground(*built, PanelCore::BACKGROUND);
        for (const auto& [field, key] : LABELS) {
            built->setChildText(field, lang(key));
        }
        if (onReady) {
            onReady();
        }
    });
    *holder = layout;
    return layout;
}

// A level is shown only when the skill has a record, a next rank exists and the rank is below the
// top. A rank 3 skill 20003 reads "Lv.3" if 30003 exists, and gets the top rank text if it does
// not. An id without a record also gets the top rank text.
std::string GuardianProfile::skillCaption(int skillId)
{
    const controller::GameManager* game = hub();
    const json* record = game ? game->getAssetData(skillId) : nullptr;
    const json* next = game ? game->getAssetData(skillId + NEXT_RANK) : nullptr;
    const int rank = record ? Json::intField(*record, "rank") : 0;
    if (!record || !next || rank == TOP_SKILL_RANK) {
        return lang(TOP_RANK);
    }
    return LEVEL_PREFIX + std::to_string(rank);
}

// Works on a layout that may already show another guardian, so placeholders are emptied and texts
// set anew. A placeholder that the layout lacks is skipped.
void GuardianProfile::updateDetail(const json& guardian, utils::UIConverter& layout)
{
    const controller::GameManager* game = hub();
    const int id = Json::intField(guardian, "id");
    const json* record = game ? game->getAssetData(id) : nullptr;
    std::shared_ptr<controller::character::Guardian> unit =
        record ? controller::character::Guardian::create(id, guardian) : nullptr;
    // Leaves before anything on the layout is touched.
    if (!record || !unit) {
        vk::utils::Logger::error("GuardianProfile", "updateDetail :: no such guardian >> %s",
                                 guardian.dump());
        return;
    }
    // Runs first, so the texts set below win wherever both write the same field.
    UICreator::updateGenericFields(layout, unit.get());

    if (auto place = emptied(layout, "posChar")) {
        auto still = std::make_shared<elements::GuardianAction>(elements::ActionBase::STATIC_BONE,
                                                                Json::textField(*record, "swf"));
        still->setTouchable(false);
        place->addChild(still);
        // The fade is on the placeholder, not on the picture, so each refill has to start it from
        // 0 again.
        place->setAlpha(0);
        utils::TweenBite::toAlpha(place, 1, PICTURE_FADE_SECONDS);
    }
    if (auto place = emptied(layout, "posIcon")) {
        std::shared_ptr<elements::AssetIcon> icon = elements::AssetIcon::create(id);
        icon->setTouchable(false);
        place->addChild(icon);
    }
    if (auto place = emptied(layout, "posStar")) {
        AssetManifest::note(AssetManifest::Kind::Texture, STAR);
        // Running left edge of the next star: stars 28 wide with a gap of 5 stand at 0, 33 and 66.
        // A rarity of 0 draws none.
        double x = 0;
        for (int i = 0; i < Json::intField(*record, "rarity"); ++i) {
            std::shared_ptr<plat::DisplayObject> star =
                utils::CommonAssets::imageOr(STAR, 28, 28, AssetData::GOLD_COLOR);
            star->setX(x);
            star->setTouchable(false);
            place->addChild(star);
            x += star->width() + STAR_GAP;
        }
    }
    if (auto place = emptied(layout, "posAttribute")) {
        double x = 0;
        for (int attribute : unit->attribute()) {
            auto icon = elements::IconFactory::createAttributeIcon(attribute, ATTRIBUTE_SCALE);
            icon->setX(x);
            place->addChild(icon);
            x += icon->width() + ATTRIBUTE_GAP;
        }
    }

    const int level = unit->level();
    // A "u" marks an owned guardian. In a plain record "xp" is the base value that the formula
    // below takes, not earned progress, so progress counts as 0 there.
    const bool owned = guardian.contains("u");
    const int xp = owned ? Json::intField(guardian, "xp") : 0;
    // What the formula gives for the next level, less what is already earned: 500 against 380
    // leaves 120. With 520 earned the result is -20, which the text below shows as 0.
    const int toNext = data::Formula::guardianXp(Json::numberField(*record, "xp"), level + 1) - xp;
    layout.setChildText("level", LEVEL_PREFIX + std::to_string(level));
    layout.setChildText("maxlevel", lang(MAX_LEVEL, std::to_string(Json::intField(*record, "levelmax"))));
    layout.setChildText("xp", lang(XP_TO_NEXT, std::to_string(std::max(toNext, 0))));
    layout.setChildText("gnumber", NUMBER_PREFIX + std::to_string(Json::intField(*record, "sequence")));
    layout.setChildText("gname", unit->name());
    layout.setChildText("desc",
                        controller::character::RecordReader::textOf(Json::field(*record, "description")));
    if (auto desc = layout.child<plat::TextField>("desc")) {
        desc->setVAlign(plat::VAlign::Top);
    }

    const std::shared_ptr<plat::Sprite> skillPlace = emptied(layout, "posSkill");
    const std::vector<int> skills = unit->skill();
    double y = 0;
    for (int i = 0; i < SKILL_FIELDS; ++i) {
        const std::string field = "tfSkill" + std::to_string(i + 1);
        // Cleared before the size check, and the loop goes on instead of ending there, so a
        // guardian with one skill does not keep the second and third texts of the one shown
        // before.
        layout.setChildText(field, "");
        if (i >= static_cast<int>(skills.size())) {
            continue;
        }
        const json* skill = game->getAssetData(skills[static_cast<std::size_t>(i)]);
        // A skill without a record leaves its text empty but still gets an icon.
        if (skill) {
            layout.setChildText(
                field, controller::character::RecordReader::textOf(Json::field(*skill, "name")) + "\r" +
                           controller::character::RecordReader::textOf(Json::field(*skill, "description")));
        }
        if (skillPlace) {
            std::shared_ptr<elements::AssetIcon> icon =
                elements::AssetIcon::create(skills[static_cast<std::size_t>(i)]);
            icon->setText(skillCaption(skills[static_cast<std::size_t>(i)]));
            icon->setY(y);
            skillPlace->addChild(icon);
            // Icons stack by their own height: at 60 high they stand at 0, 73 and 146.
            y += icon->height() + SKILL_GAP;
        }
    }
}

// The panel owns the popup layout, which may be off the layer when the popup has been closed, so
// it is disposed of here and not left to the layer. With _detail reset, a late fillProfile returns
// at once.
void GuardianProfile::close()
{
    if (_detail) {
        _detail->removeFromParent();
        _detail->dispose();
        _detail.reset();
    }
    InventoryPanel::close();
}

void GuardianProfile::dispose()
{
    // Covers a panel disposed of without close(); after close() the pointer is already null, so
    // the layout is not disposed of twice.
    if (_detail) {
        _detail->dispose();
        _detail.reset();
    }
    InventoryPanel::dispose();
}

} // namespace vk::mobile::view
