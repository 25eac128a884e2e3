// The story banner of the tutorial: a large drawn line that sweeps in from the right on
// "InfoLayer", holds, sweeps out to the left and is gone 3.2 s after it began, with the boss
// battle sound played twice while it shows.
#pragma once

#include "platform/core/OwnerToken.h"
#include "platform/display/Sprite.h"

#include <functional>
#include <memory>

namespace vk::view {
class IGameStage;
}

namespace vk::mobile::view {

class StoryBanner : public plat::Sprite
{
public:
    static constexpr const char* TEXT_KEY = "popup4";
    static constexpr const char* SOUND_FILE = "assets/sounds/battle/bossbattle.mp3";
    static constexpr const char* SOUND = "bossbattle";
    static constexpr const char* TEXT = "txt";
    static constexpr double WIDTH = 400;
    static constexpr double HEIGHT = 300;
    static constexpr double TOP = 100;
    static constexpr double FONT_SIZE = 60;
    static constexpr std::uint32_t COLOR = 0xFF5500;
    static constexpr double SHIFT = 200;
    static constexpr double MOVE_SECONDS = 1.0;
    static constexpr double HOLD_SECONDS = 1.2;
    static constexpr double TOTAL_SECONDS = MOVE_SECONDS + HOLD_SECONDS + MOVE_SECONDS;

    StoryBanner();

    // Puts the banner on the stage's "InfoLayer" and plays it; onComplete runs once it has left
    // and been released. The banner keeps itself alive while it plays.
    static std::shared_ptr<StoryBanner> play(vk::view::IGameStage& stage, std::function<void()> onComplete);

private:
    plat::Owner _owner;
};

} // namespace vk::mobile::view
