#include "mobile/elements/BattleFieldGrid.h"

#include "mobile/utils/AssetManifest.h"
#include "mobile/utils/CommonAssets.h"

namespace vk::mobile::elements {

using utils::CommonAssets;

namespace {
// A plain cell while the common set lacks the picture (never in the game).
constexpr std::uint32_t FALLBACK = 0x6B8E9F;
} // namespace

std::shared_ptr<BattleFieldGrid> BattleFieldGrid::create()
{
    return std::make_shared<BattleFieldGrid>();
}

BattleFieldGrid::BattleFieldGrid()
    : plat::Image(
          CommonAssets::textureOr(TEXTURE, static_cast<int>(WIDTH), static_cast<int>(HEIGHT), FALLBACK))
{
    setWidth(WIDTH);
    setHeight(HEIGHT);
}

const utils::AssetManifest& BattleFieldGrid::assets()
{
    static const utils::AssetManifest list{.owner = "BattleFieldGrid", .textures = {TEXTURE}};
    return list;
}

} // namespace vk::mobile::elements
