// The game's one diagnostic log: "[App] -- INFO :: source :: message" lines on the console,
// with the last 50 error lines kept in memory whatever the level.
#pragma once

#include "platform/core/Log.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace vk::utils {

class Logger
{
public:
    static constexpr int LOG_VERBOSE = 99;
    static constexpr int LOG_INFO = 30;
    static constexpr int LOG_DEBUG = 20;
    static constexpr int LOG_ERROR = 10;
    static constexpr std::size_t ERROR_RING_SIZE = 50;

    Logger() = delete;

    static void setName(const std::string& name);
    static const std::string& name();
    static void setLogLevel(int level);
    static int logLevel();
    // True when lines of the level are written; a caller whose arguments cost text to build
    // (a hot path's) checks first.
    static bool writes(int level) { return _level >= level; }

    // The level check stays at the caller and the line is built apart, so that a line below the
    // level costs the check alone.
    template <class... Args>
    static void info(std::string_view source, std::string_view message, const Args&... args)
    {
        if (_level >= LOG_INFO) {
            writeLine(" -- INFO :: ", source, message, false, args...);
        }
    }
    template <class... Args>
    static void debug(std::string_view source, std::string_view message, const Args&... args)
    {
        if (_level >= LOG_DEBUG) {
            writeLine(" ++ DEBUG :: ", source, message, false, args...);
        }
    }
    template <class... Args>
    static void error(std::string_view source, std::string_view message, const Args&... args)
    {
        writeLine(" ** ERROR :: ", source, message, true, args...);
    }

    // The error ring's lines joined by ",", oldest first.
    static std::string getErrorDump();

    // How the record dump writes an array value before its members: "[Array]", or its text
    // form (the elements joined by ",").
    enum class ArrayForm
    {
        Tag,
        Text
    };

    // The indented dump of a record for debug lines; arrays are written "[Array]" by default.
    static std::string printObject(const nlohmann::json& record, int depth = 0,
                                   const std::string& prefix = "", ArrayForm arrays = ArrayForm::Tag);

    // A deep copy of a record without the fields that hold secrets ("authToken", "secret",
    // "accessToken", "password") at any depth. Every request body and reply is logged through it.
    static nlohmann::json redact(const nlohmann::json& record);
    static bool isSecretKey(std::string_view key);

    // Where lines go: the console by default; tests capture them. Returns the previous sink.
    using Sink = std::function<void(const std::string& line)>;
    static Sink setSink(Sink sink);

    // Formats a message: each argument replaces the next "%s" in turn; text an argument brings
    // in is never searched again and its line breaks are escaped (see plat::Log::format).
    static std::string format(std::string_view message, const std::vector<std::string>& args)
    {
        return plat::Log::format(message, args);
    }

    // The text form of an argument (records are written without their secrets).
    template <class T> static std::string toText(const T& value)
    {
        if constexpr (std::is_same_v<T, nlohmann::json>) {
            return jsonText(value);
        } else {
            return plat::Log::text(value);
        }
    }
    static std::string numberText(double value) { return plat::Log::numberText(value); }

    // Test hook: back to the start state (name "[Logger]", level 99, empty ring, console sink).
    static void reset();

private:
    struct State
    {
        std::string name = "[Logger]";
        std::deque<std::string> errors;
        Sink sink;
    };
    // Kept apart from the state, as a plain value, so that a line below the level costs one
    // compare: the battle's turns log thousands of them.
    static inline int _level = LOG_VERBOSE;
    static State& state();
    static std::string jsonText(const nlohmann::json& value);
    static void write(const char* tag, std::string_view source, std::string_view message,
                      const std::vector<std::string>& args, bool isError);
    template <class... Args>
    [[gnu::noinline]] static void writeLine(const char* tag, std::string_view source,
                                            std::string_view message, bool isError, const Args&... args)
    {
        write(tag, source, message, {toText(args)...}, isError);
    }
};

} // namespace vk::utils
