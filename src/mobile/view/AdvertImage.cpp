/*
 * Puts up the mask first and the picture when it arrives, with one flag deciding whether a touch
 * on the mask counts. The constructor hands arrived() to the loader; arrived() either adds the
 * picture and starts the timer that sets _closable, or gives up. Each way out, by touch, failed
 * start or missing picture, ends in leave().
 */
#include "mobile/view/AdvertImage.h"

#include "data/Config.h"
#include "platform/core/FrameClock.h"
#include "platform/display/Image.h"

#include <cmath>

namespace vk::mobile::view {

AdvertImage::AdvertImage(const std::string& url, Activity activity) : PicturePopup(std::move(activity))
{
    setName("adverts");
    // The flag is read at the time of the touch, so touches before the timer has run do nothing.
    addMask(MASK_ALPHA, [this] {
        if (_closable) {
            leave();
        }
    });
    if (!loadPicture("showAds", url,
                     [this](const std::shared_ptr<plat::Texture>& picture) { arrived(picture); })) {
        // Not from inside the caller's call: it adds this to its view afterwards.
        plat::FrameClock::main().delayCall(_owner.bind(std::function<void()>([this] { leave(); })), 0.0);
    }
}

void AdvertImage::arrived(const std::shared_ptr<plat::Texture>& picture)
{
    if (!picture) {
        leave();
        return;
    }
    auto image = std::make_shared<plat::Image>(picture);
    image->setName(PICTURE);
    // Rounded to a whole coordinate: 201 units left over would give 100.5, which becomes 101.
    image->setX(std::round((data::Config::STAGE_WIDTH - image->width()) / 2));
    image->setY(PICTURE_Y);
    addChild(image);
    // The delay counts from the picture's arrival, not from the construction, so a slow load does
    // not use it up.
    plat::FrameClock::main().delayCall(_owner.bind(std::function<void()>([this] { _closable = true; })),
                                       CLOSE_AFTER);
}

void AdvertImage::leave()
{
    // Held through the removal: the view may be its last owner.
    std::shared_ptr<plat::DisplayObject> self = shared_from_this();
    removeFromParent(true);
}

} // namespace vk::mobile::view
