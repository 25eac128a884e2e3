/*
 * Keeps one banner manager over the advert service and guards each banner operation by whether
 * adverts are supported. The placement methods all go through place(), and the visibility methods
 * change the flag and then pass it on through apply(). Without support the flag does not change
 * either.
 */
#include "plugins/AdMobManager.h"

#include "utils/Logger.h"

namespace vk::plugins {

using utils::Logger;

namespace {
constexpr const char* SOURCE = "AdMobManager";
}

AdMobManager::Settings& AdMobManager::settings()
{
    static Settings values;
    return values;
}

std::unique_ptr<AdMobManager>& AdMobManager::slot()
{
    static std::unique_ptr<AdMobManager> instance;
    return instance;
}

AdMobManager& AdMobManager::getInstance()
{
    if (!slot()) {
        // The constructor is private, so std::make_unique could not call it.
        slot().reset(new AdMobManager(settings()));
    }
    return *slot();
}

void AdMobManager::resetInstance()
{
    // References handed out by getInstance() dangle after this, so callers must fetch the instance
    // again.
    slot().reset();
}

AdMobManager::AdMobManager(const Settings& config) : _service(config.service)
{
    if (!_service.isSupported()) {
        Logger::debug(SOURCE, "adverts are not supported on this device");
        return;
    }
    // Runs only with support, so the unit ids are not handed over elsewhere.
    _service.init(config.bannerUnit, config.interstitialUnit);
}

void AdMobManager::place(const char* size, const char* horizontal, const char* vertical)
{
    if (isSupported()) {
        // The service keeps the flag's last value, so a hidden banner is made hidden.
        _service.createBanner({size, horizontal, vertical});
    }
}

void AdMobManager::showSmartBanner()
{
    place("SMART_BANNER", "LEFT", "BOTTOM");
}

void AdMobManager::showAdTopLeft()
{
    place("BANNER", "LEFT", "TOP");
}

void AdMobManager::showAdTopRight()
{
    place("BANNER", "RIGHT", "TOP");
}

void AdMobManager::showAdBottomCenter()
{
    place("BANNER", "CENTER", "BOTTOM");
}

void AdMobManager::refreshAd()
{
    if (isSupported()) {
        _service.refresh();
    }
}

void AdMobManager::showAd()
{
    if (isSupported()) {
        _visible = true;
        apply();
    }
}

void AdMobManager::hideAd()
{
    if (isSupported()) {
        _visible = false;
        apply();
    }
}

void AdMobManager::toggleAds()
{
    if (isSupported()) {
        _visible = !_visible;
        apply();
    }
}

void AdMobManager::destroyAd()
{
    if (isSupported()) {
        // The visibility flag stays as it was; only showAd(), hideAd() and toggleAds() change it.
        _service.destroy();
    }
}

void AdMobManager::apply()
{
    _service.setVisible(_visible);
}

} // namespace vk::plugins
