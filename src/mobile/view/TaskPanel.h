// The task panel: the player's achievements, one row per task kind with its current goal, the
// progress and the reward, and a Claim button once the goal is reached. A claim credits the
// reward at once, tells the server and moves the kind to its next step; a claim the server
// refuses takes the reward back and says so.
//
// Symbol "TaskPanel", children read: "txt", "posList", "btnClose", and "btnHelp",
// "posBackground" through the base. Rows: elements::TaskItem on the plate of "TaskItem".
#pragma once

#include "mobile/view/PanelCore.h"

#include <nlohmann/json.hpp>

#include <memory>

namespace plat::ui {
class ScrollContainer;
}

namespace vk::mobile::utils {
class UIConverter;
}

namespace vk::mobile::elements {
class TaskItem;
}

namespace vk::mobile::view {

class TaskPanel : public PanelCore
{
public:
    static constexpr const char* VIEW_NAME = "TaskPanel";
    static constexpr const char* LIST = "scrolllist";
    static constexpr double LIST_WIDTH = 760;
    static constexpr double LIST_HEIGHT = 470;
    // Said when the server refuses a claim; the reward has been taken back.
    static constexpr const char* CLAIM_REFUSED_KEY = "task_refused";

    static const utils::AssetManifest& assets();

    TaskPanel();
    ~TaskPanel() override;

    // Empties the list and builds a row per task kind again.
    void refresh();
    void close() override;
    void dispose() override;

protected:
    void uiReady() override;
    void eventTriggered(plat::Event& e) override;

private:
    std::shared_ptr<utils::UIConverter> _plateLayout;
    std::shared_ptr<plat::ui::ScrollContainer> _list;

    void plateReady();
    void showList();
    void claim(const elements::TaskItem& row);
    void refused(int type, int step, const nlohmann::json& reward);
};

} // namespace vk::mobile::view
