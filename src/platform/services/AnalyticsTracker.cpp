/*
 * Builds a JSON object for a screen view or an event and appends it to a file as one line. Both
 * kinds start from hit(), which copies in the current fields, then go through dumpLine() to
 * append(). A field therefore affects the hits tracked after it is set, not those already written.
 */
#include "platform/services/AnalyticsTracker.h"

#include "platform/core/Log.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <chrono>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace plat {


namespace {

nlohmann::json hit(const char* kind, const std::string& property,
                   const std::map<std::string, std::string>& fields)
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // The tracker's fields go into an object of their own, so a field called "time" cannot replace
    // the hit's time, which is in milliseconds since the epoch. With no fields it is written as {}
    // and not as null.
    nlohmann::json line = {
        {"hit", kind},
        {"time", std::chrono::duration_cast<std::chrono::milliseconds>(now).count()},
        {"property", property},
        {"fields", nlohmann::json::object()},
    };
    for (const auto& [name, value] : fields) {
        line["fields"][name] = value;
    }
    return line;
}

// Text that is not valid UTF-8 is written with replacement characters rather than dropped.
std::string dumpLine(const nlohmann::json& line)
{
    // Indent -1 keeps the JSON on one line, and a line break inside a text is escaped, so the
    // newline added here is what separates hits.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

} // namespace

AnalyticsTracker::AnalyticsTracker(std::filesystem::path file, std::string propertyId)
    : _file(std::move(file)), _propertyId(std::move(propertyId))
{
}

void AnalyticsTracker::setField(const std::string& name, const std::string& value)
{
    if (value.empty()) {
        _fields.erase(name);
    } else {
        _fields[name] = value;
    }
}

std::string AnalyticsTracker::field(const std::string& name) const
{
    auto it = _fields.find(name);
    return it == _fields.end() ? std::string() : it->second;
}

void AnalyticsTracker::trackScreen(const std::string& name)
{
    nlohmann::json line = hit("screenview", _propertyId, _fields);
    line["screen"] = name;
    append(dumpLine(line));
}

void AnalyticsTracker::trackEvent(const std::string& category, const std::string& action,
                                  const std::optional<std::string>& label, double value)
{
    nlohmann::json line = hit("event", _propertyId, _fields);
    line["category"] = category;
    line["action"] = action;
    // An empty label stays an empty text; null is kept for no label at all.
    line["label"] = label ? nlohmann::json(*label) : nlohmann::json();
    line["value"] = value;
    append(dumpLine(line));
}

void AnalyticsTracker::append(const std::string& line)
{
    // A folder that cannot be made needs no report of its own, because the open below then fails
    // and is logged.
    std::error_code ignored;
    if (_file.has_parent_path()) {
        std::filesystem::create_directories(_file.parent_path(), ignored);
    }
    // One write of the whole line to a file opened for appending: lines never interleave or
    // break in the middle.
    const int fd = ::open(_file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    bool written = false;
    int error = errno;
    if (fd >= 0) {
        written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
        error = written ? 0 : (errno ? errno : EIO);
        ::close(fd);
    }
    // One error line for each run of failures: fail, fail, success, fail logs twice, as the
    // success clears _failed.
    if (!written && !_failed) {
        _failed = true;
        Log::error("AnalyticsTracker", "cannot write hits >> %s: %s", _file.string(),
                      std::strerror(error));
    } else if (written) {
        _failed = false;
    }
}

} // namespace plat
