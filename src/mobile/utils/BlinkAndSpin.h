// The one pulse every blinking object of the game shares (count badges, upgrade arrows, "New"
// marks, selection highlights): all of them show the same alpha in every frame, sweeping between
// transparent and opaque by 0.04 a step; and the spin that turns objects by just under 3 degrees
// a step. Steps come at the 60 fps rate whatever the frame rate. An object leaves when it leaves
// the stage, and then loses every listener it has.
#pragma once

#include "mobile/utils/FixedStep.h"
#include "platform/core/Animatable.h"
#include "platform/core/EventDispatcher.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace plat {
class DisplayObject;
}

namespace vk::mobile::utils {

class BlinkAndSpin : public plat::Animatable
{
public:
    static constexpr double SPIN_STEP = 3.14 / 60.0;
    static constexpr double ALPHA_STEP = 0.04;

    // The shared object, made on first use; it lives for the rest of the run.
    static BlinkAndSpin& instance();
    // Test hook: forgets the object (its listeners on live objects are removed first).
    static void destroyInstance();
    ~BlinkAndSpin() override;

    // d joins the blink list and shows the common alpha at once. An object already blinking or
    // spinning is taken out of those lists first, and keeps its other listeners.
    void blink(const std::shared_ptr<plat::DisplayObject>& d);
    // d joins the spin list.
    void rotate(const std::shared_ptr<plat::DisplayObject>& d);
    // Takes the first occurrence of target out of the spin list and out of the blink list; each
    // time one is found, target loses every listener it has. Off the clock once both are empty.
    // An object that leaves the stage is removed this way.
    void remove(const plat::DisplayObject* target);
    // Leaves the clock; every object of both lists loses its listeners and is disposed.
    void dispose();

    double commonAlpha() const { return _alpha; }
    double alphaStep() const { return _step; }
    bool blinking(const plat::DisplayObject* d) const;
    bool spinning(const plat::DisplayObject* d) const;
    std::size_t blinkCount() const { return _blink.size(); }
    std::size_t spinCount() const { return _spin.size(); }

    void advanceTime(double seconds) override;

private:
    BlinkAndSpin() = default;

    struct Entry
    {
        std::weak_ptr<plat::DisplayObject> object;
        const plat::DisplayObject* key = nullptr;
        plat::ListenerId listener = 0;
    };

    std::vector<Entry> _blink;
    std::vector<Entry> _spin;
    double _alpha = 1.0;
    double _step = -ALPHA_STEP;
    FixedStep _steps;

    void join(std::vector<Entry>& list, const std::shared_ptr<plat::DisplayObject>& d);
    // Takes the first entry of key out of list; true when there was one. Its listener is removed
    // when dropListener holds.
    static bool takeOut(std::vector<Entry>& list, const plat::DisplayObject* key, bool dropListener);
    static void dropGone(std::vector<Entry>& list);
    void leaveClockWhenIdle();
    void showAlpha() const;
};

} // namespace vk::mobile::utils
