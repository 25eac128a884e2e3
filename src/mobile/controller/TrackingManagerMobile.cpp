/*
 * Forwards user, screen and action reports to one platform tracker, which the constructor builds
 * only when the settings say the service is supported. Otherwise the pointer stays null, and the
 * reporting methods test it first, so callers need no check of their own.
 */
#include "mobile/controller/TrackingManagerMobile.h"

#include "data/Config.h"
#include "platform/services/AnalyticsTracker.h"
#include "utils/Logger.h"

namespace vk::mobile::controller {

using data::Config;
using utils::Logger;

namespace {
constexpr const char* SOURCE = "TrackingManagerMobile";
}

std::filesystem::path TrackingManagerMobile::hitsFile(const std::filesystem::path& storageDirectory,
                                                      const std::string& version)
{
    // The version must be a relative path: operator/ drops the left side when the right one is
    // absolute.
    return storageDirectory / version / HITS_FILE;
}

TrackingManagerMobile::TrackingManagerMobile(Settings settings)
{
    if (!settings.supported) {
        Logger::error(SOURCE, "the analytics service is not supported on this device");
        return;
    }
    // The path and the property id are moved out of settings here, so neither may be read from it
    // further down.
    _tracker = std::make_unique<plat::AnalyticsTracker>(std::move(settings.hitsFile),
                                                        std::move(settings.propertyId));
    _tracker->setField("&aid", Config::APP_ID);
    _tracker->setField("&an", Config::APP_NAME);
    _tracker->setField("&av", Config::VERSION);
    Logger::debug(SOURCE, "Referrer >> %s", _tracker->installReferrer());
}

TrackingManagerMobile::~TrackingManagerMobile() = default;

void TrackingManagerMobile::setUserId(const std::string& id)
{
    if (_tracker) {
        _tracker->setField("&uid", id);
    }
}

void TrackingManagerMobile::trackScreen(const std::string& name)
{
    if (_tracker) {
        _tracker->trackScreen(name);
    }
}

void TrackingManagerMobile::trackAction(const std::string& action, const std::optional<std::string>& label,
                                        double value)
{
    if (_tracker) {
        _tracker->trackEvent(CATEGORY_GAME_ACTION, action, label, value);
    }
}

} // namespace vk::mobile::controller
