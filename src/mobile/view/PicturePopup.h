// What the help viewer and the advert picture share: a picture from the asset server loaded
// while the network indicator shows (off again when it arrives, or when the popup goes first),
// and a mask of their own that a touch ending on it answers.
#pragma once

#include "platform/core/OwnerToken.h"
#include "platform/display/Sprite.h"

#include <functional>
#include <memory>
#include <string>

namespace plat {
class Texture;
}

namespace vk::mobile::view {

class PicturePopup : public plat::Sprite
{
public:
    // Network activity on (true) and off (false) around the picture's load.
    using Activity = std::function<void(bool on)>;

    explicit PicturePopup(Activity activity) : _activity(std::move(activity)) {}

    // True while the picture is on its way.
    bool loading() const { return _loading; }

    void dispose() override;

protected:
    plat::Owner _owner;

    // Puts a mask of that alpha under everything; onTouchEnd runs when a touch ends on it.
    std::shared_ptr<plat::DisplayObject> addMask(double alpha, std::function<void()> onTouchEnd);
    // Loads url (logged as operation); arrived gets the picture or null, unless this popup has
    // gone. False when the url was refused: arrived never runs.
    bool loadPicture(const std::string& operation, const std::string& url,
                     std::function<void(const std::shared_ptr<plat::Texture>&)> arrived);
    void stopActivity();

private:
    Activity _activity;
    bool _loading = false;
};

} // namespace vk::mobile::view
