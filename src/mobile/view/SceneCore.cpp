#include "mobile/view/SceneCore.h"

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

} // namespace vk::mobile::view
