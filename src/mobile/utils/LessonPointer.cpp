/*
 * Logs the point on screen that a lesson pointer aims at, once the target is on the stage and its
 * parents have stopped moving. Both log overloads end in logWhenStill, which reschedules itself on
 * the frame clock until that holds or the wait runs out.
 */
#include "mobile/utils/LessonPointer.h"

#include "platform/core/FrameClock.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Sprite.h"
#include "platform/tween/TweenRunner.h"
#include "utils/Logger.h"

namespace vk::mobile::utils {

namespace {

constexpr const char* SOURCE = "LessonPointer";
constexpr double FRAME = 1.0 / 60;

// Starts at the parent, so tweens on the target itself do not delay the log.
bool parentsMove(const plat::DisplayObject& target)
{
    const plat::TweenRunner& tweens = plat::TweenRunner::main();
    for (const plat::DisplayObject* at = target.parent(); at; at = at->parent()) {
        if (tweens.hasTweens(at)) {
            return true;
        }
    }
    return false;
}

void logWhenStill(const std::string& what, const LessonPointer::Finder& find,
                  std::optional<plat::Point> local, double waited)
{
    // Looked up again on each try, so a target that appears late or is replaced is still found.
    const std::shared_ptr<plat::DisplayObject> target = find();
    const bool shown = target && target->stage() != nullptr;
    // When time runs out, a target still moving is logged where it is, while one not on stage is
    // passed over silently.
    if ((!shown || parentsMove(*target)) && waited < LessonPointer::MAX_WAIT_SECONDS) {
        plat::FrameClock::main().delayCall(
            [what, find, local, waited] { logWhenStill(what, find, local, waited + FRAME); }, FRAME);
        return;
    }
    if (!shown) {
        return;
    }
    plat::Point at;
    if (local) {
        at = target->localToGlobal(*local);
    } else {
        const plat::Rectangle bounds = target->getBounds(nullptr);
        // The middle of the box: x 10 and width 40 give 30.
        at = {bounds.x + bounds.width / 2, bounds.y + bounds.height / 2};
    }
    vk::utils::Logger::info(SOURCE, "points at >> %s %s %s", what, static_cast<int>(at.x),
                            static_cast<int>(at.y));
}

} // namespace

void LessonPointer::log(const std::string& what, const std::shared_ptr<plat::DisplayObject>& target,
                        std::optional<plat::Point> local)
{
    if (target) {
        // Held weakly, so waiting does not keep the target alive.
        const std::weak_ptr<plat::DisplayObject> weak = target;
        logWhenStill(
            what, [weak] { return weak.lock(); }, local, 0);
    }
}

void LessonPointer::log(const std::string& what, Finder find, std::optional<plat::Point> local)
{
    // Calling an empty std::function would throw.
    if (find) {
        logWhenStill(what, find, local, 0);
    }
}

} // namespace vk::mobile::utils
