// The panel base: frame, layout, slide in and out, input, the drag guard and the page tab bar.
#include "mobile/view/PanelCore.h"

#include "controller/GameManager.h"
#include "controller/LanguageManager.h"
#include "controller/PanelManager.h"
#include "controller/TutorialManager.h"
#include "controller/character/CharacterMain.h"
#include "controller/character/Player.h"
#include "mobile/elements/AssetIcon.h"
#include "mobile/utils/AssetManifest.h"
#include "mobile/utils/CommonAssets.h"
#include "mobile/utils/TweenBite.h"
#include "mobile/utils/UIConverter.h"
#include "mobile/utils/UICreator.h"
#include "platform/display/Button.h"
#include "platform/display/Stage.h"
#include "platform/display/TextAlign.h"
#include "platform/display/TouchEvent.h"
#include "platform/io/Json.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/List.h"
#include "platform/ui/ScrollContainer.h"
#include "platform/ui/Scroller.h"
#include "utils/Logger.h"
#include "view/IGameStage.h"
#include "view/IInventorySelection.h"

#include <nlohmann/json.hpp>

namespace vk::mobile::view {

using controller::TutorialManager;
using utils::AssetManifest;
using utils::UICreator;

namespace {

std::shared_ptr<plat::Sprite> makeLayer(const char* name)
{
    auto layer = std::make_shared<plat::Sprite>();
    layer->setName(name);
    return layer;
}

} // namespace

// Reads the names from PAGES, so a button added to that table reaches the pages' symbol lists
// without a second edit. The result keeps the table's order.
std::vector<std::string> PanelCore::pageButtons()
{
    std::vector<std::string> names;
    for (const PageButton& page : PAGES) {
        names.emplace_back(page.button);
    }
    return names;
}

const AssetManifest& PanelCore::assets()
{
    // The symbols are the panels' own: each lists its layout and, on the character pages, the
    // tab bar's children (pageButtons()).
    static const AssetManifest list = [] {
        AssetManifest made{
            .owner = "PanelCore", .textures = {BACKGROUND, ARROW_TEXTURE}, .sounds = {SELECT, FORBID}};
        // The label keys are taken from PAGES as well, which keeps the manifest in step with the
        // texts setupNavigation() later asks for.
        for (const PageButton& page : PAGES) {
            made.langKeys.emplace_back(page.label);
        }
        return made;
    }();
    return list;
}

// The layers are added from back to front: layout, then markers, then popups, so a popup covers an
// arrow and an arrow covers the page. close() looks the mask up by name among the panel's direct
// children.
PanelCore::PanelCore(const std::string& name, const std::string& uiName)
    : _uiName(uiName.empty() ? LAYOUT_PREFIX + name : uiName), _backgroundLayer(makeLayer(BACKGROUND_LAYER)),
      _contentLayer(makeLayer(CONTENT_LAYER)), _popupLayer(makeLayer(POPUP_LAYER))
{
    setName(name);
    addChild(_backgroundLayer);
    addChild(_contentLayer);
    addChild(_popupLayer);
    UICreator::addBackgroundMask(*this);
    // Scripts that play the game in a window tap a detail's buttons once it is there.
    _popupLayer->addEventListener(plat::Event::ADDED, [this](plat::Event& event) {
        const auto* shown = dynamic_cast<const plat::DisplayObject*>(event.target());
        // The parent test limits the log to objects placed directly in the popup layer. Parts
        // inside a popup and unnamed objects are passed over.
        if (shown && shown->parent() == _popupLayer.get() && !shown->name().empty()) {
            vk::utils::Logger::info("PanelCore", "popupLayer :: shows >> %s :: %s", this->name(),
                                    shown->name());
        }
    });
}

PanelCore::~PanelCore() = default;

void PanelCore::show()
{
    // A set _ui doubles as the "already shown" mark. _closing stays true after close() or
    // dispose(), so a panel that has been closed cannot be shown again; a new one has to be made.
    if (_ui || _closing) {
        return;
    }
    // The callback is bound to _owner, which dispose() resets. A layout that completes after the
    // panel is gone therefore does not call into it.
    _ui = std::make_shared<utils::UIConverter>(
        _uiName, _owner.bind(std::function<void()>([this] { layoutComplete(); })));
    _backgroundLayer->addChild(_ui);
}

void PanelCore::layoutComplete()
{
    // A panel that began to close while its layout was still building shows nothing more.
    if (!_closing) {
        uiReady();
    }
}

void PanelCore::uiReady()
{
    // Needs _ui, which show() sets. A subclass that overrides this calls the base version to get
    // the slide-in, the background and the help button, then looks up its own children.
    utils::TweenBite::tweenIn(_ui);
    UICreator::addBackground(*_ui, BACKGROUND);
    controller::PanelManager::getInstance().setupHelp(name(), _ui.get());
}

void PanelCore::close()
{
    if (_closing) {
        return;
    }
    // Off before anything moves: a tap during the slide-out must neither close the panel again
    // nor reach fields the release is about to clear.
    _closing = true;
    disableInput();
    setTouchable(false);
    if (std::shared_ptr<plat::DisplayObject> mask = getChildByName(MASK)) {
        mask->removeFromParent(true);
    }
    if (!_ui) {
        release();
        return;
    }
    // The slide-in may still be running when the panel closes. It is dropped first so that two
    // tweens don't move the same layout in opposite directions.
    plat::TweenRunner::main().removeTweens(_ui.get());
    // The release waits for the end of the slide-out. If dispose() runs in the meantime, the reset
    // _owner drops this callback and release() is not entered a second time.
    utils::TweenBite::tweenOut(_ui, _owner.bind(std::function<void()>([this] { release(); })));
}

void PanelCore::release()
{
    // Leaving the parent may drop the last owner of the panel.
    const std::shared_ptr<plat::DisplayObject> keep = weak_from_this().lock();
    if (_ui) {
        _ui->removeFromParent();
        _ui->removeAllEventListeners();
        _ui->dispose();
    }
    removeFromParent();
    removeAllEventListeners();
    dispose();
}

// Also works without a preceding close(): setting _closing here makes later calls of show() and
// enableInput() return at once. _owner is reset before the display tree is taken down so that
// pending callbacks can't reach half-freed members. Afterwards _ui and the three layers are null,
// which is why methods such as refreshNotifications() test them.
void PanelCore::dispose()
{
    _closing = true;
    _inputOn = false;
    _owner.reset();
    plat::Sprite::dispose();
    _ui.reset();
    _backgroundLayer.reset();
    _contentLayer.reset();
    _popupLayer.reset();
}

void PanelCore::enableInput()
{
    // _inputOn prevents a second pair of listeners. With two pairs, one press would run
    // buttonHandler() twice, and a purchase, for example, could be sent twice.
    if (_closing || _inputOn) {
        return;
    }
    _inputOn = true;
    vk::utils::Logger::info("PanelCore", "enableInput >> %s", name());
    addEventListener(plat::TouchEvent::TOUCH, [this](plat::Event& e) { eventTriggered(e); });
    addEventListener(plat::Event::TRIGGERED, [this](plat::Event& e) { buttonHandler(e); });
}

void PanelCore::disableInput()
{
    // Clearing the flag lets a later enableInput() add the listeners again, as long as the panel
    // isn't closing.
    _inputOn = false;
    removeEventListeners(plat::TouchEvent::TOUCH);
    removeEventListeners(plat::Event::TRIGGERED);
}

void PanelCore::eventTriggered(plat::Event& e)
{
    const plat::TouchEvent* touches = plat::TouchEvent::from(e);
    // The flag is cleared when a touch begins, not when it ends, so that it outlives the drag:
    // begin sets false, a scroll sets true, the end is then refused by tapEnded(), and the next
    // begin sets false again. An override that skips this base call leaves taps blocked after the
    // first scroll.
    if (touches && touches->getTouch(this, plat::TouchPhase::Began)) {
        disableTouch = false;
    }
}

void PanelCore::buttonHandler(plat::Event& /*e*/) {}

// ---- the drag guard ----

void PanelCore::guardScrolling(plat::ui::Scroller& list)
{
    // The listener sits on the list but writes to the panel, so it is bound to _owner in case the
    // list outlives the panel.
    list.addEventListener(plat::ui::Scroller::SCROLL, _owner.bind(std::function<void(plat::Event&)>(
                                                          [this](plat::Event&) { disableTouch = true; })));
}

std::optional<plat::Touch> PanelCore::tapEnded(const plat::Event& e) const
{
    const plat::TouchEvent* touches = plat::TouchEvent::from(e);
    if (!touches || disableTouch) {
        return std::nullopt;
    }
    std::optional<plat::Touch> touch = touches->getTouch(this, plat::TouchPhase::Ended);
    if (!touch) {
        return std::nullopt;
    }
    // A list that caught a moving view claims the touch without scrolling: no tap either.
    if (const plat::Stage* onStage = stage(); onStage && onStage->isTouchClaimed(touch->id)) {
        return std::nullopt;
    }
    return touch;
}

int PanelCore::tappedRow(const plat::Event& e, const plat::ui::List& list) const
{
    const std::optional<plat::Touch> touch = tapEnded(e);
    if (!touch) {
        return -1;
    }
    const std::shared_ptr<plat::DisplayObject> target = touch->target.lock();
    return list.indexOf(target.get());
}

elements::AssetIcon* PanelCore::iconUnder(const plat::Touch& touch, const plat::ui::ScrollContainer& list)
{
    for (plat::DisplayObject* at = touch.target.lock().get(); at; at = at->parent()) {
        // The climb accepts an icon when its direct parent is the list's content. An icon nested
        // deeper inside an item, or one belonging to another list, is passed over and the climb
        // goes on to the root, where the result is null.
        if (auto* icon = dynamic_cast<elements::AssetIcon*>(at); icon && icon->parent() == &list.content()) {
            return icon;
        }
    }
    return nullptr;
}

void PanelCore::closePanel()
{
    controller::PanelManager::closeFromWithin(*this);
}

std::string PanelCore::pressed(const plat::Event& e)
{
    // Any display object will do here, whatever its state, so a disabled button's name is returned
    // too. enabledPressed() is the variant that filters those out.
    const auto* target = dynamic_cast<const plat::DisplayObject*>(e.target());
    return target ? target->name() : std::string();
}

std::string PanelCore::enabledPressed(const plat::Event& e)
{
    const auto* button = dynamic_cast<const plat::Button*>(e.target());
    if (!button) {
        return {};
    }
    if (!button->enabled()) {
        playSound(FORBID);
        return {};
    }
    return button->name();
}

void PanelCore::freeDetail(std::shared_ptr<utils::UIConverter>& detail)
{
    if (!detail) {
        return;
    }
    detail->removeFromParent();
    detail->removeAllEventListeners();
    detail->dispose();
    detail.reset();
}

void PanelCore::playSound(const std::string& name)
{
    utils::CommonAssets::playSound(name);
}

// ---- the character pages' tab bar ----

bool PanelCore::showsOwnCharacter()
{
    // The characters are compared by id, not by address, so a separate object holding the
    // signed-in player's data still counts as the own character. Without a shown character, a game
    // manager or a main character the answer is false.
    const controller::character::Player* shown = controller::PanelManager::getInstance().profileCharacter();
    const controller::GameManager* hub = controller::GameManager::i();
    const controller::character::CharacterMain* main = hub ? hub->mainChar.get() : nullptr;
    return shown && main && shown->id() == main->id();
}

void PanelCore::setupNavigation()
{
    if (!_ui) {
        return;
    }
    const bool own = showsOwnCharacter();
    for (const PageButton& page : PAGES) {
        // A layout without one of the buttons is accepted; the remaining buttons are still set up.
        const std::shared_ptr<plat::Button> button = _ui->child<plat::Button>(page.button);
        if (!button) {
            continue;
        }
        AssetManifest::note(AssetManifest::Kind::LangKey, page.label);
        // For a button 100 high the label box starts at 100 - 43 = 57 and ends at 97, which leaves
        // 3 free below the text.
        button->setTextBounds(
            plat::Rectangle(0, button->height() - PAGE_LABEL_RISE, button->width(), PAGE_LABEL_HEIGHT));
        button->setText(controller::LanguageManager::getInstance().get(page.label));
        button->setTextVAlign(plat::VAlign::Bottom);
        // On the own "GearPanel", "btnGear" is off and the other four are on. On another player's
        // page, own is false and all five are off.
        const bool on = own && name() != page.panel;
        button->setEnabled(on);
        button->setTouchable(on);
    }
    refreshNotifications();
}

void PanelCore::navigateTo(const std::string& btnName)
{
    for (const PageButton& page : PAGES) {
        if (btnName == page.button) {
            controller::PanelManager::getInstance().showPanel(page.panel);
            return;
        }
    }
}

void PanelCore::refreshNotifications()
{
    TutorialManager& tutorial = TutorialManager::getInstance();
    if (tutorial.getStep() == std::optional<std::string>(TutorialManager::STEP_2)) {
        tutorial.updateInterface({_ui});
        return;
    }
    if (!_contentLayer || !showsOwnCharacter()) {
        return;
    }
    // The old arrow goes before the search. Repeated calls thus don't stack arrows, and the marker
    // disappears once no skill can be trained any more.
    if (std::shared_ptr<plat::DisplayObject> old = _contentLayer->getChildByName(ARROW)) {
        old->removeFromParent(true);
    }
    // Index 1 is "btnSkill". Reordering PAGES would move the marker to another button.
    const std::shared_ptr<plat::DisplayObject> skillButton =
        _ui ? _ui->getChildByName(PAGES[1].button) : nullptr;
    const controller::GameManager* hub = controller::GameManager::i();
    if (!skillButton || !hub || !hub->mainChar) {
        return;
    }
    for (const nlohmann::json& skill : hub->skillData()) {
        // One trainable skill is enough: if the second of ten qualifies, the arrow is placed and
        // the other eight aren't checked.
        if (!hub->mainChar->isTrainable(plat::Json::intField(skill, "id"), false)) {
            continue;
        }
        // In the layout's own space: the marker stands where the button comes to rest, whatever
        // the slide-in is doing.
        const plat::Rectangle button = skillButton->getBounds(_ui.get());
        std::shared_ptr<plat::DisplayObject> arrow = UICreator::createArrow("up");
        // Puts the arrow inside the button's lower right corner: with a right edge of 200, a
        // bottom of 90 and an arrow of 30 by 20, it stands at 170, 70.
        arrow->setX(button.right() - arrow->width());
        arrow->setY(button.bottom() - arrow->height());
        _contentLayer->addChild(arrow);
        utils::TweenBite::blink(arrow);
        return;
    }
}

PanelCore::Picker PanelCore::makePicker(const char* what) const
{
    controller::GameManager* game = controller::GameManager::i();
    if (!game || !game->gameStage) {
        return {};
    }
    std::shared_ptr<vk::view::IPanelCore> page;
    // A failure to create the page is logged and turned into an empty Picker, so callers test its
    // pointers instead of catching exceptions.
    try {
        page = game->gameStage->addPanel(PICKER);
    } catch (const std::exception& error) {
        vk::utils::Logger::error(name(), "%s :: %s", what, error.what());
        return {};
    }
    // Both pointers refer to the same object and share its ownership; either one keeps it alive.
    Picker made{std::dynamic_pointer_cast<vk::view::IInventorySelection>(page),
                std::dynamic_pointer_cast<plat::DisplayObject>(page)};
    if (!made.selection || !made.shown) {
        vk::utils::Logger::error(name(), "%s :: not a picker >> %s", what, PICKER);
        // A page of the wrong kind is taken off any parent it already has, so that it doesn't stay
        // on screen without a caller to close it.
        if (made.shown) {
            made.shown->removeFromParent(true);
        }
        return {};
    }
    return made;
}

} // namespace vk::mobile::view
