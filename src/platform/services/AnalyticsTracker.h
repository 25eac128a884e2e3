// The desktop's analytics service: screen views and game events, each appended as one JSON line
// (with the tracker's fields) to a file of the storage folder. Nothing is sent anywhere; a file
// that cannot be written costs one error line and never the game.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace plat {

class AnalyticsTracker
{
public:
    // The desktop always has this service.
    static bool isSupported() { return true; }

    // Hits go to file, tagged with the property id.
    AnalyticsTracker(std::filesystem::path file, std::string propertyId);

    // A field sent with every later hit ("&uid", "&av", ...); an empty value removes it.
    void setField(const std::string& name, const std::string& value);
    std::string field(const std::string& name) const;

    // One screen view.
    void trackScreen(const std::string& name);
    // One event; a missing label is written as null.
    void trackEvent(const std::string& category, const std::string& action,
                    const std::optional<std::string>& label = std::nullopt, double value = 1);

    // Where the install came from; a desktop install has none.
    std::string installReferrer() const { return {}; }

    const std::filesystem::path& file() const { return _file; }
    const std::string& propertyId() const { return _propertyId; }

private:
    std::filesystem::path _file;
    std::string _propertyId;
    std::map<std::string, std::string> _fields;
    bool _failed = false; // the write error was logged once already

    void append(const std::string& line);
};

} // namespace plat
