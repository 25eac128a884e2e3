// The arena tab where a fight is chosen: one row per league (gold, silver, bronze) and one for a
// fight against a friend. A tap checks the level, then the bag's room, then the stamina, and
// hands over to the arena preparation (a league) or to the friend list (the friend fight). Input
// stays off from a league's tap until the preparation shows, so nothing of the village slips in
// while the player's ally loads.
//
// Symbol "Panel.ArenaChallenge", children read: "posList", "btnClose", the arena tab row
// (ArenaTabRow). Rows: ArenaChallengeRenderer.
#pragma once

#include "mobile/view/PanelCore.h"

#include <memory>

namespace plat::ui {
class List;
}

namespace vk::mobile::view {

class ArenaChallenge : public PanelCore
{
public:
    static constexpr const char* VIEW_NAME = "ArenaChallenge";
    static constexpr double LIST_WIDTH = 760;
    static constexpr double LIST_HEIGHT = 455;
    // The level the arena opens at.
    static constexpr int MIN_LEVEL = 10;
    // The rows, top to bottom.
    static constexpr int RANKS[] = {2, 1, 0, 99};

    static const utils::AssetManifest& assets();

    ArenaChallenge();
    ~ArenaChallenge() override;

    plat::ui::List* list() const { return _list.get(); }

protected:
    void uiReady() override;
    void eventTriggered(plat::Event& e) override;
    void buttonHandler(plat::Event& e) override;

private:
    std::shared_ptr<plat::ui::List> _list;

    void onRowTapped(int rank);
    // Every check passed: the fight's next screen.
    void startFight(int rank);
    static void openPreparation();
};

} // namespace vk::mobile::view
