/*
 * Places one banner image on a layer that it does not keep alive. The image is created when first
 * shown and kept while hidden, until removeBanner disposes it. Once the layer is gone, showing
 * does nothing.
 */
#include "platform/display/StageBannerView.h"

#include "platform/core/Log.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/Texture.h"

#include <exception>

namespace plat {

StageBannerView::StageBannerView(std::shared_ptr<Sprite> layer, double stageWidth, double stageHeight)
    : _layer(std::move(layer)), _stageWidth(stageWidth), _stageHeight(stageHeight)
{
}

StageBannerView::~StageBannerView()
{
    removeBanner();
}

void StageBannerView::showBanner(const std::filesystem::path& image, const BannerPlacement& placement)
{
    auto layer = _layer.lock();
    if (!layer) {
        return;
    }
    if (!_banner) {
        try {
            // If loading throws, _banner stays null, so the next call tries again.
            _banner = std::make_shared<Image>(Texture::fromFile(image.string()));
        } catch (const std::exception& e) {
            Log::error("StageBannerView", "showBanner :: %s", e.what());
            return;
        }
        // Touches pass through the banner to whatever lies below.
        _banner->setTouchable(false);
    }
    const double width = placement.size == "SMART_BANNER" ? _stageWidth : BANNER_WIDTH;
    _banner->setWidth(width);
    _banner->setHeight(BANNER_HEIGHT);
    // On a 960-point stage a 320-point banner leaves 640 free: x is 0, 640 or, centred, 320. A
    // SMART_BANNER leaves 0, so all three agree.
    const double free = _stageWidth - width;
    _banner->setX(placement.horizontal == "LEFT" ? 0 : placement.horizontal == "RIGHT" ? free : free / 2);
    _banner->setY(placement.vertical == "TOP" ? 0 : _stageHeight - BANNER_HEIGHT);
    _banner->setVisible(true);
    // Adding it again moves a banner already on the layer back to the top.
    layer->addChild(_banner);
}

void StageBannerView::hideBanner()
{
    if (_banner) {
        _banner->setVisible(false);
    }
}

void StageBannerView::removeBanner()
{
    if (_banner) {
        _banner->removeFromParent(true);
        _banner.reset();
    }
}

} // namespace plat
