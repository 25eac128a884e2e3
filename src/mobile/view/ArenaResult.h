// The scene after a league fight of the arena, won, lost or forfeited: the victory or defeat
// banner over the last battle's ground, the league's name, the badge points counted up beside
// the player's league medal, and for a won fight the rewards, credited as their icons slide in;
// OK goes back to the village with the challenge list open. Closing the scene ends the fight in
// ArenaManager, so the next league row draws a new opponent.
//
// Built in code from the scene set "ArenaResult" (the picture "bg" + QuestManager::battleBg, the
// atlas "resultscreen": "txt_victory", "txt_defeat", "charbg_left", "charbg_right"; the sounds
// "drop", "victory"). Children: "result" (the banner), "league", "badgeTitle", "badgegain",
// "medal", "bottomLayer" (the reward icons), then "reward" (the caption) and "ok".
#pragma once

#include "mobile/view/SceneCore.h"
#include "platform/core/OwnerToken.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <vector>

namespace plat {
class AssetSet;
}

namespace vk::mobile::utils {
struct AssetManifest;
}

namespace vk::mobile::view {

class ArenaResult : public SceneCore
{
public:
    static constexpr const char* VIEW_NAME = "ArenaResult";
    static constexpr const char* BANNER = "result";
    static constexpr const char* LEAGUE = "league";
    static constexpr const char* BADGE_TITLE = "badgeTitle";
    static constexpr const char* BADGE_GAIN = "badgegain";
    static constexpr const char* MEDAL = "medal";
    static constexpr const char* BOTTOM_LAYER = "bottomLayer";

    static constexpr const char* VICTORY_TEXTURE = "txt_victory";
    static constexpr const char* DEFEAT_TEXTURE = "txt_defeat";
    static constexpr const char* SOUND_DROP = "drop";
    static constexpr const char* SOUND_VICTORY = "victory";

    static constexpr double FADE_IN = 0.2;

    static const utils::AssetManifest& assets();

    ArenaResult() { setName(VIEW_NAME); }

    void show() override;
    void close() override;

    // False while loading.
    bool built() const { return _built; }

protected:
    void inputEvent(const plat::TouchEvent& event) override;

private:
    bool _built = false;
    std::shared_ptr<plat::AssetSet> _sceneAssets;
    std::shared_ptr<plat::DisplayObject> _ok;
    plat::Owner _owner;

    void build();
    void showResultReward();
    void openInput();
    void onOkTriggered();
    void playSound(const char* name) const;
};

} // namespace vk::mobile::view
