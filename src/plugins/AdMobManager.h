// The banner advert of the game: one banner, placed at one of four spots, refreshed, shown and
// hidden by the game's own visibility flag. Where adverts are not supported (the desktop, unless
// the settings enable them) every operation does nothing.
#pragma once

#include "platform/services/AdvertService.h"

#include <memory>
#include <string>

namespace vk::plugins {

class AdMobManager
{
public:
    // Deployment settings, read by the first getInstance().
    struct Settings
    {
        plat::AdvertService::Settings service; // adverts are off unless enabled here
        std::string bannerUnit = "tessaroc-banner-local";
        std::string interstitialUnit = "tessaroc-interstitial-local";
    };
    static Settings& settings();

    // The one instance; the first call readies the advert service with the two unit ids where
    // adverts are supported.
    static AdMobManager& getInstance();
    // Test hook: the next getInstance() makes a fresh instance from the settings.
    static void resetInstance();

    AdMobManager(const AdMobManager&) = delete;
    AdMobManager& operator=(const AdMobManager&) = delete;

    // Whether adverts work on this device; callers return early when they do not.
    bool isSupported() const { return _service.isSupported(); }

    // The banner at a placement: smart banner at the bottom left, or a standard banner at the
    // top left, top right or bottom centre.
    void showSmartBanner();
    void showAdTopLeft();
    void showAdTopRight();
    void showAdBottomCenter();

    // Asks the service for a new banner.
    void refreshAd();
    // Set the visibility flag and apply it to the banner.
    void showAd();
    void hideAd();
    void toggleAds();
    // Removes the banner.
    void destroyAd();

    // The visibility flag; true at start.
    bool visible() const { return _visible; }
    // The service underneath, for the display engine's banner view.
    plat::AdvertService& service() { return _service; }

private:
    explicit AdMobManager(const Settings& settings);

    plat::AdvertService _service;
    bool _visible = true;

    void place(const char* size, const char* horizontal, const char* vertical);
    void apply();
    static std::unique_ptr<AdMobManager>& slot();
};

} // namespace vk::plugins
