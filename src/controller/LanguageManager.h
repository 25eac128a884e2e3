// The language table: every text the game shows, looked up by key. Filled once at start from
// the language file, whose prefixed lines also write the display names of the static tables.
#pragma once

#include "data/lang/EN.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace vk::controller {

class LanguageManager
{
public:
    static LanguageManager& getInstance();

    // Reads "assets/lang/" + language + ".txt" under the application directory through a file
    // loader, parses it and then calls onComplete, on a later frame. An unreadable file leaves the
    // store empty; the callback still runs.
    void init(std::function<void()> onComplete = nullptr);
    // The file init reads.
    static std::filesystem::path languageFile();

    // Parses the text of a language file into the store and the static tables.
    void parse(std::string_view fileText);

    // The text of key with each argument replacing the first "{0}" left after the arguments
    // already inserted (an argument's own text is never searched); the key itself when the store
    // has no text for it.
    template <class... Args> std::string get(std::string_view key, const Args&... args) const
    {
        return getWith(key, {argText(args)...});
    }
    std::string getWith(std::string_view key, const std::vector<std::string>& args) const;
    bool has(std::string_view key) const;

    const data::lang::EN& DATA() const { return _store; }

    // Test hook: empties the store.
    void reset() { _store = {}; }

private:
    LanguageManager() = default;

    data::lang::EN _store;

    void parseLine(const std::string& line, const std::string& raw, int number);

    static std::string argText(const std::string& value) { return value; }
    static std::string argText(std::string_view value) { return std::string(value); }
    static std::string argText(const char* value) { return value ? value : "null"; }
    template <class T>
    requires std::is_arithmetic_v<T>
    static std::string argText(T value)
    {
        if constexpr (std::is_same_v<T, bool>) {
            return value ? "true" : "false";
        } else if constexpr (std::is_floating_point_v<T>) {
            return numberText(static_cast<double>(value));
        } else {
            return std::to_string(value);
        }
    }
    static std::string numberText(double value);
};

// A language key's text, with its arguments: the screens' shorthand for the manager's get.
template <class... Args> std::string lang(std::string_view key, const Args&... args)
{
    return LanguageManager::getInstance().get(key, args...);
}

} // namespace vk::controller
