// A page of the profile viewer: the character in one equipment set.
#include "mobile/elements/ProfileRenderer.h"

#include "controller/LanguageManager.h"
#include "controller/character/Player.h"
#include "mobile/elements/ActionBase.h"
#include "mobile/elements/AssetIcon.h"
#include "mobile/elements/CharacterAction.h"
#include "mobile/elements/IconFactory.h"
#include "mobile/utils/AssetManifest.h"
#include "mobile/utils/UIConverter.h"
#include "mobile/utils/UICreator.h"
#include "platform/display/TextField.h"
#include "platform/io/Json.h"

#include <nlohmann/json.hpp>

#include <array>
#include <string>
#include <utility>

namespace vk::mobile::elements {

using nlohmann::json;

namespace {

// Names of children in the layout. The manifest and draw both use them, so a rename has to match
// the layout symbol too.
constexpr const char* GEARSET = "gearset";
constexpr const char* CHARID = "charid";
constexpr const char* POS_CHAR = "posChar";
constexpr const char* POS_GEAR = "posGear";
constexpr const char* POS_SKILL = "posSkill";
constexpr const char* POS_GUARDIAN = "posGuardian";
constexpr const char* POS_ATTRIBUTE = "posAttribute";

// Each label field and the language key it shows.
constexpr std::array<std::pair<const char*, const char*>, 9> LABELS{{{"titleHP", "profile3"},
                                                                     {"titleCP", "profile4"},
                                                                     {"titleCritical", "profile5"},
                                                                     {"titlePower", "profile6"},
                                                                     {"titleAgility", "profile7"},
                                                                     {"titleArmor", "profile8"},
                                                                     {"title1", "btn42"},
                                                                     {"title2", "profile9"},
                                                                     {"title3", "btn12"}}};

// The generic fields the layout shows (UICreator::updateGenericFields fills them).
constexpr std::array<const char*, 8> GENERIC{"charname", "level",   "hp",       "cp",
                                             "power",    "agility", "critical", "armor"};

// Reads an id from the page's own row data, whose head, clothing and weapon fields dress the
// figure.
int idOf(const json& row, const char* field)
{
    return plat::Json::toInt(plat::Json::field(row, field));
}

// Puts the icons into a placeholder in a row, gap apart, after clearing it.
void lineUp(plat::Sprite& into, const std::vector<std::shared_ptr<plat::DisplayObject>>& icons, double gap)
{
    // Renderers are drawn again for other pages, so the old icons must go first or the new ones
    // would pile up on them.
    into.removeChildren(0, -1, true);
    double x = 0;
    for (const std::shared_ptr<plat::DisplayObject>& icon : icons) {
        icon->setX(x);
        into.addChild(icon);
        // Each step uses the icon's real width: icons 50 wide with a gap of 5 land at 0, 55 and
        // 110.
        x += icon->width() + gap;
    }
}

std::shared_ptr<plat::DisplayObject> iconOf(const json& record)
{
    std::shared_ptr<AssetIcon> icon = AssetIcon::create(plat::Json::intField(record, "id"));
    // The record is set on top of the id, so the icon works from the character's own copy of the
    // item and not just from the id.
    icon->setData(record);
    return icon;
}

} // namespace

const utils::AssetManifest& ProfileRenderer::assets()
{
    // Built once on the first call and returned by reference after that.
    static const utils::AssetManifest list = [] {
        utils::AssetManifest made{.owner = "ProfileRenderer"};
        utils::AssetManifest::Symbol symbol{
            LAYOUT, {GEARSET, CHARID, POS_CHAR, POS_GEAR, POS_SKILL, POS_GUARDIAN, POS_ATTRIBUTE}};
        for (const char* field : GENERIC) {
            symbol.children.emplace_back(field);
        }
        // Every label adds both a child and a language key, so a new entry in LABELS reaches the
        // manifest and setLabels without further changes.
        for (const auto& [field, key] : LABELS) {
            symbol.children.emplace_back(field);
            made.langKeys.emplace_back(key);
        }
        // The symbol is moved into the manifest, so its children must be complete by now.
        made.symbols.push_back(std::move(symbol));
        return made;
    }();
    return list;
}

// The player is asked for through a function on each draw and not stored, so the viewer can switch
// players, or have none, between two draws.
ProfileRenderer::ProfileRenderer(std::function<controller::character::Player*()> viewed)
    : _viewed(std::move(viewed))
{
    setName("ProfileRenderer");
}

ProfileRenderer::~ProfileRenderer() = default;

void ProfileRenderer::dispose()
{
    // With the pointer cleared, commitData would count the layout as not built and make a new one.
    _layout.reset();
    plat::ui::ListItemRenderer::dispose();
}

// Three cases: with no layout yet, one is started; while it is still being built nothing happens,
// because layoutReady will draw whatever data is current by then; once it is ready, the new data
// is drawn at once.
void ProfileRenderer::commitData()
{
    if (!_layout) {
        // One layout per renderer; its completion does the first drawing.
        _layout = std::make_shared<utils::UIConverter>(LAYOUT, [this] { layoutReady(); });
        addChild(_layout);
        return;
    }
    if (_layout->isReady()) {
        draw();
    }
}

// Labels are the same on every page, so they are set once here, while draw runs again for each
// change of data.
void ProfileRenderer::layoutReady()
{
    setLabels();
    draw();
}

void ProfileRenderer::setLabels()
{
    controller::LanguageManager& lang = controller::LanguageManager::getInstance();
    for (const auto& [field, key] : LABELS) {
        // A field the layout lacks, or one of another type, is skipped; draw treats its children
        // the same way.
        if (auto text = _layout->child<plat::TextField>(field)) {
            text->setText(lang.get(key));
            text->setTouchable(false);
        }
    }
}

void ProfileRenderer::draw()
{
    controller::character::Player* character = _viewed ? _viewed() : nullptr;
    // Without a player, a row index or data, draw leaves the layout as it stands; it does not
    // clear what an earlier page put there.
    if (!character || index() < 0 || data().is_null()) {
        return;
    }
    const int page = index();
    // Has to come before the character is read below, so that the fields and icons belong to this
    // page's set. draw does not switch back afterwards.
    character->useEquipSet(page, false);

    if (auto counter = _layout->child<plat::TextField>(GEARSET)) {
        // Pages count from 0 and the counter from 1, so index 0 shows as 1 before the slash.
        counter->setText(std::to_string(page + 1) + "/" +
                         std::to_string(controller::character::Player::EQUIP_SET_COUNT));
    }
    utils::UICreator::updateGenericFields(*_layout, character);
    if (auto id = _layout->child<plat::TextField>(CHARID)) {
        id->setText(std::to_string(character->id()));
        id->setTouchable(false);
    }

    if (auto stand = _layout->child<plat::Sprite>(POS_CHAR)) {
        // Without this, each redraw would add another figure on top of the last.
        stand->removeChildren(0, -1, true);
        // A still: the figure is built and shown, never played.
        stand->addChild(std::make_shared<CharacterAction>(ActionBase::STATIC_BONE, idOf(data(), "head"),
                                                          idOf(data(), "clothing"), idOf(data(), "weapon"),
                                                          FIGURE_SCALE));
    }
    if (auto gear = _layout->child<plat::Sprite>(POS_GEAR)) {
        std::vector<std::shared_ptr<plat::DisplayObject>> icons;
        // The list holds pointers into the character, which avoids copying the records; they are
        // used only within this loop. Its order is the order of the icons on screen.
        for (const json* worn : {&character->weapon(), &character->clothing(), &character->head()}) {
            // An id of 0 or less means nothing is worn there. Skipping it lets the next icon close
            // up instead of leaving a hole.
            if (plat::Json::intField(*worn, "id") > 0) {
                icons.push_back(iconOf(*worn));
            }
        }
        lineUp(*gear, icons, ICON_GAP);
    }
    if (auto skills = _layout->child<plat::Sprite>(POS_SKILL)) {
        std::vector<std::shared_ptr<plat::DisplayObject>> icons;
        // Skills come as bare ids, so the icon finds its own record. None are filtered out, so an
        // id such as 0 or 2 falls to the special icon rules for locked and empty slots.
        for (const int skill : character->skill()) {
            icons.push_back(AssetIcon::create(skill));
        }
        lineUp(*skills, icons, ICON_GAP);
    }
    if (auto guardians = _layout->child<plat::Sprite>(POS_GUARDIAN)) {
        std::vector<std::shared_ptr<plat::DisplayObject>> icons;
        // Guardians come as full records, like the gear, and so go through iconOf; unlike the
        // gear, they are not checked for an id above 0.
        for (const json& guardian : character->guardian()) {
            icons.push_back(iconOf(guardian));
        }
        lineUp(*guardians, icons, ICON_GAP);
    }
    if (auto attributes = _layout->child<plat::Sprite>(POS_ATTRIBUTE)) {
        std::vector<std::shared_ptr<plat::DisplayObject>> icons;
        for (const int attribute : character->attribute()) {
            // Attribute icons come from a factory of their own and are laid out with their own
            // gap.
            icons.push_back(IconFactory::createAttributeIcon(attribute));
        }
        lineUp(*attributes, icons, ATTRIBUTE_GAP);
    }
}

} // namespace vk::mobile::elements
