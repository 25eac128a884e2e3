// Tells the log where a lesson sends the player's tap, once the control it points at has come to
// rest: scripts that play the game in a real window tap there.
#pragma once

#include "platform/display/Point.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace plat {
class DisplayObject;
}

namespace vk::mobile::utils {

class LessonPointer
{
public:
    // How long a slide-in may take before the place is logged all the same.
    static constexpr double MAX_WAIT_SECONDS = 2.0;
    // The middle of a grid's first cell, in the space of the list that holds it (where the
    // lessons' arrows over a list stand, the cell itself not laid out yet).
    static constexpr double FIRST_CELL_X = 40;
    static constexpr double FIRST_CELL_Y = 40;

    // Logs "points at >> <what> <x> <y>", the stage point of local (a point in the target's own
    // space; the centre of its bounds when none), on the first frame that nothing above the target
    // moves by a tween (its own bob or blink is left alone). Nothing is logged for a target that
    // left the stage meanwhile.
    static void log(const std::string& what, const std::shared_ptr<plat::DisplayObject>& target,
                    std::optional<plat::Point> local = std::nullopt);
    // The same for a target that a screen builds later: find gives it, or null while not yet
    // there (asked each frame, within the same wait).
    using Finder = std::function<std::shared_ptr<plat::DisplayObject>()>;
    static void log(const std::string& what, Finder find, std::optional<plat::Point> local = std::nullopt);
};

} // namespace vk::mobile::utils
