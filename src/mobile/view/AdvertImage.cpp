#include "mobile/view/AdvertImage.h"

#include "data/Config.h"
#include "mobile/utils/ServerPicture.h"
#include "mobile/utils/UICreator.h"
#include "platform/core/FrameClock.h"
#include "platform/display/Image.h"
#include "platform/display/TouchEvent.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace vk::mobile::view {

using nlohmann::json;

AdvertImage::AdvertImage(const std::string& url, Activity activity) : _activity(std::move(activity))
{
    setName("adverts");
    std::shared_ptr<plat::DisplayObject> mask =
        utils::UICreator::addBackgroundMask(*this, json{{"alpha", MASK_ALPHA}});
    std::weak_ptr<plat::DisplayObject> weakMask = mask;
    mask->addEventListener(plat::TouchEvent::TOUCH, [this, weakMask](plat::Event& event) {
        const plat::TouchEvent* touches = plat::TouchEvent::from(event);
        const std::shared_ptr<plat::DisplayObject> shown = weakMask.lock();
        if (_closable && touches && shown && touches->getTouch(shown.get(), plat::TouchPhase::Ended)) {
            leave();
        }
    });

    _loading = true;
    if (_activity) {
        _activity(true);
    }
    const bool started = utils::ServerPicture::load(
        "showAds", url, _owner.token(),
        [this](const std::shared_ptr<plat::Texture>& picture) { arrived(picture); });
    if (!started) {
        stopActivity();
        // Not from inside the caller's call: it adds this to its view afterwards.
        plat::FrameClock::main().delayCall(_owner.bind(std::function<void()>([this] { leave(); })), 0.0);
    }
}

void AdvertImage::arrived(const std::shared_ptr<plat::Texture>& picture)
{
    stopActivity();
    if (!picture) {
        leave();
        return;
    }
    auto image = std::make_shared<plat::Image>(picture);
    image->setName(PICTURE);
    image->setX(std::round((data::Config::STAGE_WIDTH - image->width()) / 2));
    image->setY(PICTURE_Y);
    addChild(image);
    plat::FrameClock::main().delayCall(_owner.bind(std::function<void()>([this] { _closable = true; })),
                                       CLOSE_AFTER);
}

void AdvertImage::stopActivity()
{
    if (_loading) {
        _loading = false;
        if (_activity) {
            _activity(false);
        }
    }
}

void AdvertImage::leave()
{
    // Held through the removal: the view may be its last owner.
    std::shared_ptr<plat::DisplayObject> self = shared_from_this();
    removeFromParent(true);
}

void AdvertImage::dispose()
{
    stopActivity();
    _owner.reset();
    plat::Sprite::dispose();
}

} // namespace vk::mobile::view
