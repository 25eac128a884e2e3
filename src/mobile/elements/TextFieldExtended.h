// The game's text field: a bitmap-font text box in "GameFont" unless told otherwise, centred both
// ways, with a count animation that runs its shown number to a new value.
#pragma once

#include "platform/display/TextField.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace plat {
class Tween;
}

namespace vk::mobile::elements {

class TextFieldExtended : public plat::TextField
{
public:
    // Seconds a count takes.
    static constexpr double COUNT_DURATION = 1.0;
    // How far the "cn" language's text shadow is softened, and how dark its soft edge stays.
    static constexpr double SHADOW_BLUR = 4.0;
    static constexpr double SHADOW_STRENGTH = 5.0;

    // An empty fontName means Config::FONT_NAME. With the "cn" language the text gets a drop
    // shadow.
    TextFieldExtended(double width, double height, std::string text = "", std::string fontName = "",
                      double fontSize = 12.0, std::uint32_t color = 0xFFFFFF, bool bold = false);

    // Counts the shown number (its text cut to an integer; 0 when it is not a number) to
    // newValue over one second of the frame clock, then shows newValue exactly and calls
    // onComplete.
    void tweenValue(int newValue, std::function<void()> onComplete = nullptr);
    // The value the last count started from.
    int countStart() const { return _countStart; }

    void dispose() override;

private:
    int _countStart = 0;
};

} // namespace vk::mobile::elements
