#include "mobile/view/SceneCore.h"

#include "mobile/utils/UICreator.h"
#include "platform/display/Button.h"
#include "platform/display/TouchEvent.h"

namespace vk::mobile::view {

void SceneCore::close()
{
    removeFromParent(true);
}

void SceneCore::enableInput()
{
    addEventListener(plat::TouchEvent::TOUCH, [this](plat::Event& event) {
        if (const plat::TouchEvent* touch = plat::TouchEvent::from(event)) {
            inputEvent(*touch);
        }
    });
}

void SceneCore::disableInput()
{
    removeAllEventListeners();
}

plat::Button* SceneCore::endedOnButton(const plat::TouchEvent& event) const
{
    for (const plat::Touch& touch : event.touches()) {
        if (touch.phase != plat::TouchPhase::Ended) {
            continue;
        }
        plat::Button* button = utils::UICreator::isButtonTouch(&touch);
        if (button && button->parent() == this &&
            button->getBounds(nullptr).contains(touch.globalX, touch.globalY)) {
            return button;
        }
    }
    return nullptr;
}

} // namespace vk::mobile::view
