/*
 * Builds each log line from name, tag, source and formatted message and hands it to the installed
 * sink or, without one, to the console. The info and debug templates check the level before write
 * runs, while errors go to write at any level. Name, error ring and sink live in one shared state
 * object, and the first call that reaches it also routes the platform's log lines in here. Records
 * take their own path: redact copies them without secret fields, then jsonText or printObject
 * turns the copy into text.
 */
#include "utils/Logger.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <iostream>

namespace vk::utils {

namespace {
// Bounds the recursion of arrayText and dumpInto: a container nested at depth 63 is still written
// out, but its own nested containers show no members.
constexpr int MAX_DUMP_DEPTH = 64;
} // namespace

Logger::State& Logger::state()
{
    static State s;
    // Platform lines go through this log from its first use on.
    static const bool platformSinkInstalled = [] {
        plat::Log::setSink([](plat::Log::Level level, std::string_view source, const std::string& message) {
            switch (level) {
            case plat::Log::Level::Error:
                // The platform's text goes in as an argument, not as the message, so a "%s" inside
                // it is not taken for a placeholder.
                error(source, "%s", message);
                break;
            case plat::Log::Level::Debug:
                debug(source, "%s", message);
                break;
            case plat::Log::Level::Info:
                info(source, "%s", message);
                break;
            }
        });
        return true;
    }();
    (void)platformSinkInstalled;
    return s;
}

void Logger::reset()
{
    // Clears name, ring and sink together; the platform sink stays installed because its static
    // initialiser runs only once.
    state() = State{};
    _level = LOG_VERBOSE;
}

void Logger::setName(const std::string& name)
{
    state().name = "[" + name + "]";
}

const std::string& Logger::name()
{
    return state().name;
}

void Logger::setLogLevel(int level)
{
    if (level == LOG_VERBOSE || level == LOG_INFO || level == LOG_DEBUG || level == LOG_ERROR) {
        state(); // the platform's lines come through this log from here on, whatever the level
        _level = level;
        return;
    }
    // An unsupported level, such as 25, leaves the current one in force. This line bypasses write,
    // so it appears at any level and stays out of the error ring.
    std::string line = state().name + " :: log level is not supported :: supported log levels >> 99,30,20,10";
    if (state().sink) {
        state().sink(line);
    } else {
        std::cout << line << std::endl;
    }
}

int Logger::logLevel()
{
    return _level;
}

Logger::Sink Logger::setSink(Sink sink)
{
    // After the swap the parameter holds the previous sink; passing an empty one restores console
    // output.
    std::swap(state().sink, sink);
    return sink;
}

std::string Logger::jsonText(const nlohmann::json& value)
{
    // A plain string is returned as it is, since dump() would put quotes around it.
    if (value.is_string()) {
        return value.get<std::string>();
    }
    return redact(value).dump();
}

void Logger::write(const char* tag, std::string_view source, std::string_view message,
                   const std::vector<std::string>& args, bool isError)
{
    State& s = state();
    std::string line = s.name + tag + std::string(source) + " :: " + format(message, args);
    if (isError) {
        // Stored before the level check, so the ring fills even when nothing is written; the 51st
        // error drops the oldest.
        s.errors.push_back(line);
        while (s.errors.size() > ERROR_RING_SIZE) {
            s.errors.pop_front();
        }
        if (_level < LOG_ERROR) {
            return;
        }
    }
    if (s.sink) {
        s.sink(line);
    } else {
        std::cout << line << '\n';
    }
}

std::string Logger::getErrorDump()
{
    std::string out;
    for (const std::string& line : state().errors) {
        if (!out.empty()) {
            out += ',';
        }
        out += line;
    }
    return out;
}

namespace {

std::string scalarText(const nlohmann::json& value)
{
    switch (value.type()) {
    case nlohmann::json::value_t::string:
        return value.get<std::string>();
    case nlohmann::json::value_t::boolean:
        return value.get<bool>() ? "true" : "false";
    case nlohmann::json::value_t::null:
        return "null";
    case nlohmann::json::value_t::number_integer:
        return std::to_string(value.get<long long>());
    case nlohmann::json::value_t::number_unsigned:
        // Read apart from signed integers so that values above the signed 64-bit range keep their
        // digits.
        return std::to_string(value.get<unsigned long long>());
    case nlohmann::json::value_t::number_float:
        return Logger::numberText(value.get<double>());
    case nlohmann::json::value_t::object:
        return "[object Object]";
    default:
        return value.dump();
    }
}

// An array's text form: its elements joined by ",", nested arrays flattened the same way and
// null elements empty.
std::string arrayText(const nlohmann::json& array, int depth = 0)
{
    std::string out;
    // A flag is needed because out can still be empty after a null element: [null,1] must give
    // ",1".
    bool first = true;
    for (const auto& element : array) {
        if (!first) {
            out += ',';
        }
        first = false;
        if (element.is_array()) {
            if (depth + 1 < MAX_DUMP_DEPTH) {
                out += arrayText(element, depth + 1);
            }
        } else if (!element.is_null()) {
            out += scalarText(element);
        }
    }
    return out;
}

// Writes one line per member, with nested members one tab deeper in braces. In Text form
// {"b":[2,3]} gives "[b] => 2,3 {", then "[0] => 2" and "[1] => 3" indented, then "}". Empty
// containers get no braces, and a record that is a plain value writes nothing.
void dumpInto(std::string& out, const nlohmann::json& record, int depth, Logger::ArrayForm arrays)
{
    const std::string tabs(static_cast<std::size_t>(std::max(depth, 0)), '\t');
    auto entry = [&](const std::string& key, const nlohmann::json& value) {
        std::string text;
        if (!value.is_array()) {
            text = scalarText(value);
        } else if (arrays == Logger::ArrayForm::Tag) {
            text = "[Array]";
        } else {
            text = arrayText(value);
        }
        out += tabs + "[" + key + "] => " + text;
        if ((value.is_object() || value.is_array()) && !value.empty()) {
            out += " {\n";
            if (depth + 1 < MAX_DUMP_DEPTH) {
                dumpInto(out, value, depth + 1, arrays);
            }
            out += tabs + "}";
        }
        out += "\n";
    };
    if (record.is_object()) {
        for (auto it = record.begin(); it != record.end(); ++it) {
            entry(it.key(), it.value());
        }
    } else if (record.is_array()) {
        for (std::size_t i = 0; i < record.size(); ++i) {
            entry(std::to_string(i), record[i]);
        }
    }
}

} // namespace

std::string Logger::printObject(const nlohmann::json& record, int depth, const std::string& prefix,
                                ArrayForm arrays)
{
    // A null record gives "null" without the prefix.
    if (record.is_null()) {
        return "null";
    }
    std::string out = prefix;
    // Redacting once here covers the whole tree, so dumpInto needs no key checks.
    dumpInto(out, redact(record), depth, arrays);
    return out;
}

bool Logger::isSecretKey(std::string_view key)
{
    return key == "authToken" || key == "secret" || key == "accessToken" || key == "password";
}

nlohmann::json Logger::redact(const nlohmann::json& record)
{
    if (record.is_object()) {
        // Starting from an explicit object keeps a record whose keys are all secret as {} instead
        // of null.
        nlohmann::json copy = nlohmann::json::object();
        for (auto it = record.begin(); it != record.end(); ++it) {
            if (!isSecretKey(it.key())) {
                copy[it.key()] = redact(it.value());
            }
        }
        return copy;
    }
    if (record.is_array()) {
        nlohmann::json copy = nlohmann::json::array();
        for (const auto& item : record) {
            copy.push_back(redact(item));
        }
        return copy;
    }
    return record;
}

} // namespace vk::utils
