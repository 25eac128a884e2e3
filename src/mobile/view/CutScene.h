// The story told between a quest's steps: five full-screen pictures with captions over a gentle
// music loop, each faded in, waiting for a tap, and faded out; after the fifth the music stops and
// the quest runner goes on. Whatever cut scene a quest step names, this shows cut scene cs1.
//
// Built in code from its own scene set (CutScene::DATA: the pictures "shot1" to "shot5" and the
// music "cs1") and the common frames "tab" (the tap hint). Children while a picture shows:
// "shot" + n, "caption" and, once it has faded in, "tapHint".
#pragma once

#include "mobile/view/SceneCore.h"
#include "platform/core/OwnerToken.h"

#include <array>
#include <memory>

namespace plat {
class AssetSet;
}

namespace vk::mobile::utils {
struct AssetManifest;
}

namespace vk::mobile::view {

class CutScene : public SceneCore
{
public:
    static constexpr const char* VIEW_NAME = "CutScene";
    // The files of cut scene cs1: its five pictures, then its music.
    static constexpr std::array<const char*, 6> DATA = {
        "assets/textures/cutscene/cs1/shot1.jpg", "assets/textures/cutscene/cs1/shot2.jpg",
        "assets/textures/cutscene/cs1/shot3.jpg", "assets/textures/cutscene/cs1/shot4.jpg",
        "assets/textures/cutscene/cs1/shot5.jpg", "assets/sounds/cutscene/cs1.mp3"};
    static constexpr int SHOTS = 5;
    // The caption of picture n is the text of key n - 1.
    static constexpr std::array<const char*, SHOTS> CAPTION_KEYS = {"cutscene1", "cutscene2", "cutscene3",
                                                                    "cutscene4", "cutscene5"};
    static constexpr const char* MUSIC = "cs1";
    static constexpr const char* SHOT_PREFIX = "shot";
    static constexpr const char* CAPTION = "caption";
    static constexpr const char* TAP_HINT = "tapHint";
    static constexpr const char* TAP_FRAMES = "tab";
    static constexpr double FADE_SECONDS = 0.5;
    static constexpr double TAP_HINT_FPS = 4;
    static constexpr double TAP_HINT_MARGIN = 15;

    static const utils::AssetManifest& assets();

    CutScene() { setName(VIEW_NAME); }

    void show() override;
    void close() override;

    // The picture shown, 0 before the first; above SHOTS once the story has ended.
    int curScene() const { return _curScene; }

protected:
    void inputEvent(const plat::TouchEvent& event) override;

private:
    int _curScene = 0;
    std::shared_ptr<plat::AssetSet> _sceneAssets;
    plat::Owner _owner;

    void nextScene();
    void addTapHint();
};

} // namespace vk::mobile::view
