// The platform layer's diagnostic lines. The platform knows nothing of the game's logger: the
// game installs a sink at start, and until then lines go to stderr.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace plat {

class Log
{
public:
    enum class Level
    {
        Error = 10,
        Debug = 20,
        Info = 30,
    };
    using Sink = std::function<void(Level level, std::string_view source, const std::string& message)>;

    Log() = delete;

    // Installs where lines go; returns the previous sink. An empty sink means stderr.
    static Sink setSink(Sink sink);

    template <class... Args> static void info(std::string_view source, std::string_view message, const Args&... args)
    {
        write(Level::Info, source, format(message, {text(args)...}));
    }
    template <class... Args> static void debug(std::string_view source, std::string_view message, const Args&... args)
    {
        write(Level::Debug, source, format(message, {text(args)...}));
    }
    template <class... Args> static void error(std::string_view source, std::string_view message, const Args&... args)
    {
        write(Level::Error, source, format(message, {text(args)...}));
    }

    // Each argument replaces the next "%s" in turn. Text that an argument brings in is never
    // searched again, and its line breaks are escaped so that it cannot forge a line of its own;
    // arguments left over are dropped, a "%s" without an argument stays.
    static std::string format(std::string_view message, const std::vector<std::string>& args);

    // The text form of an argument: booleans as "true"/"false", integral numbers without a
    // fraction.
    static std::string text(const std::string& value) { return value; }
    static std::string text(std::string_view value) { return std::string(value); }
    static std::string text(const char* value) { return value ? value : "null"; }
    static std::string text(bool value) { return value ? "true" : "false"; }
    template <class T>
        requires std::is_arithmetic_v<T>
    static std::string text(T value)
    {
        if constexpr (std::is_floating_point_v<T>) {
            return numberText(static_cast<double>(value));
        } else {
            return std::to_string(value);
        }
    }
    static std::string numberText(double value);

private:
    static void write(Level level, std::string_view source, const std::string& message);
};

} // namespace plat
