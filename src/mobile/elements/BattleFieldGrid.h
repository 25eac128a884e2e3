// One cell of the 9 x 5 battle field: the common "grid" picture stretched to the cell's size, the
// cell's place on the field and whether a walk may end on it (lit cells are active).
#pragma once

#include "platform/display/Image.h"

#include <memory>

namespace vk::mobile::utils {
struct AssetManifest;
}

namespace vk::mobile::elements {

class BattleFieldGrid : public plat::Image
{
public:
    static constexpr const char* TEXTURE = "grid";
    static constexpr double WIDTH = 100;
    static constexpr double HEIGHT = 90;

    static std::shared_ptr<BattleFieldGrid> create();
    BattleFieldGrid();

    static const utils::AssetManifest& assets();

    bool isMovable() const { return active; }

    int gridX = 0;
    int gridY = 0;
    bool active = false;
};

} // namespace vk::mobile::elements
