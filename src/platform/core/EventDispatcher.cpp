/*
 * Keeps listeners in one list, in the order they were added, and runs those whose type matches an
 * event, then climbs the bubbleParent() chain when the event bubbles. A dispatch works from a
 * snapshot of handles and looks each one up again just before its call, so a listener may add or
 * remove listeners, or destroy the dispatcher, while the dispatch is under way.
 */
#include "platform/core/EventDispatcher.h"

#include <algorithm>
#include <array>
#include <span>

namespace plat {

EventDispatcher::~EventDispatcher() = default;

ListenerId EventDispatcher::nextId()
{
    // One counter serves all dispatchers, so a handle from one object never matches an entry of
    // another. The first handle is 1, so 0 is not given to the first listeners.
    static ListenerId counter = 0;
    return ++counter;
}

ListenerId EventDispatcher::addEventListener(const std::string& type, Listener listener)
{
    ListenerId id = nextId();
    _entries.push_back({id, type, std::make_shared<Listener>(std::move(listener)), {}, false});
    return id;
}

ListenerId EventDispatcher::addOnceListener(const std::string& type, Listener listener)
{
    ListenerId id = nextId();
    // The shared pointer stays null here; invokeListeners() picks the field by the once flag and
    // must not dereference it for such an entry.
    _entries.push_back({id, type, nullptr, std::move(listener), true});
    return id;
}

void EventDispatcher::removeEventListener(ListenerId id)
{
    std::erase_if(_entries, [id](const Entry& e) { return e.id == id; });
}

void EventDispatcher::removeEventListeners(const std::string& type)
{
    std::erase_if(_entries, [&type](const Entry& e) { return e.type == type; });
}

void EventDispatcher::removeAllEventListeners()
{
    _entries.clear();
}

bool EventDispatcher::hasEventListener(const std::string& type) const
{
    return listenerCount(type) > 0;
}

std::size_t EventDispatcher::listenerCount(const std::string& type) const
{
    return static_cast<std::size_t>(
        std::count_if(_entries.begin(), _entries.end(), [&type](const Entry& e) { return e.type == type; }));
}

std::vector<ListenerId> EventDispatcher::listenerIds(const std::string& type) const
{
    std::vector<ListenerId> ids;
    for (const Entry& e : _entries) {
        if (e.type == type) {
            ids.push_back(e.id);
        }
    }
    return ids;
}

bool EventDispatcher::invokeListeners(Event& event)
{
    // Snapshot the handles: listeners added now wait for the next dispatch, and listeners
    // removed now are skipped because their handle is gone from _entries. Events are sent every
    // frame (touches, scrolls), so a few handles are kept on the stack, not on the heap.
    constexpr std::size_t INLINE_IDS = 8;
    std::array<ListenerId, INLINE_IDS> inlineIds;
    std::vector<ListenerId> moreIds;
    std::size_t count = 0;
    for (const Entry& e : _entries) {
        if (e.type == event.type()) {
            if (count < INLINE_IDS) {
                inlineIds[count] = e.id;
            } else {
                // The ninth match first copies the eight inline handles over, so moreIds holds the
                // whole list in order: ten matches end as ten handles there, and inlineIds is not
                // read again.
                if (moreIds.empty()) {
                    moreIds.assign(inlineIds.begin(), inlineIds.end());
                }
                moreIds.push_back(e.id);
            }
            ++count;
        }
    }
    if (count == 0) {
        return true;
    }
    const std::span<const ListenerId> ids = count <= INLINE_IDS
                                                ? std::span<const ListenerId>(inlineIds.data(), count)
                                                : std::span<const ListenerId>(moreIds);
    // Held on the stack, because _alive itself cannot be read once a listener has destroyed this
    // object.
    const std::weak_ptr<int> alive = _alive;
    event._currentTarget = this;
    for (ListenerId id : ids) {
        // Searched afresh for each handle: the previous listener may have changed _entries, which
        // invalidates iterators and positions.
        auto it = std::find_if(_entries.begin(), _entries.end(), [id](const Entry& e) { return e.id == id; });
        if (it == _entries.end()) {
            continue;
        }
        if (it->once) {
            // Moved out and erased before the call, so a nested dispatch of the same type cannot
            // run it a second time.
            const Listener listener = std::move(it->onceListener);
            _entries.erase(it);
            listener(event);
        } else {
            const std::shared_ptr<Listener> listener = it->listener; // lives on if it removes itself
            (*listener)(event);
        }
        if (alive.expired()) {
            return false;
        }
        if (event.stopsImmediatePropagation()) {
            break;
        }
    }
    return true;
}

void EventDispatcher::dispatchEvent(Event& event)
{
    event._target = this;
    EventDispatcher* current = this;
    while (current) {
        // False means current is gone, so not even its bubbleParent() may be asked and the
        // bubbling ends here.
        if (!current->invokeListeners(event)) {
            return;
        }
        if (!event.bubbles() || event.stopsPropagation()) {
            break;
        }
        // Read after the listeners have run, so a listener that changes the parent also changes
        // the path of this event.
        current = current->bubbleParent();
    }
}

void EventDispatcher::dispatchEventWith(const std::string& type, bool bubbles, std::any data)
{
    Event event(type, bubbles, std::move(data));
    dispatchEvent(event);
}

} // namespace plat
