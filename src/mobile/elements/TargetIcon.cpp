/*
 * Bakes the marker's symbol into a shared atlas and puts its first frame on each marker, then
 * animates the marker in two independent ways. The frame clock turns it through advanceTime(),
 * while the tween runner shrinks it after zoomIn(). Both refer to the marker from outside, so
 * dispose() leaves the clock and removes the tweens before the sprite is disposed.
 */
#include "mobile/elements/TargetIcon.h"

#include "mobile/utils/AssetManifest.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/FrameClock.h"
#include "platform/display/Image.h"
#include "platform/display/TextureAtlas.h"
#include "platform/movie/MovieNode.h"
#include "platform/tween/TweenRunner.h"
#include "utils/DynamicAtlas.h"
#include "utils/GF.h"
#include "utils/Logger.h"

namespace vk::mobile::elements {

using vk::utils::Logger;

namespace {

constexpr const char* SOURCE = "TargetIcon";

std::shared_ptr<plat::TextureAtlas>& atlasSlot()
{
    static std::shared_ptr<plat::TextureAtlas> atlas;
    return atlas;
}

} // namespace

const utils::AssetManifest& TargetIcon::assets()
{
    // The whole symbol is baked; no child is read by name.
    static const utils::AssetManifest list{.owner = "TargetIcon", .symbols = {{SYMBOL, {}}}};
    return list;
}

std::shared_ptr<plat::TextureAtlas> TargetIcon::sharedAtlas()
{
    // This is a reference to the static slot, so the assignment below fills the cache for every
    // marker. A missing symbol or a failed bake leaves it null, and the next call tries again.
    std::shared_ptr<plat::TextureAtlas>& atlas = atlasSlot();
    if (atlas || !plat::ClassRegistry::instance().contains(SYMBOL)) {
        return atlas;
    }
    try {
        auto symbol = vk::utils::GF::getClassInstance<plat::MovieNode>(SYMBOL);
        if (plat::MovieContainer* container = symbol->asContainer()) {
            vk::utils::DynamicAtlas baker;
            atlas = baker.fromClipContainer(*container, 1, 0, true, true);
        }
    } catch (const std::exception& e) {
        Logger::error(SOURCE, "sharedAtlas :: bake failed >> %s", e.what());
    }
    return atlas;
}

TargetIcon::TargetIcon()
{
    setName("TargetIcon");
    setTouchable(false);
    ensurePicture();
}

// The zoom tween is registered with a raw pointer, which does not follow the marker's life, so it
// is removed here too for a marker destroyed without dispose().
TargetIcon::~TargetIcon()
{
    plat::TweenRunner::main().removeTweens(static_cast<plat::DisplayObject*>(this));
}

void TargetIcon::ensurePicture()
{
    // The flag is set only once a picture is added, so zoomIn() can call this each time without
    // adding a second one.
    if (_pictured) {
        return;
    }
    auto atlas = sharedAtlas();
    auto frames = atlas ? atlas->getTextures() : std::vector<std::shared_ptr<plat::Texture>>{};
    if (frames.empty()) {
        Logger::error(SOURCE, "TargetIcon :: no picture, symbol missing >> %s", SYMBOL);
        return;
    }
    auto picture = std::make_shared<plat::Image>(frames.front());
    picture->setName("icon");
    picture->setX(-picture->width() / 2);
    picture->setY(-picture->height() / 2);
    addChild(picture);
    // Moves the marker itself, replacing any y set before, so that the unturned picture at scale 1
    // stands on the parent's y 0: a picture 40 high puts the marker at -20 and covers -40 to 0.
    setY(-picture->height() / 2);
    _pictured = true;
}

void TargetIcon::play()
{
    plat::FrameClock::main().add(this);
}

void TargetIcon::stop()
{
    plat::FrameClock::main().remove(this);
}

void TargetIcon::zoomIn()
{
    ensurePicture();
    setScale(ZOOM_FROM);
    auto& runner = plat::TweenRunner::main();
    // A zoom still running is dropped first, otherwise two tweens would drive the same scale. The
    // scale set above is where the new one starts.
    runner.removeTweens(static_cast<plat::DisplayObject*>(this));
    runner.tween(static_cast<plat::DisplayObject*>(this), ZOOM_SECONDS)->scaleTo(1);
    play();
}

void TargetIcon::advanceTime(double)
{
    setRotation(rotation() + SPIN_PER_FRAME);
}

void TargetIcon::dispose()
{
    stop();
    plat::TweenRunner::main().removeTweens(static_cast<plat::DisplayObject*>(this));
    plat::Sprite::dispose();
}

} // namespace vk::mobile::elements
