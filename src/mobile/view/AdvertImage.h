// An advert picture over a light mask, centred at the bottom of the stage; two seconds after the
// picture is in, a touch that ends on the mask takes it away (no sound; other popups stay). One
// whose picture cannot be had goes at once rather than leave a mask no one can close.
//
// Children: "bgmask", "advert" (the picture, touchable).
#pragma once

#include "mobile/view/PicturePopup.h"

#include <functional>
#include <memory>
#include <string>

namespace plat {
class Texture;
}

namespace vk::mobile::view {

class AdvertImage : public PicturePopup
{
public:
    static constexpr const char* PICTURE = "advert";
    static constexpr double MASK_ALPHA = 0.3;
    static constexpr double PICTURE_Y = 500;
    static constexpr double CLOSE_AFTER = 2.0;

    // Builds the mask and starts loading the picture at url; the caller adds it to the view.
    AdvertImage(const std::string& url, Activity activity);

    bool closable() const { return _closable; }

private:
    bool _closable = false;

    void arrived(const std::shared_ptr<plat::Texture>& picture);
    void leave();
};

} // namespace vk::mobile::view
