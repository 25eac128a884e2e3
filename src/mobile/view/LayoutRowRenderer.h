// A list row drawn from one layout symbol: the symbol loads with the first row given, and every
// row from then on (the first once the symbol is in) is drawn by refresh().
#pragma once

#include "platform/core/OwnerToken.h"
#include "platform/ui/ListItemRenderer.h"

#include <memory>

namespace vk::mobile::utils {
class UIConverter;
} // namespace vk::mobile::utils

namespace vk::mobile::view {

class LayoutRowRenderer : public plat::ui::ListItemRenderer
{
public:
    ~LayoutRowRenderer() override;
    void dispose() override;

protected:
    explicit LayoutRowRenderer(const char* layout);

    // Loads the symbol on the first row, draws the row once it is in.
    void commitData() override;
    // Draws data() into the loaded symbol.
    virtual void refresh() = 0;

    std::shared_ptr<utils::UIConverter> _ui;

private:
    const char* _layout;
    plat::Owner _owner;
};

} // namespace vk::mobile::view
