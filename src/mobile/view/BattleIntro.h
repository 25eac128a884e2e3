// The opening of each battle on the battle scene: the background picture of the battle (faded in
// when it changes), the "Battle n / m" banner, and for the last battle of a quest (and every
// arena fight) the boss banner with its drums, then the music and the start of the battle: 2 s
// after the call, 4 s for a last battle. The first lesson always plays the boss music and never
// the boss banner.
#pragma once

#include "platform/core/OwnerToken.h"

#include <memory>
#include <string>

namespace plat {
class AssetSet;
class Sprite;
class TextField;
} // namespace plat

namespace vk::mobile::view {

class BattleScene;

class BattleIntro
{
public:
    static constexpr const char* BANNER = "banner";
    static constexpr const char* BANNER_TEXT = "tf";
    static constexpr const char* BACKGROUND_KEY = "battlebg";
    static constexpr const char* BACKGROUND_FILE = "assets/textures/battle/bg";
    static constexpr const char* BACKGROUND_PICTURE = "bg";
    static constexpr const char* BATTLE_MUSIC = "battlebgm";
    static constexpr const char* BOSS_MUSIC = "bossbgm";
    static constexpr const char* BOSS_DRUMS = "bossbattle";
    static constexpr const char* BOSS_TEXT = "b8";
    // Arena fights are fought in the arena court.
    static constexpr int ARENA_BACKGROUND = 9;
    static constexpr int MAX_BACKGROUND = 99;
    static constexpr double BACKGROUND_FADE = 2.0;
    static constexpr double BANNER_Y = 100;
    static constexpr double BANNER_WIDTH = 400;
    static constexpr double BANNER_HEIGHT = 300;
    static constexpr double BANNER_FONT = 48;
    static constexpr unsigned BANNER_COLOR = 0xFF5500;
    static constexpr double SLIDE = 200;
    static constexpr double SLIDE_SECONDS = 0.5;
    static constexpr double HOLD_SECONDS = 1.0;
    // From the call to the start of an ordinary battle.
    static constexpr double START_DELAY = 2.0;

    explicit BattleIntro(BattleScene& scene);
    ~BattleIntro();
    BattleIntro(const BattleIntro&) = delete;
    BattleIntro& operator=(const BattleIntro&) = delete;

    // Plays the intro and calls the battle's start at its end; a second call replaces the first.
    void play();
    // Stops everything still due (the scene closes).
    void cancel();

    // The background index of the coming battle: 9 in the arena, else the quest runner's, which
    // comes from the server's flow: anything outside 1 to 99 is logged and drawn as 1.
    static int backgroundIndex();

    // The banner while it shows.
    const std::shared_ptr<plat::Sprite>& banner() const { return _banner; }

private:
    BattleScene& _scene;
    std::shared_ptr<plat::Sprite> _banner;
    std::shared_ptr<plat::TextField> _text;
    plat::Owner _owner;

    // The layout's holder of the background picture, or null.
    std::shared_ptr<plat::Sprite> holder() const;
    void showBackground();
    void putBackground(const std::shared_ptr<plat::AssetSet>& group, int index);
    void fadeBackgroundIn();
    void makeBanner(const std::string& text);
    void afterBanner(bool lastBattle);
    void bossBanner();
    void removeBanner();
    void startBattle();
};

} // namespace vk::mobile::view
