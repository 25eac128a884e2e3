// The picture of a guardian's growth: the guardian's still picture with the spent materials'
// icons on a circle around it, which spiral into the centre while they fade. The guardian screen
// plays it for a fusion and for an evolution.
#pragma once

#include "platform/core/OwnerToken.h"
#include "platform/display/Sprite.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vk::mobile::elements {

class GuardianSpiral : public plat::Sprite
{
public:
    static constexpr const char* PICTURE = "guardian";
    static constexpr double PICTURE_X = 480;
    static constexpr double PICTURE_Y = 400;
    static constexpr double CENTRE_X = 440;
    static constexpr double CENTRE_Y = 280;
    static constexpr double RADIUS = 250;
    static constexpr double SPIN_SECONDS = 1.5;
    static constexpr double FADE_SECONDS = 1.3;
    static constexpr double FADE_TO = 0.1;

    // The still picture of the guardian folder, and the icons spaced evenly on the circle.
    GuardianSpiral(const std::string& folder, std::vector<std::shared_ptr<plat::DisplayObject>> icons);
    ~GuardianSpiral() override;

    // A guardian's still picture at its place on the stage, in a holder named PICTURE.
    static std::shared_ptr<plat::DisplayObject> still(const std::string& folder);
    // Starts the spiral; faded runs once, when the icons' fade ends (at once without icons).
    void start(std::function<void()> faded);
    // Puts the icons where the spiral's progress (0 to 1) has them.
    void place(double progress);
    const std::shared_ptr<plat::DisplayObject>& picture() const { return _picture; }
    const std::vector<std::shared_ptr<plat::DisplayObject>>& icons() const { return _icons; }
    void dispose() override;

private:
    std::shared_ptr<plat::DisplayObject> _picture;
    std::vector<std::shared_ptr<plat::DisplayObject>> _icons;
    plat::Owner _owner;
};

} // namespace vk::mobile::elements
