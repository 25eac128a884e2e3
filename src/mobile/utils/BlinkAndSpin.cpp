/*
 * Drives two lists of display objects from the main frame clock: one shares a single alpha, the
 * other is turned step by step. join adds an entry with a listener for leaving the stage and gets
 * this object onto the clock; advanceTime drops dead entries, applies the whole steps due and
 * leaves the clock once both lists are empty. Entries hold weak pointers, so being listed does not
 * keep an object alive.
 */
#include "mobile/utils/BlinkAndSpin.h"

#include "platform/core/Event.h"
#include "platform/core/FrameClock.h"
#include "platform/display/DisplayObject.h"

#include <algorithm>

namespace vk::mobile::utils {

namespace {
std::unique_ptr<BlinkAndSpin>& slot()
{
    static std::unique_ptr<BlinkAndSpin> instance;
    return instance;
}
} // namespace

BlinkAndSpin& BlinkAndSpin::instance()
{
    if (!slot()) {
        slot().reset(new BlinkAndSpin());
    }
    return *slot();
}

void BlinkAndSpin::destroyInstance()
{
    slot().reset();
}

BlinkAndSpin::~BlinkAndSpin()
{
    // The listeners capture this, so they must be gone before it is. Only these are removed; the
    // objects keep their others.
    for (auto* list : {&_blink, &_spin}) {
        for (const Entry& entry : *list) {
            if (auto object = entry.object.lock()) {
                object->removeEventListener(entry.listener);
            }
        }
    }
}

bool BlinkAndSpin::blinking(const plat::DisplayObject* d) const
{
    return std::any_of(_blink.begin(), _blink.end(), [d](const Entry& e) { return e.key == d; });
}

bool BlinkAndSpin::spinning(const plat::DisplayObject* d) const
{
    return std::any_of(_spin.begin(), _spin.end(), [d](const Entry& e) { return e.key == d; });
}

void BlinkAndSpin::blink(const std::shared_ptr<plat::DisplayObject>& d)
{
    if (!d) {
        return;
    }
    // Taken out directly, not by a made-up "left the stage" notice: that notice would strip the
    // object of every listener and reach whoever else waits for it to leave the stage.
    takeOut(_spin, d.get(), true);
    takeOut(_blink, d.get(), true);
    // Joining after both removals leaves d with exactly one entry and one of this class's
    // listeners.
    join(_blink, d);
    d->setAlpha(_alpha);
}

void BlinkAndSpin::rotate(const std::shared_ptr<plat::DisplayObject>& d)
{
    if (d) {
        // Earlier entries are not taken out, so d can spin and blink together; a second rotate
        // adds a second entry and doubles its turn per step.
        join(_spin, d);
    }
}

void BlinkAndSpin::join(std::vector<Entry>& list, const std::shared_ptr<plat::DisplayObject>& d)
{
    Entry entry{d, d.get(), 0};
    const plat::DisplayObject* key = d.get();
    // Captures the bare address, used only for comparison; a shared_ptr here would let the
    // object's own listener keep it alive.
    entry.listener =
        d->addEventListener(plat::Event::REMOVED_FROM_STAGE, [this, key](plat::Event&) { remove(key); });
    list.push_back(entry);
    if (clock() != &plat::FrameClock::main()) {
        plat::FrameClock::main().add(this);
    }
}

bool BlinkAndSpin::takeOut(std::vector<Entry>& list, const plat::DisplayObject* key, bool dropListener)
{
    auto it = std::find_if(list.begin(), list.end(), [key](const Entry& e) { return e.key == key; });
    if (it == list.end()) {
        return false;
    }
    if (dropListener) {
        if (auto object = it->object.lock()) {
            object->removeEventListener(it->listener);
        }
    }
    list.erase(it);
    return true;
}

void BlinkAndSpin::remove(const plat::DisplayObject* target)
{
    for (auto* list : {&_spin, &_blink}) {
        auto it =
            std::find_if(list->begin(), list->end(), [target](const Entry& e) { return e.key == target; });
        if (it == list->end()) {
            continue;
        }
        // Locked before the erase, which destroys the entry that it points into.
        std::shared_ptr<plat::DisplayObject> object = it->object.lock();
        list->erase(it);
        if (object) {
            object->removeAllEventListeners();
        }
    }
    leaveClockWhenIdle();
}

void BlinkAndSpin::dispose()
{
    if (clock()) {
        clock()->remove(this);
    }
    // The lists are emptied before any object is touched, so a call back into this class during
    // disposal cannot disturb the loop over all.
    std::vector<Entry> all = std::move(_spin);
    all.insert(all.end(), _blink.begin(), _blink.end());
    _spin.clear();
    _blink.clear();
    _steps.reset();
    for (const Entry& entry : all) {
        if (auto object = entry.object.lock()) {
            object->removeAllEventListeners();
            object->dispose();
        }
    }
}

void BlinkAndSpin::dropGone(std::vector<Entry>& list)
{
    // A disposed object may still be owned elsewhere, so an expired pointer alone is not a
    // sufficient test.
    std::erase_if(list, [](const Entry& e) {
        auto object = e.object.lock();
        return !object || object->isDisposed();
    });
}

void BlinkAndSpin::leaveClockWhenIdle()
{
    if (_spin.empty() && _blink.empty() && clock()) {
        clock()->remove(this);
        // Drops the leftover fraction of a step, so the next object to join does not inherit it.
        _steps.reset();
    }
}

void BlinkAndSpin::showAlpha() const
{
    for (const Entry& entry : _blink) {
        if (auto object = entry.object.lock()) {
            object->setAlpha(_alpha);
        }
    }
}

void BlinkAndSpin::advanceTime(double seconds)
{
    // Objects dropped or disposed without leaving the stage would otherwise stay forever.
    dropGone(_spin);
    dropGone(_blink);
    // May be 0 on a short frame; a frame of 1/30 s normally gives 2, turning a spinner by 2 * 3.14
    // / 60, about 0.105 radians.
    const int steps = _steps.take(seconds);
    for (int i = 0; i < steps; ++i) {
        for (const Entry& entry : _spin) {
            if (auto object = entry.object.lock()) {
                object->setRotation(object->rotation() + SPIN_STEP);
            }
        }
        // With nothing blinking the alpha stands still, and the next blink picks it up from there.
        if (!_blink.empty()) {
            // Tested before the step is added, so alpha may pass a bound by about one step:
            // falling from 0.02 it reaches -0.02, then the sign flips and it returns to 0.02.
            if (_alpha > 1.0 || _alpha < 0.0) {
                _step = -_step;
            }
            _alpha += _step;
        }
    }
    showAlpha();
    leaveClockWhenIdle();
}

} // namespace vk::mobile::utils
