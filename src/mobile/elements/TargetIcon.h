// The spinning marker on a unit that the chosen skill can reach. Every marker shows the first
// frame of one atlas baked from the symbol "UIMain.TargetIcon" on first use and kept for the
// program's life; the picture is centred on the marker's origin and turns about it.
#pragma once

#include "platform/core/Animatable.h"
#include "platform/display/Sprite.h"

#include <memory>

namespace plat {
class TextureAtlas;
}

namespace vk::mobile::utils {
struct AssetManifest;
}

namespace vk::mobile::elements {

class TargetIcon : public plat::Sprite, public plat::Animatable
{
public:
    static constexpr const char* SYMBOL = "UIMain.TargetIcon";
    // Radians added every frame, whatever the frame's length: about half a turn a second at 60.
    static constexpr double SPIN_PER_FRAME = 3.14 / 60;
    static constexpr double ZOOM_FROM = 2.5;
    static constexpr double ZOOM_SECONDS = 0.3;

    static const utils::AssetManifest& assets();

    // Without the symbol (the interface movies not loaded) the marker has no picture; it tries
    // again at its next zoomIn.
    TargetIcon();
    ~TargetIcon() override;

    // Joins the frame clock and turns; stop() leaves it.
    void play();
    void stop();
    bool playing() const { return clock() != nullptr; }
    // Scale 2.5, then linearly to 1 in 0.3 s, and play().
    void zoomIn();
    void advanceTime(double seconds) override;
    void dispose() override;

    // The shared atlas, baked on the first call that finds the symbol; null until then.
    static std::shared_ptr<plat::TextureAtlas> sharedAtlas();

private:
    bool _pictured = false;

    void ensurePicture();
};

} // namespace vk::mobile::elements
