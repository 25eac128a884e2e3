#include "platform/render/NullRenderer.h"

#include "platform/display/Painter.h"
#include "platform/display/Stage.h"

namespace plat {

void NullRenderer::render(Stage& stage)
{
    // Without this the last frame's quads would stay in the list and be counted again.
    _list.clear();
    Painter painter(_list, stage.transformationMatrix());
    stage.render(painter);
}

} // namespace plat
