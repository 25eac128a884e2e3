// The story dialog: two speech boxes over the darkened village, lines by speaker, taps to go on.
#include "mobile/view/DialogPanel.h"

#include "controller/GameManager.h"
#include "controller/QuestManager.h"
#include "data/Config.h"
#include "data/NPCData.h"
#include "mobile/elements/AssetIcon.h"
#include "mobile/utils/AssetManifest.h"
#include "mobile/utils/UICreator.h"
#include "platform/core/FrameClock.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenRunner.h"
#include "utils/Logger.h"

#include <nlohmann/json.hpp>

namespace vk::mobile::view {

using data::Config;
using nlohmann::json;
using utils::UICreator;

namespace {

// Where each box's parts stand on the stage.
struct BoxPlace
{
    double panelX, panelY;
    double headX, headY, headScaleX;
    double textX, textY;
    bool tabOnLeft; // the tap hint in the panel's bottom-left corner, else its bottom-right
};
constexpr BoxPlace PLACES[2] = {
    {200, 130, 850, 280, -1, 230, 150, true}, // top: the speaker on the right, facing left
    {110, 400, 110, 320, 1, 140, 420, false}, // bottom: the speaker on the left
};
constexpr double PANEL_WIDTH = 650;
constexpr double PANEL_HEIGHT = 150;
constexpr double TEXT_WIDTH = 590;
constexpr double TEXT_HEIGHT = 110;
constexpr double TEXT_SIZE = 24;
constexpr double TAB_FPS = 4;

double now()
{
    return plat::FrameClock::main().elapsed();
}

} // namespace

// Built on the first call and kept for the program's life, so the reference stays good.
const utils::AssetManifest& DialogPanel::assets()
{
    static const utils::AssetManifest list{
        .owner = NAME, .textures = {BOX_TEXTURE, BACKDROP, FRAME_TEXTURE}, .frames = {TAB_FRAMES}};
    return list;
}

DialogPanel::DialogPanel()
{
    setName(NAME);
}

DialogPanel::~DialogPanel() = default;

// The body runs once. showDialog() calls it too, so a line may come before anyone has called
// show(). The boxes stay off the display list until popIn() adds them, after the mask and the
// backdrop.
void DialogPanel::show()
{
    if (_built) {
        return;
    }
    _built = true;
    UICreator::addBackgroundMask(*this);
    for (int i = 0; i < 2; ++i) {
        _boxes[static_cast<std::size_t>(i)] = buildBox(i);
    }
    json backdrop = json::array({{{"type", UICreator::IMAGE},
                                  {"name", BACKDROP},
                                  {"texture", BACKDROP},
                                  {"width", Config::STAGE_WIDTH},
                                  {"height", Config::STAGE_HEIGHT},
                                  {"alpha", BACKDROP_ALPHA}}});
    UICreator::create(*this, backdrop);
}

DialogPanel::Box DialogPanel::buildBox(int index)
{
    const BoxPlace& at = PLACES[index];
    Box box;
    box.sprite = std::make_shared<plat::Sprite>();
    box.sprite->setName("box" + std::to_string(index));
    json parts = json::array({
        {{"type", UICreator::IMAGE},
         {"name", "panel"},
         {"texture", BOX_TEXTURE},
         {"x", at.panelX},
         {"y", at.panelY},
         {"width", PANEL_WIDTH},
         {"height", PANEL_HEIGHT},
         {"alpha", BOX_ALPHA}},
        {{"type", UICreator::IMAGE},
         {"name", "frame"},
         {"texture", FRAME_TEXTURE},
         {"x", at.panelX},
         {"y", at.panelY}},
        {{"type", UICreator::CONTAINER},
         {"name", HEAD},
         {"x", at.headX},
         {"y", at.headY},
         {"scaleX", at.headScaleX}},
        {{"type", UICreator::TEXT_FIELD_EXTENDED},
         {"name", TEXT},
         {"x", at.textX},
         {"y", at.textY},
         {"width", TEXT_WIDTH},
         {"height", TEXT_HEIGHT},
         {"fontSize", TEXT_SIZE}},
        {{"type", UICreator::MOVIE_CLIP},
         {"name", TAB_FRAMES},
         {"texture", TAB_FRAMES},
         {"frameRate", TAB_FPS}},
    });
    UICreator::create(*box.sprite, parts);
    for (const char* part : {"panel", "frame"}) {
        if (auto image = box.sprite->getChildByName(part)) {
            image->setTouchable(false);
        }
    }
    box.head = std::dynamic_pointer_cast<plat::Sprite>(box.sprite->getChildByName(HEAD));
    box.text = std::dynamic_pointer_cast<plat::TextField>(box.sprite->getChildByName(TEXT));
    if (std::shared_ptr<plat::DisplayObject> tab = box.sprite->getChildByName(TAB_FRAMES)) {
        tab->setTouchable(false);
        // Placed after creation because the hint's own size is needed. In the bottom box its right
        // edge comes to 110 + 650 = 760 and its foot to 400 + 150 = 550.
        tab->setX(at.tabOnLeft ? at.panelX : at.panelX + PANEL_WIDTH - tab->width());
        tab->setY(at.panelY + PANEL_HEIGHT - tab->height());
    }
    // The box grows from its middle when it pops in.
    const double cx = at.panelX + PANEL_WIDTH / 2;
    const double cy = at.panelY + PANEL_HEIGHT / 2;
    // Pivot and position are the same point, so at scale 1 the parts stand exactly at the stage
    // coordinates in PLACES. For the top box that point is 200 + 650 / 2 = 525 and 130 + 150 / 2 =
    // 205.
    box.sprite->setPivotX(cx);
    box.sprite->setPivotY(cy);
    box.sprite->setX(cx);
    box.sprite->setY(cy);
    return box;
}

// _currentBox starts at 1 and each change of speaker flips it, so a story's first line lands in
// box 0. If speaker 7 opens there and 9 answers, box 0 is dimmed to 0.4 and box 1 takes the line;
// when 7 speaks again the two swap.
void DialogPanel::showDialog(int npc, const std::string& text)
{
    show();
    Box& current = _boxes[static_cast<std::size_t>(_currentBox)];
    // The same speaker goes on in the same box; a story's first line opens a box whoever speaks.
    if (npc == _currentSpeaker && current.sprite->parent() == this) {
        current.text->setText(text);
    } else {
        _currentSpeaker = npc;
        // A pop still running would go on pulling scale and alpha to 1 and undo the dimming. The
        // scale is set by hand because the pop may have been cut short halfway.
        plat::TweenRunner::main().removeTweens(current.sprite.get());
        current.sprite->setScale(1);
        current.sprite->setAlpha(DIMMED_ALPHA);
        _currentBox = 1 - _currentBox;
        Box& next = _boxes[static_cast<std::size_t>(_currentBox)];
        next.text->setText(text);
        showSpeaker(next, npc);
        popIn(next);
    }
    _awaitingLine = false;
    _lineShownAt = now();
    vk::utils::Logger::info("DialogPanel", "showDialog :: npc >> %s", npc);
    // Taps count from the first line on; the flag keeps later lines from adding the listener
    // again.
    if (!_listening) {
        _listening = true;
        addEventListener(plat::TouchEvent::TOUCH, [this](plat::Event& e) { onTouch(e); });
    }
}

// The old head goes first, so the holder stays empty for npc 0, for an NPC without a row or a head
// icon, and when there is no game manager.
void DialogPanel::showSpeaker(Box& box, int npc)
{
    if (!box.head) {
        return;
    }
    box.head->removeChildren(0, -1, true);
    const controller::GameManager* hub = controller::GameManager::i();
    const data::NPCRow* row = hub && npc != 0 ? hub->getNPCData(npc) : nullptr;
    if (row && row->head > 0) {
        box.head->addChild(elements::AssetIcon::create(row->head));
    }
}

void DialogPanel::popIn(Box& box)
{
    plat::TweenRunner& tweens = plat::TweenRunner::main();
    tweens.removeTweens(box.sprite.get());
    // A box already on the dialog is brightened at once, which undoes the dimming or an unfinished
    // pop; only a box coming from off the dialog grows in.
    if (box.sprite->parent() == this) {
        box.sprite->setScale(1);
        box.sprite->setAlpha(1);
        return;
    }
    box.sprite->setScale(0);
    box.sprite->setAlpha(0);
    addChild(box.sprite);
    auto tween = tweens.tween(plat::TweenTarget(std::weak_ptr<plat::DisplayObject>(box.sprite)), POP_SECONDS);
    tween->scaleTo(1).fadeTo(1);
}

void DialogPanel::onTouch(plat::Event& e)
{
    const plat::TouchEvent* touches = plat::TouchEvent::from(e);
    if (!touches || !touches->getTouch(this, plat::TouchPhase::Ended)) {
        return;
    }
    // One step per line: a tap that asked for the next line, or a second tap right after a line
    // came, does not move the story on again.
    if (_awaitingLine || now() - _lineShownAt < READ_GUARD - 1e-9) {
        // With a guard of 0.3 s, a line shown at 10.0 ignores a tap at 10.2 and takes one at 10.3;
        // the 1e-9 lets that one through when rounding leaves the difference a hair under 0.3.
        return;
    }
    // Set before the call, because runQuest() may bring the next line within it and showDialog()
    // then clears the flag. Set afterwards, it would stay up and block the following taps.
    _awaitingLine = true;
    // The step may also end this dialog, so the token is checked before a member is touched again.
    const std::weak_ptr<int> alive = aliveToken();
    const bool goesOn = controller::QuestManager::getInstance().runQuest();
    if (!alive.expired() && !goesOn) {
        // Nothing is on its way: the next tap may ask again.
        _awaitingLine = false;
    }
}

// Box and speaker go back to their starting values, so the next story opens in the top box. _built
// and _listening stay set, since the boxes and the listener are kept.
void DialogPanel::hide()
{
    removeFromParent();
    _currentBox = 1;
    _currentSpeaker = 0;
    for (Box& box : _boxes) {
        if (!box.sprite) {
            continue;
        }
        plat::TweenRunner::main().removeTweens(box.sprite.get());
        box.sprite->removeFromParent();
        if (box.head) {
            box.head->removeChildren(0, -1, true);
        }
    }
}

void DialogPanel::close()
{
    // Leaving the parent may drop the last reference to this dialog, and this one holds it until
    // the method returns. weak_from_this() gives null for a dialog not held by a shared_ptr, where
    // shared_from_this() would throw.
    const std::shared_ptr<plat::DisplayObject> keep = weak_from_this().lock();
    for (Box& box : _boxes) {
        if (box.sprite) {
            plat::TweenRunner::main().removeTweens(box.sprite.get());
            box.sprite->removeFromParent(true);
        }
        box = {};
    }
    removeFromParent(true);
}

void DialogPanel::dispose()
{
    // Boxes off the dialog (after a hide) are not its children: they go with it all the same.
    for (Box& box : _boxes) {
        if (box.sprite) {
            plat::TweenRunner::main().removeTweens(box.sprite.get());
            // A box still on the dialog is left to Sprite::dispose() below, together with the
            // other children.
            if (box.sprite->parent() != this) {
                box.sprite->dispose();
            }
        }
        box = {};
    }
    plat::Sprite::dispose();
}

} // namespace vk::mobile::view
