// The scene of every grid battle, quest battles and arena fights alike: nine layers (the layout
// with the background picture, the field with its cells, skill mask, traps, units and effects,
// the skill bar and the banners), the intro, and the battle model's drawing orders. It owns no
// rule: the battle engine drives it through the battle screen contract and waits for its reports
// (a move's end, a cut-in's cue, each effect's hits and end); it hands the player's taps to the
// engine. One scene serves every battle of a quest.
//
// Layout "VazavUvode.BattleScene", children read (all optional: a missing one is logged):
//   posBackground  holder of the background picture, faded in by the intro
//   bg             shown at 30 %
//   btnChat        hidden
//   btnAuto, btnQuit, btnOption, btnHelp   the menu
//   charname, level, hp, cp (text), hpBar, cpBar (images scaled from their left edge), posHead
//                  the acting unit's status, filled by the skill bar
#pragma once

#include "mobile/elements/ISkillEffectHost.h"
#include "platform/core/OwnerToken.h"
#include "platform/display/Sprite.h"
#include "view/IBattleScene.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

namespace plat {
class AssetSet;
class Button;
class DisplayObject;
class MovieClip;
class TouchEvent;
struct Point;
} // namespace plat

namespace vk::mobile::utils {
struct AssetManifest;
class UIConverter;
} // namespace vk::mobile::utils

namespace vk::mobile::elements {
class BattleFieldGrid;
}

namespace vk::mobile::view {

class BattleIntro;
class BattleSkillBar;
class BattleTutorial;

// A scene like every other, but not built on the scene base: the battle contract is a scene
// contract already, and the scene's own input never drops its other listeners.
class BattleScene : public plat::Sprite, public vk::view::IBattleScene, public elements::ISkillEffectHost
{
public:
    static constexpr const char* SCENE = "BattleScene";
    static constexpr const char* LAYOUT = "VazavUvode.BattleScene";
    static constexpr double MENU_X = 160;
    static constexpr double MENU_Y = 555;
    static constexpr double FIELD_X = 30;
    static constexpr double FIELD_Y = 90;
    // A unit or trap on a cell stands this far into it.
    static constexpr double ANCHOR_X = 50;
    static constexpr double ANCHOR_Y = 80;
    static constexpr double DIM_ALPHA = 0.1;
    static constexpr double LIGHT_SECONDS = 0.2;
    static constexpr double MASK_ALPHA = 0.6;
    static constexpr double BG_ALPHA = 0.3;
    // A touch that strays further than this from where it began is a drag, not a tap.
    static constexpr double DRAG_LIMIT = 40;
    static constexpr double CUT_IN_CUE = 0.8;
    static constexpr double SWOOSH_DROP = 40;
    // The entrance of an orb: one turn round a shrinking circle.
    static constexpr double SPIRAL_RADIUS = 100;
    static constexpr double SPIRAL_SECONDS = 1.5;
    static constexpr double ENTRANCE_SECONDS = 1.0;
    static constexpr const char* FLASH = "flash";
    static constexpr const char* CELL = "grid";
    static constexpr const char* CUT_IN_MASK = "bgmask";

    // The layers, bottom first.
    enum class Layer
    {
        Background,
        Field,
        Grid,
        Mask,
        Trap,
        Char,
        Effect,
        Menu,
        Info,
    };

    static const utils::AssetManifest& assets();

    BattleScene();
    ~BattleScene() override;

    // ---- the scene contract ----
    void show() override;
    void close() override;
    // Opens the player's input: only on a player-side turn in manual mode (the model's call, and
    // the return from a panel opened from the battle, alike), after the lesson's script of the
    // tutorial step when one runs.
    void enableInput() override;
    void disableInput() override;

    // ---- the battle screen contract ----
    void playStart() override;
    void playTransition() override;
    void preloadEffect(int id) override;
    void placeTrap(vk::controller::character::Trap& trap, bool animate = false) override;
    void placeChar(vk::controller::character::CharacterDisplay& unit) override;
    void moveChar(vk::controller::character::CharacterDisplay& unit, int gridX, int gridY) override;
    void playCutIn(int sid, std::function<void()> callback) override;
    void playActionEffect(int sid) override;
    bool isPlaying() const override;
    void createField() override;
    void resetGridDisplay() override;
    void activateGrid(int gridX, int gridY) override;
    void deactivateGrid(int gridX, int gridY) override;
    bool isMovable(int gridX, int gridY) const override;
    void updateMenu(const std::string& name, int level, int hp, int cp, double hpScale,
                    double cpScale) override;
    void selectSkillButton(int skillId) override;
    void showSkillMask() override;
    void removeSkillMask() override;
    void tweenSkillIcon(int sid) override;

    // The attack animation's effect frame: the skill's effect at the defender, or one on each
    // unit of the area for a skill drawn on every unit it touches.
    void addEffect(int skillId) override;

    // ---- for the scene's parts and tests ----
    const std::shared_ptr<plat::Sprite>& layer(Layer which) const;
    // The cell of the field, or null outside it or before the first field.
    elements::BattleFieldGrid* cell(int gridX, int gridY) const;
    // The layout, once made.
    const std::shared_ptr<utils::UIConverter>& layout() const { return _ui; }
    // The point of the field layer where a unit or trap on that cell stands.
    static plat::Point anchor(int gridX, int gridY);
    // The touch handler is registered.
    bool inputOpen() const { return _touchListener != 0; }
    // Asset-group key of the background shown now ("battlebg" + index), empty before the first intro.
    const std::string& backgroundKey() const { return _bgKey; }
    void setBackgroundKey(std::string key) { _bgKey = std::move(key); }

    // The scene's own sounds: music (looping, replacing the one that plays) and effects.
    void playMusic(const std::string& name) const;
    void playSceneSound(const std::string& name, int loop = 1) const;
    // "select" or "forbid" of the common set.
    static void playCommonSound(const std::string& name);
    // The frames of an animation of the scene's set, by name prefix.
    std::shared_ptr<plat::MovieClip> sceneMovie(const std::string& prefix) const;

    BattleSkillBar& skillBar() const { return *_skillBar; }
    BattleTutorial& tutorial() const { return *_tutorial; }
    plat::Owner& owner() { return _owner; }

    // Registers the touch handler now (the end of a lesson's script).
    void openInput();
    // Runs the normal handling of an accepted tap on target: a cell, a skill icon or a button.
    void handleTap(plat::DisplayObject* target);

private:
    std::array<std::shared_ptr<plat::Sprite>, 9> _layers;
    std::array<std::array<std::shared_ptr<elements::BattleFieldGrid>, 9>, 5> _gridArr{};
    bool _fieldBuilt = false;
    std::shared_ptr<utils::UIConverter> _ui;
    std::shared_ptr<plat::AssetSet> _sceneAssets;
    std::string _bgKey;
    std::unique_ptr<BattleIntro> _intro;
    std::unique_ptr<BattleSkillBar> _skillBar;
    std::unique_ptr<BattleTutorial> _tutorial;
    std::uint64_t _touchListener = 0;
    std::uint64_t _buttonListener = 0;
    bool _disableTouch = false;
    double _beginX = 0;
    double _beginY = 0;
    bool _closed = false;
    plat::Owner _owner;

    void onSceneAssets(const std::shared_ptr<plat::AssetSet>& assets);
    void onLayoutReady();
    // True on a player-side turn of the running battle in manual mode.
    static bool playerTurn();
    void inputEvent(const plat::TouchEvent& event);
    void onButtonTriggered(plat::DisplayObject* target);
    void onQuitTriggered();
    void onOptionTriggered();
    void onAutoTriggered(bool withInput);
    void setAutoMode(bool on);
    void addSkillEffect(int skillId, const plat::Point& at, bool reportsHits, bool mirrored);
    // A swoosh has left the effect layer: the battle hears of it once the layer is empty.
    void onSwooshEnded();
    // Plays the flash once with its bottom centre on at; then() when it ends (at once without
    // the flash's frames).
    void playFlash(const plat::Point& at, std::function<void(const std::shared_ptr<plat::MovieClip>&)> then);
};

} // namespace vk::mobile::view
