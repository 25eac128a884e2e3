// Shows the advert service's banner picture on a layer of the display tree: a plain image of
// ours, placed at the banner's size and position words on the 960 x 640 stage.
#pragma once

#include "platform/services/AdvertBannerView.h"

#include <memory>

namespace plat {

class Image;
class Sprite;

class StageBannerView : public AdvertBannerView
{
public:
    // The banner goes on top of layer, which is laid out stageWidth x stageHeight points.
    StageBannerView(std::shared_ptr<Sprite> layer, double stageWidth = 960, double stageHeight = 640);
    ~StageBannerView() override;

    void showBanner(const std::filesystem::path& image, const BannerPlacement& placement) override;
    void hideBanner() override;
    void removeBanner() override;

    // The banner image on the layer, or null.
    const std::shared_ptr<Image>& banner() const { return _banner; }

    // The banner's size in points for a size word: "BANNER" 320 x 50, "SMART_BANNER" the
    // stage's width x 50.
    static constexpr double BANNER_WIDTH = 320;
    static constexpr double BANNER_HEIGHT = 50;

private:
    std::weak_ptr<Sprite> _layer;
    double _stageWidth;
    double _stageHeight;
    std::shared_ptr<Image> _banner;
};

} // namespace plat
