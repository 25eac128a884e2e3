// One row of the arena leaderboard: the place, the head gear, the name, badge points, wins and
// losses, and the first three guardians (an empty-slot icon where there is none).
//
// Symbol "Panel.LeaderboardItem", children read: text fields "rankNum", "lblname", "scoreNum",
// "win", "lose", "score"; placeholders "posGuardian", "posHead1".
#pragma once

#include "mobile/view/LayoutRowRenderer.h"

namespace vk::mobile::utils {
struct AssetManifest;
} // namespace vk::mobile::utils

namespace vk::mobile::view {

class LeaderboardRenderer : public LayoutRowRenderer
{
public:
    static constexpr const char* LAYOUT = "Panel.LeaderboardItem";
    static constexpr double WIDTH = 723;
    static constexpr double HEIGHT = 137;
    static constexpr double GUARDIAN_SCALE = 0.8;
    static constexpr double GUARDIAN_GAP = 5;

    static const utils::AssetManifest& assets();

    LeaderboardRenderer();
    ~LeaderboardRenderer() override;

protected:
    void commitData() override;
    void refresh() override;
};

} // namespace vk::mobile::view
