// The friend list, in the mode PanelManager::curTab names when it is built: "FriendHub" (social
// actions and friends, with a Remove / Profile / Cancel menu), "FriendRecruit" (friends at their
// arena helper price, with a Recruit / Profile / Cancel menu), "ArenaChallenge" (pick a friend
// to fight) and any other word the quest's ally pick (the first friend picked joins the quest
// and the battle preparation opens). In the tutorial's step "6.0" only the list can be touched,
// after two messages.
//
// Symbol "FriendListPanel": txt (heading), posList (the list's place), btnClose, btnHelp. The
// friend menu is code-made: tfName, btnRemove or btnRecruit, btnProfile, btnCancel, the icon.
#pragma once

#include "mobile/view/PanelCore.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace plat {
struct Point;
}

namespace plat::ui {
class List;
}

namespace vk::mobile::view {

class FriendListPanel : public PanelCore
{
public:
    static constexpr const char* VIEW_NAME = "FriendListPanel";
    static constexpr const char* MODE_HUB = "FriendHub";
    static constexpr const char* MODE_RECRUIT = "FriendRecruit";
    static constexpr const char* MODE_CHALLENGE = "ArenaChallenge";
    static constexpr const char* MENU = "friendMenu";
    static constexpr double LIST_WIDTH = 760;
    static constexpr double LIST_HEIGHT = 470;
    // Pal points a quest ally brings: a social friend, any other friend.
    static constexpr int SOCIAL_ALLY_PAL = 15;
    static constexpr int ALLY_PAL = 5;
    // How many changed prices a recruit offers again before it gives up.
    static constexpr int MAX_PRICE_CHANGES = 3;
    static constexpr double STAGE_WIDTH = 960;
    static constexpr double STAGE_HEIGHT = 640;

    static const utils::AssetManifest& assets();
    // The arena helper price of a friend record: BASE_PAL x INCREMENT^(totalRecruit + 1), a
    // record without an arena record taken as never recruited.
    static int recruitPrice(const nlohmann::json& frd);
    // The id in a recruit reply's helper: the recruited character's record, or its bare id.
    static int helperId(const nlohmann::json& helper);

    FriendListPanel();
    ~FriendListPanel() override;

    const std::string& mode() const { return _mode; }
    plat::ui::List* list() const { return _list.get(); }
    const nlohmann::json& picked() const { return _picked; }
    bool menuOpen() const { return _menu != nullptr; }

    void show() override;
    void close() override;
    void dispose() override;

protected:
    void uiReady() override;
    void eventTriggered(plat::Event& e) override;
    void buttonHandler(plat::Event& e) override;

private:
    std::string _mode;
    std::shared_ptr<plat::ui::List> _list;
    nlohmann::json _picked = nlohmann::json::array();
    nlohmann::json _selectedFriend;
    int _selectedRow = -1;
    std::shared_ptr<plat::Sprite> _menu;
    std::shared_ptr<plat::DisplayObject> _menuMask;

    bool questPick() const;
    void setHeading();
    void setupData();
    void startTutorial();
    void onRowTapped(int row, const plat::Touch& touch);
    void onActionTapped(const std::string& type);
    void onAllyTapped(int row);
    void onChallengeTapped(const nlohmann::json& frd);
    void createMenu(const plat::Point& at);
    void closeMenu();
    void onCloseTriggered();
    void onProfileTriggered();
    void onRemoveTriggered();
    void onRecruitTriggered();
    void offerRecruit(const nlohmann::json& frd, int price, int changesLeft);
    void recruitReplied(const nlohmann::json& frd, const nlohmann::json& reply, int changesLeft);
};

} // namespace vk::mobile::view
