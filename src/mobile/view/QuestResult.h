// The scene after a won quest: the victory title over the last battle's ground, the quest's name,
// the XP counted up while its bar fills, a level-up (with the stamina refilled) when the character
// rose, and the rewards credited one by one as their icons come in; OK closes the quest and
// returns to the village.
//
// Built in code from the scene set "QuestResult" (the picture "bg" + QuestManager::battleBg, the
// atlas "resultscreen": "txt_victory", "charbg_left", "charbg_right"; the sounds "drop",
// "victory", "levelup"). Children: "victory" (the title), "questName", "xpLabel", "xp", "xpBar",
// "bottomLayer" (the level-up letters "levelUp" and its message "levelUpText"), then "reward"
// (the caption), "rewards" (the icon rows) and "ok".
#pragma once

#include "controller/TutorialSubStep.h"
#include "mobile/view/SceneCore.h"
#include "platform/core/OwnerToken.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plat {
class AssetSet;
}

namespace vk::mobile::utils {
struct AssetManifest;
}

namespace vk::mobile::elements {
class ProgressBar;
class TextFieldExtended;
} // namespace vk::mobile::elements

namespace vk::mobile::view {

class QuestResult : public SceneCore
{
public:
    static constexpr const char* VIEW_NAME = "QuestResult";
    static constexpr const char* STATE_RESULT = "result";
    static constexpr const char* STATE_LEVELUP = "levelup";
    static constexpr const char* STATE_REWARD = "reward";

    // Children.
    static constexpr const char* VICTORY = "victory";
    static constexpr const char* QUEST_NAME = "questName";
    static constexpr const char* XP_LABEL = "xpLabel";
    static constexpr const char* XP = "xp";
    static constexpr const char* XP_BAR = "xpBar";
    static constexpr const char* BOTTOM_LAYER = "bottomLayer";
    static constexpr const char* LEVEL_UP = "levelUp";
    static constexpr const char* LEVEL_UP_TEXT = "levelUpText";
    static constexpr const char* REWARD_CAPTION = "reward";
    static constexpr const char* REWARD_ICONS = "rewards";
    static constexpr const char* OK = "ok";

    // Scene-set textures and sounds.
    static constexpr const char* TITLE_TEXTURE = "txt_victory";
    static constexpr const char* LEFT_TEXTURE = "charbg_left";
    static constexpr const char* RIBBON_TEXTURE = "lvup_ribbon";
    static constexpr const char* RIGHT_TEXTURE = "charbg_right";
    static constexpr const char* SOUND_DROP = "drop";
    static constexpr const char* SOUND_VICTORY = "victory";
    static constexpr const char* SOUND_LEVELUP = "levelup";

    static constexpr double FADE_IN = 0.2;
    static constexpr double TITLE_SECONDS = 0.3;
    static constexpr double TITLE_SCALE = 2.5;
    static constexpr double TITLE_DROP = 100;
    static constexpr double COUNT_SECONDS = 1.0;
    static constexpr double LETTER_GAP = 0.1;
    static constexpr double LETTER_SECONDS = 0.2;
    static constexpr double MESSAGE_DELAY = 0.8;
    static constexpr double MESSAGE_SECONDS = 0.3;
    static constexpr double CAPTION_SECONDS = 0.3;
    static constexpr double SLIDE = 200;
    // The tutorial's sub-step once the first quest's result has told its lesson.
    static constexpr vk::controller::TutorialSubStep TUTORIAL_TOLD{1.16};

    static const utils::AssetManifest& assets();

    QuestResult() { setName(VIEW_NAME); }

    // The result scenes' ground: the last battle's picture faded under the dark mask, the two
    // character stands at its sides (element descriptors of the scene set).
    static nlohmann::json backdrop();
    // The result scenes' title entrance: from TITLE_SCALE, TITLE_DROP below its place and
    // transparent, it grows to its size while fading in, then rises into place.
    static void playTitle(const std::shared_ptr<plat::DisplayObject>& title);
    // Credits each reward (a record {id, ...} or a bare id) through the main character and gives
    // the icons of those shown keeps (all when it is empty); what cannot be read is logged under
    // source and skipped.
    static std::vector<std::shared_ptr<plat::DisplayObject>>
    creditRewards(const nlohmann::json& items, const char* source,
                  const std::function<bool(int id)>& shown = {});
    // The result scenes' OK button, added to scene.
    static std::shared_ptr<plat::DisplayObject> addOk(plat::Sprite& scene);
    // The rewards' caption, then OK (returned); the caption slides in from SLIDE to the right while
    // it fades in, and shown runs once it is in place (at once without a caption).
    static std::shared_ptr<plat::DisplayObject> addRewardCaption(plat::Sprite& scene,
                                                                 std::function<void()> shown);

    // The share of the way from level's XP to the next level's that xp has come, 0 to 1.
    static double xpFraction(int level, int xp);

    void show() override;
    void close() override;

    // "" while loading, then STATE_RESULT.
    const std::string& state() const { return _state; }
    // "" until a view follows the XP, then STATE_LEVELUP or STATE_REWARD.
    const std::string& stateResult() const { return _stateResult; }

protected:
    void inputEvent(const plat::TouchEvent& event) override;

private:
    std::string _state;
    std::string _stateResult;
    bool _leveledUp = false;
    std::shared_ptr<plat::AssetSet> _sceneAssets;
    std::shared_ptr<elements::ProgressBar> _xpBar;
    std::shared_ptr<elements::TextFieldExtended> _xp;
    std::shared_ptr<plat::Sprite> _bottomLayer;
    std::shared_ptr<plat::DisplayObject> _ok;
    plat::Owner _owner;

    void build();
    // Input on, logged with the state that waits (scripts playing in a window tap on it).
    void waitForTap();
    void countXp();
    void showLevelUp();
    void showResultReward();
    void tellTutorial();
    void onOkTriggered();
    void playSound(const char* name) const;
    std::function<void()> bound(std::function<void()> fn) const;
};

} // namespace vk::mobile::view
