// Switches that make the server misbehave on purpose, so the game's failure paths can be driven
// end to end: answer a call with an error, a maintenance notice, null data, an HTML page or
// status 500, delay the answer, or drop the connection. Off unless a test or the command line
// adds one.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace server {

enum class SwitchMode
{
    Error,       // {"error": text}; the call is not applied
    Maintenance, // {"maintenance": text}; the call is not applied
    NullData,    // {"data": "null"}; the call is not applied
    Html,        // an HTML page with status 200; the call is not applied
    Status500,   // HTTP status 500; the call is not applied
    Delay,       // the call is applied and its answer held back delayMs
    Drop         // the call is applied and the connection closed before the reply body
};

struct Switch
{
    SwitchMode mode = SwitchMode::Error;
    // The call path it applies to: "*" any call, "prefix*" calls starting so, else the exact path.
    std::string path = "*";
    // Calls it still applies to; 0 = every call until cleared.
    int count = 0;
    int delayMs = 0;
    // The error or maintenance text.
    std::string text;
};

class TestSwitches
{
public:
    void add(Switch entry);
    // Removes every switch and wakes answers held back by a delay.
    void clear();
    // The first switch that applies to path, counting the use; none when no switch applies.
    std::optional<Switch> take(const std::string& path);
    // Holds the calling thread for ms, or until clear() or wakeAll().
    void waitDelay(int ms);
    void wakeAll();

    // "mode[:path[:count[:delayMs]]]", mode one of error, maintenance, null, html, 500, delay, drop.
    static Switch parse(const std::string& spec);
    // {"mode", "path", "count", "delayMs", "text"}, for the admin call.
    static Switch fromJson(const nlohmann::json& object);
    static std::optional<SwitchMode> modeNamed(const std::string& name);

private:
    std::mutex _mutex;
    std::condition_variable _wake;
    std::uint64_t _generation = 0;
    std::vector<Switch> _switches;
};

} // namespace server
