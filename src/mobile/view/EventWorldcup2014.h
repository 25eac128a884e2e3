// The football-cup event: pages of teams to back with jade, swiped sideways, and the shared jade
// pot that every backer fills. The server runs the event; a closed event only says so.
//
// Symbol "Panel.EventWorldcup2014", children read: "posImg", "title", "tfTessarocPot",
// "imgarrowleft", "imgarrowright", "btnClose" (and "btnHelp" through the base). Pages:
// EventWorldcup2014Renderer. Its atlas ("country" + team id, "icon_hot") is the group under the
// panel's name, from the reply's iconfile.
#pragma once

#include "mobile/view/PanelCore.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace plat {
class AssetSet;
class Button;
class DisplayObject;
} // namespace plat

namespace plat::ui {
class List;
}

namespace vk::mobile::view {

class EventWorldcup2014 : public PanelCore
{
public:
    static constexpr const char* VIEW_NAME = "EventWorldcup2014";
    static constexpr const char* LIST = "scrollContainer";
    static constexpr double LIST_WIDTH = 820;
    static constexpr double LIST_HEIGHT = 450;
    static constexpr const char* POS_IMG = "posImg";
    static constexpr const char* TITLE = "title";
    static constexpr const char* POT = "tfTessarocPot";
    static constexpr const char* ARROW_LEFT = "imgarrowleft";
    static constexpr const char* ARROW_RIGHT = "imgarrowright";
    static constexpr const char* BTN_CLOSE = "btnClose";
    static constexpr const char* INACTIVE = "error-event-inactive";
    static constexpr const char* TEAM_OUT =
        "Sorry! The Team you support are out already. You may support another team~";
    static constexpr const char* BACKED = "Backed!";
    static constexpr std::uint32_t BACKED_COLOR = 0xFFFFFF;

    static const utils::AssetManifest& assets();

    // The teams the player has backed: from the reply to the close.
    static std::vector<int>& supported();
    static bool isSupported(int teamId);

    EventWorldcup2014();
    ~EventWorldcup2014() override;

    // Asks the server first; only a running event loads its atlas and builds the layout.
    void show() override;
    void close() override;

    plat::ui::List* list() const { return _list.get(); }

protected:
    void uiReady() override;
    void buttonHandler(plat::Event& e) override;

private:
    nlohmann::json _eventData;
    std::shared_ptr<plat::AssetSet> _am;
    std::shared_ptr<plat::ui::List> _list;
    std::shared_ptr<plat::DisplayObject> _arrowLeft;
    std::shared_ptr<plat::DisplayObject> _arrowRight;
    bool _closed = false;
    bool _connecting = false;

    void onEventData(const nlohmann::json& reply);
    void updateArrows();
    void onTeamTapped(plat::Button& button);
    void back(plat::Button& button, int teamId, int price);
    // Books a backing the server confirmed: the team joins supported and the jade drops by the
    // price the player confirmed (a reply that differs is logged). False for a reply of another team.
    static bool settleBacking(int teamId, int price, const nlohmann::json& reply);
};

} // namespace vk::mobile::view
