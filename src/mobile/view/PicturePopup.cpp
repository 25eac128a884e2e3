/*
 * Ties a network indicator to one picture load and answers touches on a mask. loadPicture turns
 * the indicator on; the reply, a refused url and dispose all end in stopActivity, which turns it
 * off. The owner's token goes with the request, and dispose resets the owner before the sprite
 * goes.
 */
#include "mobile/view/PicturePopup.h"

#include "mobile/utils/ServerPicture.h"
#include "mobile/utils/UICreator.h"
#include "platform/display/TouchEvent.h"

#include <nlohmann/json.hpp>

namespace vk::mobile::view {

std::shared_ptr<plat::DisplayObject> PicturePopup::addMask(double alpha, std::function<void()> onTouchEnd)
{
    std::shared_ptr<plat::DisplayObject> mask =
        utils::UICreator::addBackgroundMask(*this, nlohmann::json{{"alpha", alpha}});
    // The mask owns this listener, so a shared pointer in it would form a cycle and keep the mask
    // alive.
    std::weak_ptr<plat::DisplayObject> weakMask = mask;
    mask->addEventListener(
        plat::TouchEvent::TOUCH, [weakMask, onTouchEnd = std::move(onTouchEnd)](plat::Event& event) {
            const plat::TouchEvent* touches = plat::TouchEvent::from(event);
            const std::shared_ptr<plat::DisplayObject> shown = weakMask.lock();
            if (touches && shown && onTouchEnd && touches->getTouch(shown.get(), plat::TouchPhase::Ended)) {
                onTouchEnd();
            }
        });
    return mask;
}

bool PicturePopup::loadPicture(const std::string& operation, const std::string& url,
                               std::function<void(const std::shared_ptr<plat::Texture>&)> arrived)
{
    // Set before the request, so a reply within the call itself also finds the flag and ends it.
    _loading = true;
    if (_activity) {
        _activity(true);
    }
    const bool started = utils::ServerPicture::load(
        operation, url, _owner.token(), [this, arrived = std::move(arrived)](const auto& picture) {
            stopActivity();
            if (arrived) {
                arrived(picture);
            }
        });
    if (!started) {
        stopActivity();
    }
    return started;
}

// The flag makes repeated calls harmless: only the first after a load reports false.
void PicturePopup::stopActivity()
{
    if (_loading) {
        _loading = false;
        if (_activity) {
            _activity(false);
        }
    }
}

void PicturePopup::dispose()
{
    // Gone before its picture came: the indicator it turned on goes off with it.
    stopActivity();
    _owner.reset();
    plat::Sprite::dispose();
}

} // namespace vk::mobile::view
