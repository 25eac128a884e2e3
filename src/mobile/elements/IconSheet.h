// Fetches icons out of the icon sheets for one widget. Every request is bound to the widget's
// owner token: a widget rebuilt for another row (cancel) or released never hears an answer that
// was meant for what it showed before.
#pragma once

#include "platform/core/OwnerToken.h"

#include <functional>
#include <memory>
#include <string>

namespace plat {
class Texture;
}

namespace vk::mobile::elements {

class IconSheet
{
public:
    // The icon's texture, or null when the sheet could not be loaded or lacks it.
    using Done = std::function<void(const std::shared_ptr<plat::Texture>& icon)>;

    // Loads the sheet as the shared asset group "icons/" + sheet (once for every widget) and
    // answers with its texture named icon, on a later frame.
    void request(const std::string& sheet, const std::string& icon, Done done);
    // Answers still on their way are dropped.
    void cancel() { _owner.reset(); }

private:
    plat::Owner _owner;
};

} // namespace vk::mobile::elements
