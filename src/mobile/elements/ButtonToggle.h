// A check box with a label: the box, a tick while it is on, and a label field to its right. The
// owner handles the touch and calls toggle() or sets isToggle.
#pragma once

#include "platform/display/Sprite.h"

#include <memory>
#include <string>

namespace vk::mobile::elements {

class TextFieldExtended;

class ButtonToggle : public plat::Sprite
{
public:
    static constexpr const char* TICK_NAME = "toggle_tick";
    static constexpr const char* LABEL_NAME = "lable";
    static constexpr double PART_SCALE = 0.7;

    explicit ButtonToggle(bool isToggle = false);

    bool isToggle() const { return _on; }
    // On adds the tick (once); off removes and disposes it.
    void setIsToggle(bool on);
    void toggle() { setIsToggle(!_on); }

    // The first call adds the label field; every call writes its text.
    void setLable(const std::string& text);
    const std::shared_ptr<TextFieldExtended>& lable() const { return _label; }

private:
    bool _on = false;
    std::shared_ptr<plat::DisplayObject> _tick;
    std::shared_ptr<TextFieldExtended> _label;
};

} // namespace vk::mobile::elements
