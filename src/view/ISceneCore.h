// The scene contract: the root stage shows a scene right after creating it and closes it at the
// next scene change; the panel manager turns its input off and on around a panel.
#pragma once

namespace vk::view {

class ISceneCore
{
public:
    virtual ~ISceneCore() = default;

    // Called right after creation; scenes start loading their assets here.
    virtual void show() = 0;
    // Called on the old scene by the next scene change; the scene removes and disposes itself.
    virtual void close() = 0;
    virtual void enableInput() = 0;
    virtual void disableInput() = 0;
};

} // namespace vk::view
