// Where an advert banner appears: the display engine implements this over the stage; the advert
// service only says what to show, where, and when.
#pragma once

#include <filesystem>
#include <string>

namespace plat {

// A banner's size word ("SMART_BANNER" or "BANNER") and its place on the screen
// ("LEFT", "CENTER" or "RIGHT"; "TOP" or "BOTTOM").
struct BannerPlacement
{
    std::string size;
    std::string horizontal;
    std::string vertical;

    bool operator==(const BannerPlacement&) const = default;
};

class AdvertBannerView
{
public:
    virtual ~AdvertBannerView() = default;

    // Shows (or shows again, after a refresh) the banner picture at the placement.
    virtual void showBanner(const std::filesystem::path& image, const BannerPlacement& placement) = 0;
    // Hides the banner; it may be shown again.
    virtual void hideBanner() = 0;
    // Takes the banner away for good.
    virtual void removeBanner() = 0;
};

} // namespace plat
