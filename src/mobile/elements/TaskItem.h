// One row of the task panel: a task kind's current goal, the progress towards it, its reward and
// the Claim button once the goal is reached; a kind whose last step is claimed shows that goal
// with "Completed". The row plate ("imgbg") is baked from the symbol "TaskItem" once and shared
// by every row until disposeTextures().
#pragma once

#include "platform/display/Sprite.h"

#include <memory>

namespace plat {
class Texture;
}

namespace vk::mobile::utils {
struct AssetManifest;
}

namespace vk::mobile::elements {

class TaskItem : public plat::Sprite
{
public:
    static constexpr const char* SYMBOL = "TaskItem";
    static constexpr const char* PLATE = "imgbg";
    static constexpr const char* GOAL = "desc";
    static constexpr const char* DONE = "done";
    static constexpr const char* BAR = "pb";
    static constexpr const char* COUNT = "count";
    static constexpr const char* REWARD = "posCurrency";
    static constexpr const char* BTN_CLAIM = "btnClaim";

    static const utils::AssetManifest& assets();

    // The plate every row is drawn on; null leaves the rows without one.
    static void useTextures(std::shared_ptr<plat::Texture> plate);
    static const std::shared_ptr<plat::Texture>& plate();
    static void disposeTextures();

    TaskItem(int type, int step, int amount);

    const int type;
    // The step shown: the current one, or the last of a finished kind.
    const int step;
    const int amount;

    // True when the kind's last step was claimed.
    bool finished() const { return _finished; }
    // The goal of the step shown, 0 when the kind has no row.
    int goal() const { return _goal; }

private:
    bool _finished = false;
    int _goal = 0;

    static int shownStep(int type, int step);
};

} // namespace vk::mobile::elements
