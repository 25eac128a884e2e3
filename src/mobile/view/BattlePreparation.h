// The last screen before a fight: what the player takes into it (the worn gear, up to three
// guardians, the seven skill slots, the friends who come along), each row with its change
// buttons, and Start. Opened on the tab "QuestPanel" by the quest runner (Start starts the
// quest, Close goes back to the ally pick) or on "ArenaChallenge" by the arena (Start goes to
// the arena preparation, no Close). Built in code; in the tutorial's step "4.0" it explains its
// rows one by one.
//
// Children: bgmask, btnStart, btnClose, and the rows gear, guardian, skill (cells "0" to "6")
// and team; each cell of the first three holds a btnChange under its icon.
#pragma once

#include "platform/core/OwnerToken.h"
#include "platform/display/Sprite.h"
#include "view/IPanelCore.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace plat {
class Event;
}

namespace vk::mobile::utils {
struct AssetManifest;
}

namespace vk::mobile::view {

class BattlePreparation : public plat::Sprite, public vk::view::IPanelCore
{
public:
    static constexpr const char* VIEW_NAME = "BattlePreparation";
    static constexpr const char* BATTLE_ARENA = "Arena";
    static constexpr const char* BATTLE_QUEST = "Quest";
    static constexpr const char* ROW_GEAR = "gear";
    static constexpr const char* ROW_GUARDIAN = "guardian";
    static constexpr const char* ROW_SKILL = "skill";
    static constexpr const char* ROW_TEAM = "team";
    static constexpr const char* BTN_START = "btnStart";
    static constexpr const char* BTN_CLOSE = "btnClose";
    static constexpr const char* BTN_CHANGE = "btnChange";
    static constexpr const char* ARROW = "arrow";
    static constexpr int SKILL_SLOTS = 7;
    static constexpr int GUARDIAN_SLOTS = 3;
    // SpecialIconIds: the empty slot, the plain cell a picture goes into.
    static constexpr int EMPTY_SLOT = 2;
    static constexpr int PHOTO_CELL = 10;
    static constexpr double CELL_GAP = 10;
    static constexpr double BUTTON_TOP = 85;
    static constexpr double BUTTON_SCALE = 0.8;
    // An empty slot's caption keeps this far inside the icon's frame, shrinking to fit.
    static constexpr double CAPTION_INSET = 6;
    static constexpr std::uint32_t LEVEL_GREEN = 0x00FF00;

    static const utils::AssetManifest& assets();

    BattlePreparation();
    ~BattlePreparation() override;

    const std::string& mode() const { return _mode; }
    // The guardian picks being made while the picker is open (a copy of the equipped list).
    const std::vector<nlohmann::json>& guardianPicks() const { return _guardianPicks; }

    void show() override;
    void close() override;
    void dispose() override;

private:
    std::string _mode;
    std::vector<nlohmann::json> _guardianPicks;
    bool _inputOn = false;
    bool _closing = false;
    plat::Owner _owner;

    void buildRow(const std::string& row);
    std::shared_ptr<plat::Sprite> row(const std::string& name) const;
    std::shared_ptr<plat::Sprite> makeCell(const std::string& name, int iconId, const std::string& label,
                                           const std::string& iconText);
    void enableInput();
    void disableInput();
    void buttonHandler(plat::Event& e);
    void onStartTriggered();
    void onCloseTriggered();
    void onChangeTriggered(const std::string& row, const std::string& cell);
    void openPage(const std::string& panel, const std::string& row);
    void openGuardianPicker(bool tutorial);
    void guardiansPicked(bool confirmed, bool tutorial);
    void pointAt(const std::string& row, const std::string& dir, double dy);
    void pointAtStart();
    // Where the lesson's arrow beside the guardian row sends the tap: its first change button.
    void pointAtGuardianChange();
    void runIntroduction();
    void removeArrow();
    void leave();
};

} // namespace vk::mobile::view
