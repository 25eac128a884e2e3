// The profile viewer: one character (the player's own, or another player an opener handed to the
// panel manager) shown once per equipment set, a horizontal pager of five pages. Swiping shows
// how the character looks and what it can do in each set; leaving the own profile with another
// page in view makes that set the worn one and tells the server. Any way the panel goes, the
// viewed character is left in the set it wore when the panel opened, unless that choice was made.
//
// Symbol "ProfilePanel", children read: "title", "posScroll", "imgarrowleft", "imgarrowright",
// "btnClose", the character tab bar (PanelCore::pageButtons()), "btnHelp" and "posBackground"
// through the base. Each page is a ProfileRenderer.
#pragma once

#include "mobile/view/PanelCore.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>

namespace vk::controller::character {
class Player;
}

namespace vk::mobile::view {

class ProfilePanel : public PanelCore
{
public:
    static constexpr const char* VIEW_NAME = "ProfilePanel";
    static constexpr const char* LIST = "list";
    static constexpr double LIST_WIDTH = 766;
    // One page high: the pages sit on the layout's page box, and the list ends inside the stage.
    static constexpr double LIST_HEIGHT = 489;
    static constexpr const char* ARROW_LEFT = "imgarrowleft";
    static constexpr const char* ARROW_RIGHT = "imgarrowright";

    static const utils::AssetManifest& assets();

    // The pages of a character, one per equipment set in set order: the asset ids of the set's
    // weapon, clothing and head (the part of each "id-u" key before the "-"), its skill ids and
    // its guardians' asset ids.
    static nlohmann::json pageRows(controller::character::Player& character);

    ProfilePanel();
    ~ProfilePanel() override;

    // The page in view and the one the panel opened on.
    int currentPage() const { return _page; }
    int defaultPage() const { return _defaultPage; }

    // A panel that goes without its Close (a scene change clears the panels) leaves the viewed
    // character in the set it wore when the panel opened.
    void close() override;
    void dispose() override;

protected:
    void uiReady() override;
    void buttonHandler(plat::Event& e) override;

private:
    std::shared_ptr<plat::ui::List> _list;
    std::shared_ptr<plat::DisplayObject> _arrowLeft;
    std::shared_ptr<plat::DisplayObject> _arrowRight;
    int _defaultPage = 0;
    int _page = 0;
    // The worn set has been settled (kept, put back or saved): pages draw nothing more.
    bool _settled = false;

    controller::character::Player* viewed() const;
    // The viewed character is the signed-in one (same id).
    bool viewsMain() const;
    void onScrolled();
    void updateArrows();
    // Puts the viewed character into the set it leaves in (saved for the own character when the
    // page in view is not the one it opened on).
    void settleSet();
    // The viewed character back in the set it opened in, nothing saved (a panel that goes
    // without its Close).
    void settleSetWithoutSaving();
    void onCloseTriggered();
    // Lets go of another player; the signed-in character is never disposed.
    static void releaseViewed();
};

} // namespace vk::mobile::view
