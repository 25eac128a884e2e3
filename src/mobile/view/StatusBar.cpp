// The village's status bar: the player's numbers, kept current by the hub's events.
#include "mobile/view/StatusBar.h"

#include "controller/EventManager.h"
#include "controller/GameManager.h"
#include "controller/character/CharacterMain.h"
#include "data/Formula.h"
#include "mobile/elements/AssetIcon.h"
#include "mobile/utils/AssetManifest.h"
#include "mobile/utils/UIConverter.h"
#include "mobile/utils/UICreator.h"
#include "platform/display/TextField.h"
#include "platform/io/Json.h"
#include "utils/GF.h"
#include "utils/NumberUtil.h"

#include <nlohmann/json.hpp>

#include <cstdint>

namespace vk::mobile::view {

using controller::EventManager;
using controller::GameManager;

namespace {

// Hands out the one holder of the bar by reference, so getInstance can fill it and dispose can
// empty it. While it is filled it keeps the bar alive, whether or not the bar has a parent.
std::shared_ptr<StatusBar>& instance()
{
    static std::shared_ptr<StatusBar> bar;
    return bar;
}

// Null when there is no hub or no main character yet. The pointer is only borrowed from the hub,
// so it is asked for again on each use and not kept.
const controller::character::CharacterMain* mainCharacter()
{
    const GameManager* hub = GameManager::i();
    return hub ? hub->mainChar.get() : nullptr;
}

} // namespace

const utils::AssetManifest& StatusBar::assets()
{
    static const utils::AssetManifest list{.owner = NAME,
                                           .symbols = {{UI_NAME,
                                                        {"gold", "jade", "charname", "level", STAMINA,
                                                         STAMINA_BAR, XP, XP_BAR, HEAD, FULLSCREEN}}}};
    return list;
}

// Key is private to the class, so make_shared can call the public constructor while other code has
// to come through here. After dispose the next call makes a new bar.
std::shared_ptr<StatusBar> StatusBar::getInstance()
{
    std::shared_ptr<StatusBar>& bar = instance();
    if (!bar) {
        bar = std::make_shared<StatusBar>(Key{});
    }
    return bar;
}

bool StatusBar::exists()
{
    return instance() != nullptr;
}

// The converter calls layoutReady when the layout is built. The callback is bound to _owner, so it
// does nothing once dispose has reset that.
StatusBar::StatusBar(Key)
{
    setName(NAME);
    _ui = std::make_shared<utils::UIConverter>(UI_NAME,
                                               _owner.bind(std::function<void()>([this] { layoutReady(); })));
}

StatusBar::~StatusBar() = default;

// Listens only from here on, when there are fields to write to. staUpdate is a single slot on the
// hub, which the bar fills and later clears, while the status event has a listener id to give
// back.
void StatusBar::layoutReady()
{
    _ui->setY(0);
    addChild(_ui);
    vk::utils::GF::hCenter(_ui, this);
    if (GameManager::isMobile()) {
        if (std::shared_ptr<plat::DisplayObject> fullscreen = _ui->child(FULLSCREEN)) {
            fullscreen->removeFromParent(true);
        }
    }
    update();
    EventManager& hub = EventManager::getInstance();
    hub.staUpdate = _owner.bind(std::function<void(int)>([this](int timeRemain) { staUpdate(timeRemain); }));
    _statusListener = hub.addEventListener(
        EventManager::STATUS_UPDATE,
        _owner.bind(std::function<void(plat::Event&)>([this](plat::Event&) { update(); })));
}

// Current over maximum, such as "35/50", or an empty text without a main character.
std::string StatusBar::staminaText() const
{
    const controller::character::CharacterMain* main = mainCharacter();
    return main ? std::to_string(main->cur_stamina()) + "/" + std::to_string(main->max_stamina()) : "";
}

// The ratio is used as the horizontal scale, so 0.4 draws the bar at 40% of its full width. A
// layout without the named child is passed over.
void StatusBar::setBar(const char* name, double ratio)
{
    if (std::shared_ptr<plat::DisplayObject> bar = _ui->child(name)) {
        bar->setScaleX(ratio);
    }
}

void StatusBar::update()
{
    if (!_ui || !_ui->isBuilt()) {
        return;
    }
    // The generic fields come before the character check, so they are redrawn even when there is
    // no main character.
    utils::UICreator::updateGenericFields(*_ui, nullptr, true);
    const controller::character::CharacterMain* main = mainCharacter();
    if (!main) {
        return;
    }
    if (auto stamina = _ui->child<plat::TextField>(STAMINA)) {
        stamina->setText(staminaText());
    }
    // Wide enough for the top of the curve, where a level's total saturates.
    const int level = main->level();
    // Experience is shown within the level. If a level starts at 1000 and the next at 1500, 1200
    // points give gained 200 and span 500: the text reads "200 / 500" and the bar gets 200 over
    // 500.
    const std::int64_t floor = data::Formula::levelToXp(level);
    const std::int64_t gained = main->xp() - floor;
    const std::int64_t span = data::Formula::levelToXp(level + 1) - floor;
    setBar(XP_BAR, vk::utils::NumberUtil::ratio(static_cast<double>(gained), static_cast<double>(span)));
    if (auto xp = _ui->child<plat::TextField>(XP)) {
        xp->setText(std::to_string(gained) + " / " + std::to_string(span));
    }
    setBar(STAMINA_BAR, vk::utils::NumberUtil::ratio(main->cur_stamina(), main->max_stamina()));
    if (auto head = _ui->child<plat::Sprite>(HEAD)) {
        // The old face is freed first, otherwise each status event would stack another icon on it.
        // A head without a positive id leaves the place empty.
        head->removeChildren(0, -1, true);
        if (const int id = plat::Json::intField(main->head(), "id"); id > 0) {
            head->addChild(elements::AssetIcon::create(id));
        }
    }
}

// Rewrites only the stamina text, with the formatted time in brackets while a point is pending. At
// 0 the brackets go.
void StatusBar::staUpdate(int timeRemain)
{
    if (!_ui || !_ui->isBuilt() || !mainCharacter()) {
        return;
    }
    std::string text = staminaText();
    if (timeRemain > 0) {
        text += " (" + vk::utils::GF::formatTimeString(timeRemain) + ")";
    }
    if (auto stamina = _ui->child<plat::TextField>(STAMINA)) {
        stamina->setText(text);
    }
}

void StatusBar::dispose()
{
    if (isDisposed()) {
        return;
    }
    // Resetting the instance below may drop the last reference, so this one holds the bar until
    // the method returns.
    const std::shared_ptr<plat::DisplayObject> keep = weak_from_this().lock();
    // Ticks and status events after this reach nothing: both were bound to the owner as well.
    _owner.reset();
    // The id is non-zero only after layoutReady has subscribed. Asking exists() first keeps a late
    // dispose from making a new hub just to unsubscribe from it.
    if (_statusListener != 0 && EventManager::exists()) {
        EventManager& hub = EventManager::getInstance();
        hub.staUpdate = nullptr;
        hub.removeEventListener(_statusListener);
    }
    _statusListener = 0;
    if (_ui) {
        if (auto head = std::dynamic_pointer_cast<plat::Sprite>(_ui->getChildByName(HEAD))) {
            head->removeChildren(0, -1, true);
        }
        _ui->dispose();
        _ui.reset();
    }
    removeFromParent();
    removeAllEventListeners();
    plat::Sprite::dispose();
    // The holder is emptied only when it holds this very bar.
    if (instance().get() == this) {
        instance().reset();
    }
}

} // namespace vk::mobile::view
