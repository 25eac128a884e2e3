// The quest board: one row per quest category (and per open time-limited window) on the normal
// or the special tab; a category row lists that category's quests, and a quest row hands the
// quest to QuestManager::selectQuest, which goes on to the ally pick and the battle preparation.
// In the tutorial's quest steps it shows the one quest of the lesson and nothing else.
//
// Symbol "QuestPanel": txt (title), posList (the list's place), btnNormal, btnSpecial, btnClose,
// btnHelp. Tab word (PanelManager::curTab): "3" opens the special tab, anything else the normal.
#pragma once

#include "mobile/view/PanelCore.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace plat::ui {
class List;
}

namespace vk::mobile::view {

class QuestItem;

class QuestPanel : public PanelCore
{
public:
    static constexpr const char* VIEW_NAME = "QuestPanel";
    static constexpr const char* STATE_CATEGORY = "state_category";
    static constexpr const char* STATE_LIST = "state_list";
    static constexpr const char* LIST_NAME = "scrolllist";
    static constexpr double LIST_WIDTH = 760;
    static constexpr double LIST_HEIGHT = 470;
    // The tutorial's quests: quest 3 in step "4.0", quest 4 in step "6.0".
    static constexpr int TUTORIAL_QUEST_4 = 3;
    static constexpr int TUTORIAL_QUEST_6 = 4;
    static constexpr double TUTORIAL_MESSAGE_Y = 400;

    static const utils::AssetManifest& assets();
    // Category -> false while it holds an offered quest not completed; shared with the rows,
    // rebuilt at every rebuild, emptied when the board closes.
    static nlohmann::json& completedCategories();

    QuestPanel();
    ~QuestPanel() override;

    const std::string& state() const { return _state; }
    int selectedType() const { return selectedType_; }
    const std::string& selectedCat() const { return _selectedCat; }
    // The rows shown (QuestBoardRows); empty in the tutorial.
    const nlohmann::json& rows() const { return _data; }
    plat::ui::List* list() const { return _list.get(); }

    void close() override;
    void dispose() override;

protected:
    void uiReady() override;
    void eventTriggered(plat::Event& e) override;
    void buttonHandler(plat::Event& e) override;

private:
    std::string _state = STATE_CATEGORY;
    int selectedType_ = 1;
    std::string _selectedCat;
    nlohmann::json _data = nlohmann::json::array();
    std::shared_ptr<plat::ui::List> _list;
    // The tutorial's one row, when the board shows it.
    std::shared_ptr<QuestItem> _tutorialRow;

    void buildRows();
    void showTutorial(int questId);
    void onRowTapped(int row);
    void onTabTriggered(int type);
    void onTutorialTap(plat::Event& e);
};

} // namespace vk::mobile::view
