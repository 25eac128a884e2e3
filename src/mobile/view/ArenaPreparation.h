// The last screen before an arena fight: the opponent's card (head and level, name, badge and
// league, gear, guardians, skills, the opponent's ally) over a pager of the player's five
// equipment sets, and Start, Details (the opponent's profile), Edit (the battle preparation) and
// Close (forfeit). A league opponent is drawn from the server once, and the league's stamina is
// charged when it arrives; coming back to the panel shows the same opponent, unless the player
// came back for another league. The set paged to is worn (and saved) when the panel goes.
//
// Symbol "Panel.ArenaPreparation", children read: "btnStart", "btnDetails", "btnClose",
// "lblNameEnemy", "rating1", "lblLevelEnemy", "lblLevelEnemyHelper", "posHead1", "posGroup1",
// "posAttribute1", "posGuardian1", "posSkill1", "posHead2", "posScroll". Pages:
// ArenaPreparationRenderer.
#pragma once

#include "mobile/view/PanelCore.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>

namespace plat::ui {
class List;
}

namespace vk::mobile::view {

class ArenaPreparation : public PanelCore
{
public:
    static constexpr const char* VIEW_NAME = "ArenaPreparation";
    static constexpr double LIST_WIDTH = 833;
    static constexpr double LIST_HEIGHT = 210;
    static constexpr int GUARDIAN_SLOTS = 3;
    static constexpr int SKILL_SLOTS = 7;
    static constexpr double SLOT_GAP = 10;
    static constexpr double GEAR_GAP = 5;
    // The opponent's guardian and skill rows share one line of the card: drawn a little smaller.
    static constexpr double ROW_SCALE = 0.75;

    static const utils::AssetManifest& assets();

    ArenaPreparation();
    ~ArenaPreparation() override;

    int defaultIndex() const { return _defaultIndex; }
    int curIndex() const { return _curIndex; }
    plat::ui::List* list() const { return _list.get(); }

    // The set paged to is worn, and saved when it is not the one the panel opened on.
    void close() override;
    void dispose() override;

protected:
    void uiReady() override;
    void eventTriggered(plat::Event& e) override;
    void buttonHandler(plat::Event& e) override;

private:
    int _defaultIndex = 0;
    int _curIndex = 0;
    std::shared_ptr<plat::ui::List> _list;
    // The worn set has been settled: the pages dress nobody any more.
    bool _settled = false;

    bool friendFight() const;
    void drawOpponent(int rank);
    void opponentArrived(int rank, const nlohmann::json& character, const nlohmann::json& extra);
    void updateUI();
    void buildPager();
    void onStartTriggered();
    void onDetailsTriggered();
    void onCloseTriggered();
    void onEditTriggered();
    void forfeit();
    void settleSet();
};

} // namespace vk::mobile::view
