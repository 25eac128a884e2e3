// The picture of one field trap. Made by class name with no arguments and then given the trap's
// table id (attach) before any other call, so that another view package can stand in.
#pragma once

#include <functional>
#include <string>

namespace vk::view {

class ITrapView
{
public:
    // The event dispatched when the animation started by play() ends.
    static constexpr const char* EVT_COMPLETE = "complete";

    virtual ~ITrapView() = default;

    // The trap table id whose pictures and sound the view shows; called once, first.
    virtual void attach(int trapId) = 0;
    // Shows the view (also when hidden) and plays the trap's animation and sound once.
    virtual void play() = 0;
    // Releases the view and takes it off the field.
    virtual void dispose() = 0;
    // Adds a listener; "complete" comes when the animation started by play() ends.
    virtual void addEventListener(const std::string& type, std::function<void()> listener) = 0;
    // Invisible until the next play() (traps hidden until they fire).
    virtual void hide() = 0;
    // Takes the view off the field without releasing it.
    virtual void removeParents() = 0;
};

} // namespace vk::view
