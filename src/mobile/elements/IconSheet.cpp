/*
 * Asks the shared asset loader for an icon sheet and passes on one texture of it, or null, to the
 * widget's callback.
 */
#include "mobile/elements/IconSheet.h"

#include "controller/AssetCore.h"
#include "mobile/elements/IconRules.h"
#include "platform/display/AssetSet.h"
#include "utils/Logger.h"

namespace vk::mobile::elements {

void IconSheet::request(const std::string& sheet, const std::string& icon, Done done)
{
    // Shared because the catch below still needs the callback after the lambda holding it has been
    // moved into the call. When the call throws, the callback runs before request returns.
    auto shared = std::make_shared<Done>(std::move(done));
    auto answer = [icon, shared](const std::shared_ptr<plat::AssetSet>& group) {
        (*shared)(group ? group->getTexture(icon) : nullptr);
    };
    try {
        controller::AssetCore::i().getAssets(IconRules::SHEET_GROUP + sheet, IconRules::sheetFiles(sheet),
                                             std::move(answer), _owner.token());
    } catch (const std::exception& e) {
        // A cached descriptor that is not an atlas: the widget shows its empty picture instead.
        vk::utils::Logger::error("IconSheet", "request :: sheet not loaded >> %s :: %s", sheet, e.what());
        (*shared)(nullptr);
    }
}

} // namespace vk::mobile::elements
