// One row of the arena challenge list: a league (or the friend fight) with its medal and name,
// its description, the stamina one fight costs and the rewards it may give.
//
// Symbol "ArenaChallengeItem", children read: text fields "desc", "stamina"; placeholders
// "posGroup", "posTreasure".
#pragma once

#include "mobile/view/LayoutRowRenderer.h"

namespace vk::mobile::utils {
struct AssetManifest;
} // namespace vk::mobile::utils

namespace vk::mobile::view {

class ArenaChallengeRenderer : public LayoutRowRenderer
{
public:
    static constexpr const char* LAYOUT = "ArenaChallengeItem";
    static constexpr double WIDTH = 723;
    static constexpr double HEIGHT = 137;
    static constexpr double TREASURE_SCALE = 0.6;
    static constexpr double TREASURE_GAP = 5;

    static const utils::AssetManifest& assets();

    ArenaChallengeRenderer();
    ~ArenaChallengeRenderer() override;

protected:
    void commitData() override;
    void refresh() override;
};

} // namespace vk::mobile::view
