// The reward icons of a result scene: one row centred on the stage, each icon sliding in from the
// right a little after the one before it. More icons than one row holds wrap into rows, and the
// whole block shrinks until it fits its box above the OK button.
#pragma once

#include "platform/core/OwnerToken.h"
#include "platform/display/Sprite.h"

#include <functional>
#include <memory>
#include <vector>

namespace vk::mobile::elements {

class RewardRow : public plat::Sprite
{
public:
    // Between two icons, across and down.
    static constexpr double GAP = 15;
    // An icon starts this far right of its place, transparent, and slides in over SLIDE_SECONDS;
    // icon i starts i x STAGGER seconds after the first.
    static constexpr double SLIDE_X = 150;
    static constexpr double SLIDE_SECONDS = 0.2;
    static constexpr double STAGGER = 0.2;
    // The box the icons stay inside: the stage's width less a margin, and the room between the
    // row's top and the OK button.
    static constexpr double BOX_WIDTH = 920;
    static constexpr double BOX_HEIGHT = 112;

    // How count icons of one cell size are laid out: icons per row, rows, and the scale of the
    // block (1 when one row holds them all at full size).
    struct Fit
    {
        int perRow = 0;
        int rows = 0;
        double scale = 1;
    };
    static Fit fit(int count, double cellWidth, double cellHeight);

    // Lays the icons out, in order, in rows centred on a stage of stageWidth, with the block's top
    // at y, and slides them in; onArrive(i) runs as icon i comes to rest.
    void show(std::vector<std::shared_ptr<plat::DisplayObject>> icons, double stageWidth, double y,
              std::function<void(std::size_t index)> onArrive = {});

    const Fit& layout() const { return _fit; }
    void dispose() override;

private:
    Fit _fit;
    plat::Owner _owner;
};

} // namespace vk::mobile::elements
