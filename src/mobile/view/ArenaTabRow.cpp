// The arena tab row.
#include "mobile/view/ArenaTabRow.h"

#include "controller/LanguageManager.h"
#include "controller/PanelManager.h"
#include "mobile/utils/UICreator.h"
#include "platform/display/Sprite.h"

#include <nlohmann/json.hpp>

namespace vk::mobile::view {

// Names come out in the order of TABS, so entry i here and entry i of langKeys() belong to the
// same tab.
std::vector<std::string> ArenaTabRow::buttons()
{
    std::vector<std::string> names;
    for (const Tab& tab : TABS) {
        names.emplace_back(tab.button);
    }
    return names;
}

std::vector<std::string> ArenaTabRow::langKeys()
{
    std::vector<std::string> keys;
    for (const Tab& tab : TABS) {
        keys.emplace_back(tab.label);
    }
    return keys;
}

void ArenaTabRow::setUp(plat::Sprite& layout, const std::string& ownPanel)
{
    nlohmann::json labels = nlohmann::json::object();
    for (const Tab& tab : TABS) {
        labels[tab.button] = vk::controller::lang(tab.label);
    }
    // The labels are keyed by button name, so each text finds its button whatever order the object
    // iterates in.
    utils::UICreator::setupNavigation(labels, layout);
    for (const Tab& tab : TABS) {
        // The left side is a std::string, so this compares text and not pointers. A layout without
        // that button is left unfaded.
        if (ownPanel == tab.panel) {
            if (auto own = layout.getChildByName(tab.button)) {
                own->setAlpha(OWN_ALPHA);
            }
        }
    }
}

bool ArenaTabRow::navigate(const std::string& button, const std::string& ownPanel)
{
    for (const Tab& tab : TABS) {
        if (button == tab.button) {
            // The own tab skips only the opening. It still returns true below, so the caller knows
            // the tap is dealt with.
            if (ownPanel != tab.panel) {
                controller::PanelManager::getInstance().showPanel(tab.panel);
            }
            return true;
        }
    }
    return false;
}

} // namespace vk::mobile::view
