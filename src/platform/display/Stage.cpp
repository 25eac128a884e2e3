#include "platform/display/Stage.h"

namespace plat {

Stage::Stage(double stageWidth, double stageHeight) : _stageWidth(stageWidth), _stageHeight(stageHeight) {}

void Stage::setStageSize(double width, double height)
{
    _stageWidth = width;
    _stageHeight = height;
}

DisplayObject* Stage::hitTest(const Point& local)
{
    if (!visible() || !touchable()) {
        return nullptr;
    }
    if (DisplayObject* hit = Sprite::hitTest(local)) {
        return hit;
    }
    return Rectangle(0, 0, _stageWidth, _stageHeight).contains(local) ? this : nullptr;
}

} // namespace plat
