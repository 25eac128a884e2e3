// Listeners by string event type, removable by handle, by type or all at once.
#pragma once

#include "platform/core/Event.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plat {

using ListenerId = std::uint64_t;
using Listener = std::function<void(Event&)>;

class EventDispatcher
{
public:
    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    virtual ~EventDispatcher();

    // Adds a listener and returns its handle. A listener added during a dispatch of the same
    // type first hears the next dispatch.
    ListenerId addEventListener(const std::string& type, Listener listener);
    // Adds a listener that removes itself before it runs for the first time.
    ListenerId addOnceListener(const std::string& type, Listener listener);

    // Removes one listener; a listener removed during a dispatch does not run afterwards.
    void removeEventListener(ListenerId id);
    // Removes every listener of one type.
    void removeEventListeners(const std::string& type);
    // Removes every listener of every type.
    void removeAllEventListeners();

    bool hasEventListener(const std::string& type) const;
    std::size_t listenerCount(const std::string& type) const;
    // The handles of the listeners of one type, in the order they were added.
    std::vector<ListenerId> listenerIds(const std::string& type) const;

    // Sends the event to the listeners of its type (and, for a bubbling event, up the chain of
    // bubbleParent()). Listeners run in the order they were added.
    virtual void dispatchEvent(Event& event);
    void dispatchEventWith(const std::string& type, bool bubbles = false, std::any data = {});

protected:
    // The next dispatcher a bubbling event reaches; display objects return their parent.
    virtual EventDispatcher* bubbleParent() const { return nullptr; }
    // Runs this object's listeners of the event's type only. Returns false when a listener
    // destroyed this object, which must then not be touched again.
    bool invokeListeners(Event& event);
    // Expires when this object is destroyed: code that dispatches in the middle of its own work
    // checks it before touching its members again.
    std::weak_ptr<int> aliveToken() const { return _alive; }

private:
    struct Entry
    {
        ListenerId id;
        std::string type;
        // Shared, so a listener that removes itself lives to its end.
        std::shared_ptr<Listener> listener;
        // A once listener leaves the list before it runs, so it needs no sharing.
        Listener onceListener;
        bool once;
    };

    std::vector<Entry> _entries;
    // Expires with the object, so a dispatch notices a listener that destroyed it.
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
    static ListenerId nextId();
};

} // namespace plat
