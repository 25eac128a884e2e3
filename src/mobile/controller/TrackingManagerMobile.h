// The analytics tracker of the device build, on the platform's analytics service: the tracker
// carries the application's id, name and version with every hit, and the player's id once known.
// Where the service is missing every operation does nothing.
#pragma once

#include "controller/ITrackingManager.h"
#include "platform/services/AnalyticsTracker.h"

#include <filesystem>
#include <memory>
#include <string>

namespace vk::mobile::controller {

class TrackingManagerMobile : public vk::controller::ITrackingManager
{
public:
    // The analytics property id (a deployment setting).
    static inline std::string TRACKING_ID = "TS-LOCAL-1";
    // The hits file's name in the storage folder of the running version.
    static constexpr const char* HITS_FILE = "analytics.jsonl";

    struct Settings
    {
        std::filesystem::path hitsFile;
        std::string propertyId = TRACKING_ID;
        // Whether the device has the analytics service.
        bool supported = plat::AnalyticsTracker::isSupported();
    };

    // Where hits go: <storage>/<version>/analytics.jsonl. The start-up clean-up of the storage
    // directory keeps only the running version's folder (and the databases), so the file lives
    // there.
    static std::filesystem::path hitsFile(const std::filesystem::path& storageDirectory,
                                          const std::string& version);

    // Creates the tracker with the fields "&aid", "&an" and "&av" from Config.
    explicit TrackingManagerMobile(Settings settings);
    ~TrackingManagerMobile() override;

    void setUserId(const std::string& id) override;
    void trackScreen(const std::string& name) override;
    void trackAction(const std::string& action, const std::optional<std::string>& label = std::nullopt,
                     double value = 1) override;

    // The tracker, or null where the service is missing.
    plat::AnalyticsTracker* tracker() const { return _tracker.get(); }

private:
    std::unique_ptr<plat::AnalyticsTracker> _tracker;
};

} // namespace vk::mobile::controller
