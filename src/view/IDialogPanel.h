// The story dialog of a quest as the quest runner sees it: a panel built by class name on
// "PanelLayer" that shows one spoken line at a time and calls the runner's runQuest when a touch
// ends on it. The runner keeps one for the whole quest, hides it while battles and cut scenes
// run and puts it back on the layer for the next line.
#pragma once

#include "view/IPanelCore.h"

#include <string>

namespace vk::view {

class IDialogPanel : public IPanelCore
{
public:
    // Shows the line text, spoken by the NPC of that table id (its head is shown beside it).
    virtual void showDialog(int npc, const std::string& text) = 0;
    // Takes the panel off the screen without releasing it; the runner may put it back on the
    // panel layer later. A scene change must not dispose it while it is hidden.
    virtual void hide() = 0;
};

} // namespace vk::view
