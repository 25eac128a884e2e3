/*
 * Puts arguments into the "%s" places of a message and passes the line to the installed sink, or
 * to stderr while the sink is empty. The sink lives in a function-local static, so it is ready
 * even when another static's constructor logs.
 */
#include "platform/core/Log.h"

#include <cmath>
#include <cstdio>
#include <utility>

namespace plat {

namespace {
Log::Sink& sinkSlot()
{
    static Log::Sink sink;
    return sink;
}

void escapeLineBreaks(std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else {
            out += c;
        }
    }
    text.swap(out);
}
} // namespace

Log::Sink Log::setSink(Sink sink)
{
    return std::exchange(sinkSlot(), std::move(sink));
}

void Log::write(Level level, std::string_view source, const std::string& message)
{
    if (auto& sink = sinkSlot()) {
        sink(level, source, message);
        return;
    }
    const char* tag = level == Level::Error ? "ERROR" : level == Level::Debug ? "DEBUG" : "INFO";
    // The length is passed along because a string_view need not end in a null character.
    std::fprintf(stderr, "%s :: %.*s :: %s\n", tag, static_cast<int>(source.size()), source.data(), message.c_str());
}

std::string Log::format(std::string_view message, const std::vector<std::string>& args)
{
    std::string out;
    out.reserve(message.size() + 16);
    std::size_t pos = 0;
    std::size_t next = 0;
    while (next < args.size()) {
        std::size_t found = message.find("%s", pos);
        if (found == std::string_view::npos) {
            break;
        }
        out.append(message.substr(pos, found - pos));
        std::string arg = args[next++];
        escapeLineBreaks(arg);
        out += arg;
        // Only the message is searched, from just after the placeholder: "a %s b %s" with the
        // single argument "x" gives "a x b %s".
        pos = found + 2;
    }
    out.append(message.substr(pos));
    return out;
}

std::string Log::numberText(double value)
{
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    // The limit keeps the cast within long long. So 3.0 becomes "3", while 1e15 takes the path
    // below and becomes "1e+15".
    if (value == std::floor(value) && std::fabs(value) < 1e15) {
        return std::to_string(static_cast<long long>(value));
    }
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    return buffer;
}

} // namespace plat
