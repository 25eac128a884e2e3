/*
 * Rebuilds the row of skill icons for the acting unit, decides which of them may be used, and
 * plays the display of a skill that is used. Two scene layers carry the work: icons live in the
 * menu layer, and a used skill's icon moves to the info layer so that it outlives the fading bar.
 * The bar keeps no list of icons; lookups read the menu layer's children afresh, so results hold
 * only until the next rebuild. Layout fields must be bound before a menu update can show the
 * unit's status. The fade begun by a used skill is undone by the next menu update.
 */
#include "mobile/view/BattleSkillBar.h"

#include "controller/BattleManager.h"
#include "controller/GameManager.h"
#include "controller/LanguageManager.h"
#include "controller/TutorialManager.h"
#include "controller/character/CharacterDisplay.h"
#include "controller/character/RecordReader.h"
#include "data/Config.h"
#include "mobile/elements/AssetIcon.h"
#include "mobile/elements/BattleEffectAssets.h"
#include "mobile/elements/IconParts.h"
#include "mobile/elements/TextFieldExtended.h"
#include "mobile/utils/UIConverter.h"
#include "mobile/view/BattleScene.h"
#include "platform/core/FrameClock.h"
#include "platform/display/Quad.h"
#include "platform/display/TextField.h"
#include "platform/tween/TweenRunner.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace vk::mobile::view {

using controller::BattleManager;
using controller::TutorialManager;
using controller::character::RecordReader;
using elements::AssetIcon;
using plat::Easing;
using plat::TweenProp;

namespace {

using vk::controller::lang;

// The strip under an icon's label: inside the icon's frame, a little below the text's baseline.
constexpr double STRIP_INSET = 7;
constexpr double STRIP_HEIGHT = 24;
// With a text at y 70 and height 30, the strip starts at 70 + 30 - 24 + 2 = 78 and ends at 102,
// two points below the text.
constexpr double STRIP_BELOW = 2;
constexpr double STRIP_ALPHA = 0.6;

// The used-skill display, in stage points.
constexpr double USED_RISE = 70;
constexpr double USED_X = 285;
constexpr double USED_FROM_Y = 85;
constexpr double USED_Y = 15;
constexpr double USED_SECONDS = 0.3;
constexpr double NAME_X = 380;
constexpr double NAME_Y = 32;
constexpr double NAME_WIDTH = 500;
constexpr double NAME_HEIGHT = 40;
constexpr double NAME_FONT = 30;
// The name enters from the right: it starts at 380 + 300 = 680 and slides to 380.
constexpr double NAME_SLIDE = 300;
// Equals the icon's two moves of 0.3 s each, so icon and name settle together.
constexpr double NAME_SECONDS = 0.6;
// Counted from the call, not from the end of the entrance: 0.6 s of entrance, 1.0 s at rest, then
// the 0.5 s fade, gone after 2.1 s.
constexpr double USED_SHOWN = 1.6;
constexpr double USED_FADE = 0.5;

bool inFirstLesson()
{
    return TutorialManager::getInstance().getStep() == TutorialManager::STEP_1;
}

} // namespace

// Touches no layer, so it may run before the scene has made them. The scene must outlive the bar.
BattleSkillBar::BattleSkillBar(BattleScene& scene) : _scene(scene) {}

BattleSkillBar::~BattleSkillBar() = default;

// A child missing from the layout leaves its field empty, and updateMenu skips that part.
void BattleSkillBar::bind(utils::UIConverter& layout)
{
    _charname = layout.child<plat::TextField>("charname");
    _level = layout.child<plat::TextField>("level");
    _hp = layout.child<plat::TextField>("hp");
    _cp = layout.child<plat::TextField>("cp");
    _hpBar = layout.child("hpBar");
    _cpBar = layout.child("cpBar");
    _head = layout.child<plat::Sprite>("posHead");
}

void BattleSkillBar::updateMenu(const std::string& name, int level, int hp, int cp, double hpScale,
                                double cpScale)
{
    if (_charname) {
        _charname->setText(name);
    }
    if (_level) {
        _level->setText(std::to_string(level));
    }
    if (_hp) {
        _hp->setText(std::to_string(hp));
    }
    if (_cp) {
        _cp->setText(std::to_string(cp));
    }
    if (_hpBar) {
        _hpBar->setScaleX(hpScale);
    }
    if (_cpBar) {
        _cpBar->setScaleX(cpScale);
    }

    const std::shared_ptr<plat::Sprite>& bar = _scene.layer(BattleScene::Layer::Menu);
    // A fade left from tweenSkillIcon must be dropped before the alpha is restored, or it would go
    // on pulling the new bar towards 0.
    plat::TweenRunner::main().removeTweens(bar);
    bar->removeChildren(0, -1, true);
    bar->setAlpha(BAR_ALPHA);

    const bool lesson = inFirstLesson();
    const controller::TutorialSubStep step = TutorialManager::getInstance().stepData();
    // At these two lesson steps just one skill may be picked, so the charge and the other skills
    // are disabled.
    const bool lessonPick = lesson && (step == LESSON_FIRST_SKILL_STEP || step == LESSON_SECOND_SKILL_STEP);

    // The charge is never tested: the model's own behaviour falls back on it.
    const auto charge = addIcon(CHARGE_SKILL, 0);
    label(*charge, lang(CHARGE_LABEL), LABEL_COLOR);
    // In the lesson's other steps the charge is labelled but stays down, neither disabled nor
    // raised.
    if (lessonPick) {
        disable(*charge, lang(CHARGE_LABEL));
    } else if (!lesson) {
        rise(charge);
    }

    controller::character::CharacterDisplay* unit = BattleManager::i().attacker();
    if (unit) {
        const std::vector<int> skills = unit->skill();
        for (std::size_t i = 0; i < skills.size(); ++i) {
            const int id = skills[i];
            // Slot 0 belongs to the charge, so the unit's first skill goes to slot 1.
            const auto icon = addIcon(id, static_cast<int>(i) + 1);
            const nlohmann::json* record = elements::BattleEffectAssets::skill(id);
            // A skill without a record counts as costing 0.
            const int cost = record ? RecordReader::intOf(RecordReader::field(*record, "cp")) : 0;
            const std::string costLabel = "CP: " + std::to_string(cost);
            // The first reason that applies gives the label: a skill with 2 turns of cooldown that
            // also costs too much shows "CD: 2". A cost equal to the unit's points is still
            // affordable. Targets are looked up only for a skill that passed both tests.
            if (const int turns = unit->getSkillCooldown(id); turns > 0) {
                disable(*icon, "CD: " + std::to_string(turns));
            } else if (cost > unit->cp()) {
                disable(*icon, costLabel);
            } else if (BattleManager::i().getTargets(id).empty()) {
                disable(*icon, lang(NO_TARGET));
            } else if (lessonPick &&
                       id != (step == LESSON_FIRST_SKILL_STEP ? LESSON_FIRST_SKILL : LESSON_SECOND_SKILL)) {
                disable(*icon, "");
            } else {
                label(*icon, costLabel, CP_COLOR);
                rise(icon);
            }
        }
    }

    if (_head) {
        _head->setTouchable(false);
        _head->removeChildren(0, -1, true);
        // Without an attacker the head stays empty and the bar holds the charge alone.
        if (unit) {
            _head->addChild(AssetIcon::create(unit->getIconId()));
        }
    }
}

std::shared_ptr<AssetIcon> BattleSkillBar::addIcon(int skillId, int slot)
{
    auto icon = AssetIcon::create(skillId);
    icon->setX((icon->width() + ICON_GAP) * slot);
    // The bar stands on the stage's bottom edge: the label is lifted to end above it.
    icon->setText("");
    if (const auto text = icon->getChildByName(elements::IconParts::TEXT)) {
        // The limit is converted from stage height to the bar's own coordinates, which begin at
        // MENU_Y. A label already above it keeps its place.
        const double bottom = data::Config::STAGE_HEIGHT - BattleScene::MENU_Y - LABEL_MARGIN;
        text->setY(std::min(text->y(), bottom - text->height()));
        // The label lies over the icon's lower rim: a dark strip under it keeps it apart from the
        // picture and readable in any colour.
        auto strip = std::make_shared<plat::Quad>(icon->width() - 2 * STRIP_INSET, STRIP_HEIGHT, 0x000000);
        strip->setName(LABEL_STRIP);
        strip->setAlpha(STRIP_ALPHA);
        strip->setX(STRIP_INSET);
        strip->setY(text->y() + text->height() - STRIP_HEIGHT + STRIP_BELOW);
        strip->setTouchable(false);
        strip->setVisible(false);
        // Inserting at the text's index puts the strip directly beneath the text and above the
        // picture.
        icon->addChildAt(strip, icon->getChildIndex(text.get()));
    }
    _scene.layer(BattleScene::Layer::Menu)->addChild(icon);
    return icon;
}

void BattleSkillBar::disable(AssetIcon& icon, const std::string& text)
{
    icon.setEnable(false);
    label(icon, text, DISABLED_COLOR);
}

void BattleSkillBar::label(AssetIcon& icon, const std::string& text, std::uint32_t color)
{
    icon.setText(text);
    icon.setTextColor(color);
    // The strip shows only behind a label with text, so a skill blocked by the lesson gets no
    // empty band.
    if (const auto strip = icon.getChildByName(LABEL_STRIP)) {
        strip->setVisible(!text.empty());
    }
}

void BattleSkillBar::rise(const std::shared_ptr<AssetIcon>& icon)
{
    // The target is a fixed height within the bar, not a step from the current one, so repeated
    // calls don't add up. A raised icon marks a usable skill.
    plat::TweenRunner::main().tween(icon, RISE_SECONDS)->to(TweenProp::Y, -RISE);
}

std::vector<std::shared_ptr<AssetIcon>> BattleSkillBar::icons() const
{
    // The list is in slot order and shares ownership, so the icons can be moved or removed while
    // it is walked.
    std::vector<std::shared_ptr<AssetIcon>> found;
    for (const auto& child : _scene.layer(BattleScene::Layer::Menu)->children()) {
        if (auto icon = std::dynamic_pointer_cast<AssetIcon>(child)) {
            found.push_back(std::move(icon));
        }
    }
    return found;
}

std::shared_ptr<AssetIcon> BattleSkillBar::icon(int skillId) const
{
    for (auto& each : icons()) {
        if (each->id() == skillId) {
            return each;
        }
    }
    return nullptr;
}

// The charge comes first in the bar, so it is the answer whenever it is enabled.
std::shared_ptr<AssetIcon> BattleSkillBar::firstEnabled() const
{
    for (auto& each : icons()) {
        if (each->enabled()) {
            return each;
        }
    }
    return nullptr;
}

AssetIcon* BattleSkillBar::iconOf(plat::DisplayObject* target) const
{
    const plat::Sprite* bar = _scene.layer(BattleScene::Layer::Menu).get();
    for (plat::DisplayObject* object = target; object; object = object->parent()) {
        // A touch may land on an icon's inner part, hence the climb through the parents. Requiring
        // the bar as direct parent rules out the head icon and the used skill's icon.
        if (auto* icon = dynamic_cast<AssetIcon*>(object); icon && icon->parent() == bar) {
            return icon;
        }
    }
    return nullptr;
}

// An id that is not in the bar clears the selection.
void BattleSkillBar::selectSkillButton(int skillId)
{
    for (const auto& each : icons()) {
        if (each->id() == skillId) {
            each->select();
        } else {
            each->unselect();
        }
    }
}

void BattleSkillBar::tweenSkillIcon(int skillId)
{
    const std::shared_ptr<plat::Sprite>& bar = _scene.layer(BattleScene::Layer::Menu);
    plat::TweenRunner& tweens = plat::TweenRunner::main();
    tweens.tween(bar, RISE_SECONDS)->fadeTo(0);

    auto used = std::make_shared<plat::Sprite>();
    used->setName(USED_SKILL);
    used->setTouchable(false);
    _scene.layer(BattleScene::Layer::Info)->addChild(used);

    std::shared_ptr<AssetIcon> shown = icon(skillId);
    if (shown) {
        // A rise still running would fight the new movement for the icon's y.
        tweens.removeTweens(shown);
        // Out of the bar, the icon neither fades with it nor is disposed of by the next
        // updateMenu.
        shown->removeFromParent();
        shown->unselect();
    } else {
        shown = AssetIcon::create(skillId);
    }
    // The position is shifted by the bar's offset so the icon doesn't jump when it changes parent:
    // x 110, y -20 becomes 270, 535, and it then rises to 465.
    shown->setX(shown->x() + BattleScene::MENU_X);
    shown->setY(shown->y() + BattleScene::MENU_Y);
    used->addChild(shown);
    std::weak_ptr<AssetIcon> weakIcon = shown;
    tweens.tween(shown, USED_SECONDS)
        ->to(TweenProp::Y, shown->y() - USED_RISE)
        .fadeTo(0)
        .onComplete([weakIcon] {
            // The icon has faded out by now, so its jump to the top of the stage is unseen. The
            // weak pointer lets the tween end quietly if the icon is gone.
            if (auto icon = weakIcon.lock()) {
                icon->setX(USED_X);
                icon->setY(USED_FROM_Y);
                plat::TweenRunner::main().tween(icon, USED_SECONDS)->to(TweenProp::Y, USED_Y).fadeTo(1);
            }
        });

    const nlohmann::json* record = elements::BattleEffectAssets::skill(skillId);
    auto name = std::make_shared<elements::TextFieldExtended>(
        NAME_WIDTH, NAME_HEIGHT, record ? RecordReader::textOf(RecordReader::field(*record, "name")) : "",
        data::Config::FONT_NAME, NAME_FONT, LABEL_COLOR, true);
    name->setName(USED_NAME);
    name->setHAlign(plat::HAlign::Left);
    name->setAutoScale(true);
    name->setTouchable(false);
    name->setX(NAME_X + NAME_SLIDE);
    name->setY(NAME_Y);
    name->setAlpha(0);
    used->addChild(name);
    tweens.tween(name, NAME_SECONDS)->to(TweenProp::X, NAME_X).fadeTo(1);

    std::weak_ptr<plat::Sprite> weakUsed = used;
    // Fading the container takes icon and name together without touching their own alpha, and
    // removing it disposes of both.
    tweens.tween(used, USED_FADE)->setDelay(USED_SHOWN).fadeTo(0).onComplete([weakUsed] {
        if (auto display = weakUsed.lock()) {
            display->removeFromParent(true);
        }
    });
}

} // namespace vk::mobile::view
