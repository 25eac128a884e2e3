// An event: a string type, an optional data value, and the objects it was sent from and to.
#pragma once

#include <any>
#include <string>
#include <utility>

namespace plat {

class EventDispatcher;

class Event
{
public:
    // Common event types of the platform layer.
    static constexpr const char* COMPLETE = "complete";
    static constexpr const char* CHANGE = "change";
    static constexpr const char* ADDED = "added";
    static constexpr const char* ADDED_TO_STAGE = "addedToStage";
    static constexpr const char* REMOVED = "removed";
    static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
    static constexpr const char* TRIGGERED = "triggered";
    static constexpr const char* ENTER_FRAME = "enterFrame";
    static constexpr const char* IO_ERROR = "ioError";

    explicit Event(std::string type, bool bubbles = false, std::any data = {})
        : _type(std::move(type)), _bubbles(bubbles), _data(std::move(data))
    {
    }

    const std::string& type() const { return _type; }
    bool bubbles() const { return _bubbles; }
    const std::any& data() const { return _data; }

    // The data as T, or fallback when it holds something else.
    template <class T> T dataAs(T fallback = T{}) const
    {
        if (const T* value = std::any_cast<T>(&_data)) {
            return *value;
        }
        return fallback;
    }

    // The object that dispatched the event first, and the one whose listeners run now.
    EventDispatcher* target() const { return _target; }
    EventDispatcher* currentTarget() const { return _currentTarget; }

    // Stops bubbling after the listeners of the current target have run.
    void stopPropagation() { _stopsPropagation = true; }
    // Stops bubbling and also skips the remaining listeners of the current target.
    void stopImmediatePropagation()
    {
        _stopsPropagation = true;
        _stopsImmediatePropagation = true;
    }
    bool stopsPropagation() const { return _stopsPropagation; }
    bool stopsImmediatePropagation() const { return _stopsImmediatePropagation; }

private:
    friend class EventDispatcher;

    std::string _type;
    bool _bubbles = false;
    std::any _data;
    EventDispatcher* _target = nullptr;
    EventDispatcher* _currentTarget = nullptr;
    bool _stopsPropagation = false;
    bool _stopsImmediatePropagation = false;
};

} // namespace plat
