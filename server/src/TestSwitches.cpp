/*
 * Keeps a mutex-guarded list of deliberate failures and hands out the first one whose pattern fits
 * a call path. Switches come from colon-separated text or from JSON; both routes end in the same
 * range check, which adding to the list repeats. Taking a switch uses up one of its counted calls
 * and gives the caller a copy to act on. A delayed answer waits on a condition variable tied to a
 * generation number, which clearing the list also advances, so held answers are released early.
 */
#include "TestSwitches.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <stdexcept>

namespace server {

namespace {

bool matches(const std::string& pattern, const std::string& path)
{
    if (pattern == "*") {
        return true;
    }
    if (!pattern.empty() && pattern.back() == '*') {
        return path.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0;
    }
    return pattern == path;
}

void checkLimits(const Switch& entry)
{
    // The bounds are inclusive: a delay of 600000 ms and a 200-character path still pass. Count
    // has no upper bound, and 0 is valid because it means unlimited.
    if (entry.count < 0 || entry.delayMs < 0 || entry.delayMs > 600000 || entry.path.empty() ||
        entry.path.size() > 200 || entry.text.size() > 500) {
        throw std::invalid_argument("TestSwitches :: switch out of range");
    }
}

} // namespace

std::optional<SwitchMode> TestSwitches::modeNamed(const std::string& name)
{
    static const std::pair<const char*, SwitchMode> names[] = {
        {"error", SwitchMode::Error},   {"maintenance", SwitchMode::Maintenance},
        {"null", SwitchMode::NullData}, {"html", SwitchMode::Html},
        {"500", SwitchMode::Status500}, {"delay", SwitchMode::Delay},
        {"drop", SwitchMode::Drop}};
    for (const auto& [text, mode] : names) {
        if (name == text) {
            return mode;
        }
    }
    return std::nullopt;
}

void TestSwitches::add(Switch entry)
{
    checkLimits(entry);
    std::lock_guard lock(_mutex);
    _switches.push_back(std::move(entry));
}

void TestSwitches::clear()
{
    {
        std::lock_guard lock(_mutex);
        _switches.clear();
    }
    // wakeAll() locks the same non-recursive mutex, so the block above must release it first.
    wakeAll();
}

std::optional<Switch> TestSwitches::take(const std::string& path)
{
    std::lock_guard lock(_mutex);
    for (auto it = _switches.begin(); it != _switches.end(); ++it) {
        if (!matches(it->path, path)) {
            continue;
        }
        // The copy is made before the erase, which invalidates the iterator. It also carries the
        // count from before this use: a switch with count 1 is returned showing 1 and then
        // removed, while count 0 skips the decrement and stays.
        Switch found = *it;
        if (it->count > 0 && --it->count == 0) {
            _switches.erase(it);
        }
        return found;
    }
    return std::nullopt;
}

void TestSwitches::waitDelay(int ms)
{
    std::unique_lock lock(_mutex);
    // The number is read under the lock, so a wake after this point is seen as a change, and a
    // spurious wakeup is not. The wait releases the mutex, leaving other calls free to take
    // switches meanwhile.
    std::uint64_t generation = _generation;
    _wake.wait_for(lock, std::chrono::milliseconds(ms), [&] { return _generation != generation; });
}

void TestSwitches::wakeAll()
{
    {
        std::lock_guard lock(_mutex);
        ++_generation;
    }
    _wake.notify_all();
}

Switch TestSwitches::parse(const std::string& spec)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        auto colon = spec.find(':', start);
        // At the last field colon is npos, and substr cuts the oversized length to the end of the
        // text. An empty spec still yields one empty part, so parts[0] exists.
        parts.push_back(spec.substr(start, colon - start));
        if (colon == std::string::npos) {
            break;
        }
        start = colon + 1;
    }
    auto mode = modeNamed(parts[0]);
    if (!mode || parts.size() > 4) {
        throw std::invalid_argument("TestSwitches::parse :: not a switch >> " + spec);
    }
    Switch entry;
    entry.mode = *mode;
    try {
        // Missing or empty fields keep the defaults of Switch: "error::3" applies to any path,
        // three times.
        if (parts.size() > 1 && !parts[1].empty()) {
            entry.path = parts[1];
        }
        if (parts.size() > 2 && !parts[2].empty()) {
            entry.count = std::stoi(parts[2]);
        }
        if (parts.size() > 3 && !parts[3].empty()) {
            entry.delayMs = std::stoi(parts[3]);
        }
    } catch (const std::logic_error&) {
        // std::stoi throws invalid_argument or out_of_range, both logic errors, so either one ends
        // in the same message naming the whole spec.
        throw std::invalid_argument("TestSwitches::parse :: not a switch >> " + spec);
    }
    checkLimits(entry);
    return entry;
}

Switch TestSwitches::fromJson(const nlohmann::json& object)
{
    if (!object.is_object() || !object.contains("mode") || !object["mode"].is_string()) {
        throw std::invalid_argument("TestSwitches::fromJson :: mode missing");
    }
    auto mode = modeNamed(object["mode"].get<std::string>());
    if (!mode) {
        throw std::invalid_argument("TestSwitches::fromJson :: unknown mode");
    }
    Switch entry;
    entry.mode = *mode;
    // An absent key leaves the default in place; a key of the wrong type is refused rather than
    // converted.
    auto readText = [&](const char* key, std::string& out) {
        if (object.contains(key)) {
            if (!object[key].is_string()) {
                throw std::invalid_argument(std::string("TestSwitches::fromJson :: not a text >> ") + key);
            }
            out = object[key].get<std::string>();
        }
    };
    auto readInt = [&](const char* key, int& out) {
        if (object.contains(key)) {
            if (!object[key].is_number_integer()) {
                throw std::invalid_argument(std::string("TestSwitches::fromJson :: not an integer >> ") +
                                            key);
            }
            out = object[key].get<int>();
        }
    };
    readText("path", entry.path);
    readText("text", entry.text);
    readInt("count", entry.count);
    readInt("delayMs", entry.delayMs);
    checkLimits(entry);
    return entry;
}

} // namespace server
