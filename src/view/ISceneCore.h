// The contract of every scene: shown by the root stage right after it is made, closed by the next
// scene change, and with touch input that can be switched on and off.
#pragma once

namespace vk::view {

class ISceneCore
{
public:
    virtual ~ISceneCore() = default;

    // Called right after the scene is made; the scene starts loading its assets here.
    virtual void show() = 0;
    // Called on the old scene by the next scene change; the scene removes and disposes itself.
    virtual void close() = 0;
    virtual void enableInput() = 0;
    virtual void disableInput() = 0;
};

} // namespace vk::view
