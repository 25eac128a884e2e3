// The desktop's banner adverts: off unless the settings enable them, and then a plain banner
// picture of ours shown through the display engine's banner view. Every operation of a service
// that is off does nothing.
#pragma once

#include "platform/services/AdvertBannerView.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace plat {

class AdvertService
{
public:
    struct Settings
    {
        bool enabled = false;
        std::filesystem::path bannerImage = "assets/textures/ads/banner.png";
    };

    explicit AdvertService(Settings settings);

    // Whether adverts work here (the settings enabled them).
    bool isSupported() const { return _settings.enabled; }

    // Readies the service with the two advert unit ids; false when adverts are off.
    bool init(const std::string& bannerUnit, const std::string& otherUnit);
    bool initialised() const { return _initialised; }

    // The display engine's banner view; without one the service only keeps its state.
    void setView(std::shared_ptr<AdvertBannerView> view);

    // Makes the one banner at a placement (replacing an earlier one) and shows it unless hidden.
    // Unknown size or position words are refused with an error line.
    bool createBanner(const BannerPlacement& placement);
    // Asks for a new banner in the same place.
    void refresh();
    void setVisible(bool visible);
    // Removes the banner; createBanner makes a new one.
    void destroy();

    bool hasBanner() const { return _placement.has_value(); }
    bool visible() const { return _visible; }
    const std::optional<BannerPlacement>& placement() const { return _placement; }
    int refreshCount() const { return _refreshes; }

private:
    Settings _settings;
    bool _initialised = false;
    bool _visible = true;
    int _refreshes = 0;
    std::optional<BannerPlacement> _placement;
    std::shared_ptr<AdvertBannerView> _view;

    bool active() const { return _settings.enabled && _initialised; }
    void apply();
};

} // namespace plat
