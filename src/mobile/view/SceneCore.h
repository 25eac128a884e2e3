// The base of every scene: a display container that the root stage shows after creating it and
// closes at the next scene change. With input on, touches on the scene reach inputEvent.
#pragma once

#include "platform/display/Sprite.h"
#include "view/ISceneCore.h"

#include <functional>
#include <memory>

namespace plat {
class AssetSet;
class Button;
class Owner;
class TouchEvent;
} // namespace plat

namespace vk::mobile::view {

class SceneCore : public plat::Sprite, public vk::view::ISceneCore
{
public:
    // Scenes start loading their assets here; the base does nothing.
    void show() override {}
    // Leaves the stage and is disposed, so that an old scene never lingers under the next one.
    // Scenes that animate out override it.
    void close() override;
    // Redraws what the scene shows from the current state; the base does nothing.
    virtual void refresh() {}
    // Adds the touch listener that calls inputEvent.
    void enableInput() override;
    // Removes every listener of the scene, of any event type.
    void disableInput() override;

protected:
    // A touch on the scene while its input is on; the base ignores it.
    virtual void inputEvent(const plat::TouchEvent& /*event*/) {}
    // The button among the scene's own children that a touch of the event began on and ends on
    // now (a press, not a drag that slid off it), or null.
    plat::Button* endedOnButton(const plat::TouchEvent& event) const;
    // Loads the scene set sceneName under the stage's blank loading overlay; once it is in, the
    // overlay closes, the music stops and ready gets the set. Bound to owner, so a scene closed
    // while loading is never called back.
    static void preloadSilently(const char* sceneName, const plat::Owner& owner,
                                std::function<void(const std::shared_ptr<plat::AssetSet>&)> ready);
};

} // namespace vk::mobile::view
