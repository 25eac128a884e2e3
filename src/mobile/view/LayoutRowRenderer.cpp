// A list row drawn from one layout symbol.
#include "mobile/view/LayoutRowRenderer.h"

#include "mobile/utils/UIConverter.h"

#include <functional>

namespace vk::mobile::view {

// Draws a row only once its symbol has loaded: the first commitData starts the load with refresh
// as its callback, and later calls redraw through the same converter.
LayoutRowRenderer::LayoutRowRenderer(const char* layout) : _layout(layout) {}
LayoutRowRenderer::~LayoutRowRenderer() = default;

void LayoutRowRenderer::commitData()
{
    if (!_ui) {
        _ui = std::make_shared<utils::UIConverter>(_layout,
                                                   _owner.bind(std::function<void()>([this] { refresh(); })));
        addChild(_ui);
        return;
    }
    // A row given during loading is not drawn here.
    if (_ui->isReady()) {
        refresh();
    }
}

void LayoutRowRenderer::dispose()
{
    _owner.reset();
    plat::ui::ListItemRenderer::dispose();
    _ui.reset();
}

} // namespace vk::mobile::view
