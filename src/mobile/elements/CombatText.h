// The floating numbers and words over one battle unit: each text rises and drifts outward, falls
// back below its start and fades out during its second second; texts in a row go to alternate
// sides, so a damage figure and an effect name shown together do not cover each other.
#pragma once

#include "platform/core/OwnerToken.h"
#include "platform/display/Sprite.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vk::mobile::elements {

class CombatText : public plat::Sprite
{
public:
    // How far a text travels; the character view places the container by it above the head.
    static constexpr double SCORLL_DISTANCE = 60;
    static constexpr double FIELD_WIDTH = 150;
    static constexpr double FIELD_HEIGHT = 48;
    static constexpr double FONT_SIZE = 48;
    // Seconds a text is on screen; it fades during the last FADE_SECONDS of them.
    static constexpr double LIFE_SECONDS = 2;
    static constexpr double FADE_SECONDS = 1;
    // The outward drift (x) and the rise (y) are drawn from these ranges, both ends included.
    static constexpr int DRIFT_MIN = 10;
    static constexpr int DRIFT_MAX = 40;
    static constexpr int RISE_MIN = 40;
    static constexpr int RISE_MAX = 100;
    // Where every text ends, below its start.
    static constexpr double END_Y = 20;
    static constexpr std::uint32_t RED = 0xFF0000;

    CombatText();
    ~CombatText() override;

    // Starts one floating text after delay seconds; nothing for an empty text.
    void show(const std::string& msg, std::uint32_t color = RED, double delay = 0);
    // The side the last text went to: 1 right, -1 left (-1 before the first).
    int tweenSide() const { return _tweenSide; }
    // Stops and frees every text still floating or waiting for its delay.
    void dispose() override;

private:
    int _tweenSide = -1;
    // Texts from show() until they are gone, those still waiting for their delay included.
    std::vector<std::shared_ptr<plat::Sprite>> _floating;
    plat::Owner _owner;

    void drop(const plat::Sprite* text);
    void stopAll();
};

} // namespace vk::mobile::elements
