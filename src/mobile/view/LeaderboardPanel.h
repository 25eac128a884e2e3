// The arena's top players as the server ranks them, with the player's own row added at the end
// when their place lies past the top 50; a tap on a row opens that player's profile, and Close
// goes back to the arena home.
//
// Symbol "Panel.LeaderboardPanel", children read: "title", "desc", "posList", "btnClose". Rows:
// LeaderboardRenderer, built from LeaderboardPanel::setupData.
#pragma once

#include "mobile/view/PanelCore.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>

namespace plat::ui {
class List;
}

namespace vk::controller::character {
class Player;
}

namespace vk::mobile::view {

class LeaderboardPanel : public PanelCore
{
public:
    static constexpr const char* VIEW_NAME = "LeaderboardPanel";
    static constexpr double LIST_WIDTH = 760;
    static constexpr double LIST_HEIGHT = 415;
    // The top the server lists; an own place past it gets a row of its own.
    static constexpr int TOP_SIZE = 50;

    static const utils::AssetManifest& assets();

    // The rows of the reply's top (place order), and the own row after them when rank is past the
    // top: {rank, aid, name, badge, won, lost, gid0, gid1, gid2, head}. The aid of a row is the id
    // "character/get/" takes: the entry's accountId, and the player's own id for the own row.
    static nlohmann::json setupData(int rank, const nlohmann::json& top,
                                    const controller::character::Player* self);

    LeaderboardPanel();
    ~LeaderboardPanel() override;

    plat::ui::List* list() const { return _list.get(); }

protected:
    void uiReady() override;
    void eventTriggered(plat::Event& e) override;
    void buttonHandler(plat::Event& e) override;

private:
    std::shared_ptr<plat::ui::List> _list;

    void onRowTapped(int aid);
};

} // namespace vk::mobile::view
