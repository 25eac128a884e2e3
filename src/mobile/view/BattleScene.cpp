// The battle scene: its layers, the field, the drawing orders of the battle model, and the touch
// input. The intro, the skill bar and the lesson scripts are parts of their own.
#include "mobile/view/BattleScene.h"

#include "controller/ArenaManager.h"
#include "controller/AssetCore.h"
#include "controller/BattleManager.h"
#include "controller/EventManager.h"
#include "controller/GameBattleHost.h"
#include "controller/GameManager.h"
#include "controller/LanguageManager.h"
#include "controller/PanelManager.h"
#include "controller/Popup.h"
#include "controller/TutorialManager.h"
#include "controller/character/CharacterDisplay.h"
#include "controller/character/RecordReader.h"
#include "controller/character/Trap.h"
#include "data/EffectData.h"
#include "mobile/elements/ActionEffect.h"
#include "mobile/elements/AssetIcon.h"
#include "mobile/elements/BattleFieldGrid.h"
#include "mobile/elements/CutIn.h"
#include "mobile/elements/SkillEffect.h"
#include "mobile/utils/AssetManifest.h"
#include "mobile/utils/CommonAssets.h"
#include "mobile/utils/TweenVibration.h"
#include "mobile/utils/UIConverter.h"
#include "mobile/utils/UICreator.h"
#include "mobile/view/BattleIntro.h"
#include "mobile/view/BattleSkillBar.h"
#include "mobile/view/BattleTutorial.h"
#include "platform/audio/Sound.h"
#include "platform/core/Event.h"
#include "platform/core/FrameClock.h"
#include "platform/display/AssetSet.h"
#include "platform/display/Button.h"
#include "platform/display/MovieClip.h"
#include "platform/display/SoundFile.h"
#include "platform/display/TouchEvent.h"
#include "platform/tween/TweenRunner.h"
#include "utils/Logger.h"
#include "view/ICharacterView.h"
#include "view/IGameStage.h"
#include "view/ITrapView.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <numbers>

namespace vk::mobile::view {

using controller::BattleManager;
using controller::GameManager;
using controller::character::CharacterDisplay;
using controller::character::RecordReader;
using elements::BattleFieldGrid;
using plat::Easing;
using plat::TweenProp;
using vk::utils::Logger;

namespace {

using vk::controller::lang;

// Tag given to the Logger calls of this file, so its lines can be told apart in the log.
constexpr const char* SOURCE = "BattleScene";
// Language keys, not texts: lang() turns them into words where they are shown, and assets() lists
// them again under langKeys.
constexpr const char* LOADING_TEXT = "loading1";
constexpr const char* QUIT_QUESTION = "b1";
constexpr const char* ARENA_QUIT_QUESTION = "b11";
constexpr const char* AUTO_QUESTION = "b10";
constexpr const char* AUTO_ON = "btn22";
constexpr const char* AUTO_OFF = "btn23";
// Name of the notice sprite on the auto button. onLayoutReady() creates it under this name and
// setAutoMode() finds it by the same name to change its text.
constexpr const char* AUTO_NOTICE = "autoNotice";
constexpr const char* DODGE = "dodge";
constexpr const char* OPTION_PANEL = "OptionPanel";
constexpr double AUTO_OFF_ALPHA = 0.5;
// How far the auto notice tucks into the button's top-right corner.
constexpr double NOTICE_TUCK = 15;
// The reach the battle gives a kido skill free of its limit: past every cell of the field.
constexpr int UNLIMITED_RANGE = 99;

// The constructor gives name i to layer i, while layer() indexes the same array by enum value, so
// this order has to follow the Layer enum.
constexpr const char* LAYER_NAMES[] = {"backgroundLayer", "fieldLayer", "gridLayer",
                                       "maskLayer",       "trapLayer",  "charLayer",
                                       "effectLayer",     "menuLayer",  "infoLayer"};

// The display object behind a view contract, when the view is one (the engine's fakes are not).
template <class View> std::shared_ptr<plat::DisplayObject> bodyOf(View* view)
{
    // A cross-cast from the view contract to the display tree. A null view gives a null result,
    // and weak_from_this().lock() gives null where shared_from_this() would throw on an object
    // that no shared_ptr owns.
    auto* object = dynamic_cast<plat::DisplayObject*>(view);
    return object ? object->weak_from_this().lock() : nullptr;
}

// True while the unit is still one of the running battle's: a late callback leaves a unit that
// the battle has let go alone.
bool inBattle(const CharacterDisplay* unit)
{
    // Only addresses are compared and the unit itself is never read, so a callback can ask this
    // before it touches its stored pointer.
    for (const auto& each : BattleManager::i().charArr()) {
        if (each.get() == unit) {
            return true;
        }
    }
    return false;
}

} // namespace

const utils::AssetManifest& BattleScene::assets()
{
    // Built once, on the first call, and kept until the program ends, so callers may hold the
    // returned reference.
    static const utils::AssetManifest list{
        .owner = SCENE,
        .symbols = {{LAYOUT,
                     {utils::UICreator::BACKGROUND_SLOT, "bg", "btnChat", "btnAuto", "btnQuit", "btnOption",
                      "btnHelp", "charname", "level", "hp", "cp", "hpBar", "cpBar", "posHead"}}},
        .sounds = {"select", "forbid", DODGE, BattleIntro::BATTLE_MUSIC, BattleIntro::BOSS_MUSIC,
                   BattleIntro::BOSS_DRUMS, "dead", "defeat", "charge", "battlestart"},
        // The scene set, whose flash and ring the scene and the character views play.
        .files = {"assets/textures/battle/flash.xml", "assets/textures/battle/flash.atf",
                  "assets/textures/battle/activechar.xml", "assets/textures/battle/activechar.atf"},
        .langKeys = {LOADING_TEXT,
                     QUIT_QUESTION,
                     ARENA_QUIT_QUESTION,
                     AUTO_QUESTION,
                     AUTO_ON,
                     AUTO_OFF,
                     BattleIntro::BOSS_TEXT,
                     BattleSkillBar::CHARGE_LABEL,
                     BattleSkillBar::NO_TARGET,
                     "b6",
                     "T_M1",
                     "t3_2",
                     "t3_4",
                     "t3_5",
                     "t3_6",
                     "t3_7",
                     "t3_9",
                     "t3_12",
                     "t3_13",
                     "t3_15",
                     "t4_11",
                     "t4_12",
                     "t4_13",
                     "t4_14",
                     "t4_15",
                     "t4_16",
                     "t4_17",
                     "t4_18",
                     "t4_19",
                     "t8_1",
                     "t8_3"},
    };
    return list;
}

// Builds the empty layers and the three helper parts. The rest waits for show(), which loads the
// scene's files, then the layout, and ends in the intro. After that the battle model calls the
// drawing methods, and their callbacks tell it through actionComplete() and effectHit() when a
// picture is done.
BattleScene::BattleScene()
{
    setName(SCENE);
    for (std::size_t i = 0; i < _layers.size(); ++i) {
        _layers[i] = std::make_shared<plat::Sprite>();
        _layers[i]->setName(LAYER_NAMES[i]);
    }
    // Children are drawn in the order they are added, so the background lies lowest, then the
    // field, the menu and the info layer on top.
    addChild(layer(Layer::Background));
    addChild(layer(Layer::Field));
    // The field's offset moves the five layers inside it as well. Points from anchor() are
    // therefore local to the field, and anything meant to cover the whole stage has to take this
    // offset off again, as playCutIn() does.
    layer(Layer::Field)->setX(FIELD_X);
    layer(Layer::Field)->setY(FIELD_Y);
    // Also back to front: cells, the skill mask, traps, units, effects. The mask darkens the cells
    // but not the units standing on them.
    for (Layer inField : {Layer::Grid, Layer::Mask, Layer::Trap, Layer::Char, Layer::Effect}) {
        layer(Layer::Field)->addChild(layer(inField));
    }
    addChild(layer(Layer::Menu));
    layer(Layer::Menu)->setX(MENU_X);
    layer(Layer::Menu)->setY(MENU_Y);
    addChild(layer(Layer::Info));
    // Everything drawn over the field lets touches through to the cells.
    for (Layer passive : {Layer::Mask, Layer::Trap, Layer::Char, Layer::Effect, Layer::Info}) {
        layer(passive)->setTouchable(false);
    }
    // The parts receive a reference to the scene, so they come after the layers exist. Building
    // them here lets close() cancel them without null checks, even when the layout has not arrived
    // yet.
    _intro = std::make_unique<BattleIntro>(*this);
    _skillBar = std::make_unique<BattleSkillBar>(*this);
    _tutorial = std::make_unique<BattleTutorial>(*this);
}

// Defined here, where the included headers make the three parts complete types; a unique_ptr
// cannot destroy a type that is only declared.
BattleScene::~BattleScene() = default;

const std::shared_ptr<plat::Sprite>& BattleScene::layer(Layer which) const
{
    return _layers[static_cast<std::size_t>(which)];
}

// Turns a cell into the point where its unit, trap or effect stands, local to the field. Cell (2,
// 1) gives 2 * GRID_WIDTH + ANCHOR_X and 1 * GRID_HEIGHT + ANCHOR_Y. The cell is not checked
// against the field's bounds.
plat::Point BattleScene::anchor(int gridX, int gridY)
{
    return {gridX * static_cast<double>(BattleManager::GRID_WIDTH) + ANCHOR_X,
            gridY * static_cast<double>(BattleManager::GRID_HEIGHT) + ANCHOR_Y};
}

// ---- opening and closing ----

void BattleScene::show()
{
    // First link of an asynchronous chain: preloadScene() leads to onSceneAssets(), the layout
    // converter to onLayoutReady(), and that to playStart(). The loading screen goes up before any
    // of it begins.
    GameManager* hub = GameManager::i();
    if (hub && hub->gameStage) {
        hub->gameStage->showLoading(lang(LOADING_TEXT));
    }
    // The hook captures nothing and looks up the game and the current scene set on each call, so
    // it does not depend on this object's lifetime.
    if (hub && hub->battleHost) {
        // The engine's own sounds ("defeat") are the battle scene's.
        hub->battleHost->hooks.playSound = [](const std::string& name) {
            GameManager* game = GameManager::i();
            if (const auto& set = controller::AssetCore::i().sceneAssets(); game && set) {
                game->playSoundEffect(*set, name);
            }
        };
    }
    // The callback uses this, so it is bound to _owner, which close() resets.
    controller::AssetCore::i().preloadScene(
        SCENE, _owner.bind(std::function<void(const std::shared_ptr<plat::AssetSet>&)>(
                   [this](const std::shared_ptr<plat::AssetSet>& set) { onSceneAssets(set); })));
}

void BattleScene::onSceneAssets(const std::shared_ptr<plat::AssetSet>& assets)
{
    // Kept for the scene's sounds and movies. Until this is set, playMusic() and playSceneSound()
    // stay silent and sceneMovie() returns null.
    _sceneAssets = assets;
    // onLayoutReady() dereferences _ui, so the converter may report only after this assignment is
    // done.
    _ui = std::make_shared<utils::UIConverter>(
        LAYOUT, _owner.bind(std::function<void()>([this] { onLayoutReady(); })));
}

void BattleScene::onLayoutReady()
{
    utils::UIConverter& ui = *_ui;
    layer(Layer::Background)->addChild(_ui);
    if (auto holder = ui.child(utils::UICreator::BACKGROUND_SLOT)) {
        holder->setAlpha(0);
    }
    // Child lookups are checked one by one, so a layout without one of these elements still opens,
    // just without that decoration.
    if (auto autoButton = ui.child<plat::Button>("btnAuto")) {
        const bool on = BattleManager::i().autoMode;
        auto notice = utils::UICreator::createNotice(AUTO_NOTICE, lang(on ? AUTO_ON : AUTO_OFF));
        // With the button at x 100 and 60 wide and a notice 40 wide, x becomes 100 + 60 - (40 -
        // 15) = 135: 25 of the notice lies over the button and 15 sticks out past its right edge.
        notice->setX(autoButton->x() + autoButton->width() - (notice->width() - NOTICE_TUCK));
        // A third of the notice's height rises above the button's top edge.
        notice->setY(autoButton->y() - notice->height() / 3);
        // The notice overlaps the button, so it must let the tap through to it.
        notice->setTouchable(false);
        ui.addChild(notice);
        autoButton->setAlpha(on ? 1.0 : AUTO_OFF_ALPHA);
    }
    controller::PanelManager::getInstance().setupHelp(SCENE, _ui.get());
    if (auto chat = ui.child("btnChat")) {
        chat->setVisible(false);
    }
    if (auto bg = ui.child("bg")) {
        bg->setAlpha(BG_ALPHA);
    }
    // The bar takes its elements from the layout and has to be bound before the intro starts,
    // since updateMenu() and the other bar calls are passed straight on to it.
    _skillBar->bind(ui);
    // Covers the time when the scene's own touch listener is off; onButtonTriggered() ignores the
    // event while input is open, so a tap on the auto button is not answered twice.
    _buttonListener =
        layer(Layer::Background)->addEventListener(plat::Event::TRIGGERED, [this](plat::Event& e) {
            onButtonTriggered(dynamic_cast<plat::DisplayObject*>(e.target()));
        });
    playStart();
}

// Ends the scene in an order that matters: first the flag and the pending callbacks, then the
// helper parts, then the cells and the layout, and the scene itself last.
void BattleScene::close()
{
    // Set first, so that enableInput() and openInput() refuse from here on, whatever the steps
    // below set off.
    _closed = true;
    _owner.reset();
    _intro->cancel();
    _tutorial->cancel();
    _bgKey.clear();
    for (auto& row : _gridArr) {
        for (auto& cell : row) {
            if (cell) {
                cell->removeFromParent(true);
                cell.reset();
            }
        }
    }
    // Goes with the emptied array: with the flag still set, createField() would only reset cells
    // that are gone. cell() now returns null, which turns the grid methods into no-ops.
    _fieldBuilt = false;
    if (_ui) {
        _ui->removeFromParent(true);
        _ui.reset();
    }
    // removeAllEventListeners() drops the touch listener, so its stored id is cleared too;
    // disableInput() reads 0 as nothing to remove.
    _touchListener = 0;
    _buttonListener = 0;
    removeAllEventListeners();
    // Kept last because the parent may hold the final reference to the scene; no member may be
    // touched after this.
    removeFromParent(true);
}

// ---- intro ----

void BattleScene::playStart()
{
    _intro->play();
}

// A transition plays the same intro as the opening.
void BattleScene::playTransition()
{
    playStart();
}

// ---- sounds and the scene's own pictures ----

void BattleScene::playMusic(const std::string& name) const
{
    // A missing scene set or an unknown name means silence, not an error. The sound is built anew
    // from the file's bytes on each call.
    GameManager* hub = GameManager::i();
    const auto file = _sceneAssets ? _sceneAssets->getSound(name) : nullptr;
    if (!hub || !file) {
        return;
    }
    hub->playSound(plat::Sound::fromBytes(file->bytes, name));
}

void BattleScene::playSceneSound(const std::string& name, int loop) const
{
    if (GameManager* hub = GameManager::i(); hub && _sceneAssets) {
        hub->playSoundEffect(*_sceneAssets, name, loop);
    }
}

// Uses the shared set instead of the scene's own, so it does not depend on the scene's files being
// loaded.
void BattleScene::playCommonSound(const std::string& name)
{
    if (GameManager* hub = GameManager::i(); hub && utils::CommonAssets::get()) {
        hub->playSoundEffect(*utils::CommonAssets::get(), name);
    }
}

// Returns null when the scene set is not loaded or has no textures under the prefix, and callers
// must handle that. The movie is not yet on a frame clock; the caller adds it to one, or it stays
// on its first frame.
std::shared_ptr<plat::MovieClip> BattleScene::sceneMovie(const std::string& prefix) const
{
    auto frames =
        _sceneAssets ? _sceneAssets->getTextures(prefix) : std::vector<std::shared_ptr<plat::Texture>>{};
    if (frames.empty()) {
        return nullptr;
    }
    auto movie = std::make_shared<plat::MovieClip>(std::move(frames), elements::BattleEffectAssets::FPS);
    // Played once through: playFlash() waits for the COMPLETE event to go on.
    movie->setLoop(false);
    movie->setTouchable(false);
    return movie;
}

// Asks for the pictures of a skill's effect, cut-in and swoosh ahead of use, so that they need not
// start loading when the skill is played.
void BattleScene::preloadEffect(int id)
{
    elements::SkillEffect::preload(id);
    elements::CutIn::preload(id);
    elements::ActionEffect::preload(id);
}

// ---- field ----

void BattleScene::createField()
{
    // A later call keeps the existing cells and only puts them back to the inactive state.
    if (_fieldBuilt) {
        resetGridDisplay();
        return;
    }
    for (int y = 0; y < BattleManager::FIELD_ROW; ++y) {
        for (int x = 0; x < BattleManager::FIELD_COL; ++x) {
            auto grid = BattleFieldGrid::create();
            grid->setName(CELL);
            grid->gridX = x;
            grid->gridY = y;
            grid->setX(x * static_cast<double>(BattleManager::GRID_WIDTH));
            grid->setY(y * static_cast<double>(BattleManager::GRID_HEIGHT));
            layer(Layer::Grid)->addChild(grid);
            // The array is indexed row first, [y][x], the reverse of the (gridX, gridY) order of
            // the method parameters. The layer holds the cell too; this reference serves the
            // lookup by position.
            _gridArr[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = std::move(grid);
        }
    }
    _fieldBuilt = true;
}

// Returns null outside the field, and also inside it as long as createField() has not run. The
// pointer is borrowed and ends with close().
BattleFieldGrid* BattleScene::cell(int gridX, int gridY) const
{
    if (gridX < 0 || gridY < 0 || gridX >= BattleManager::FIELD_COL || gridY >= BattleManager::FIELD_ROW) {
        return nullptr;
    }
    return _gridArr[static_cast<std::size_t>(gridY)][static_cast<std::size_t>(gridX)].get();
}

void BattleScene::resetGridDisplay()
{
    for (int y = 0; y < BattleManager::FIELD_ROW; ++y) {
        for (int x = 0; x < BattleManager::FIELD_COL; ++x) {
            deactivateGrid(x, y);
        }
    }
}

void BattleScene::deactivateGrid(int gridX, int gridY)
{
    // A fade that a lighting of this cell started goes on: a skill's area is lit and the grid
    // reset in one step, and the area stays visible, inactive, until the next reset.
    if (BattleFieldGrid* grid = cell(gridX, gridY)) {
        // Both changes take effect at once, whereas activateGrid() fades the cell in.
        grid->active = false;
        grid->setAlpha(DIM_ALPHA);
    }
}

// The cell counts as active immediately, while its picture takes LIGHT_SECONDS to light up. Cells
// outside the field are ignored, so callers may pass a skill's area without clipping it.
void BattleScene::activateGrid(int gridX, int gridY)
{
    BattleFieldGrid* grid = cell(gridX, gridY);
    if (!grid) {
        return;
    }
    grid->active = true;
    auto shared = _gridArr[static_cast<std::size_t>(gridY)][static_cast<std::size_t>(gridX)];
    // Drops a fade still running on this cell, so that two tweens never work on the same alpha.
    plat::TweenRunner::main().removeTweens(shared);
    plat::TweenRunner::main().tween(shared, LIGHT_SECONDS)->fadeTo(1);
}

// A position outside the field counts as not movable.
bool BattleScene::isMovable(int gridX, int gridY) const
{
    const BattleFieldGrid* grid = cell(gridX, gridY);
    return grid && grid->isMovable();
}

// ---- traps and units ----

void BattleScene::placeTrap(controller::character::Trap& trap, bool animate)
{
    const std::shared_ptr<plat::DisplayObject> view = bodyOf(trap.view());
    if (!view) {
        Logger::error(SOURCE, "placeTrap :: the trap's view cannot be shown >> %s", trap.toString());
        return;
    }
    // The trap is put at its final place first; without animation that is already the whole job.
    const plat::Point at = anchor(trap.gridX, trap.gridY);
    view->setX(at.x);
    view->setY(at.y);
    layer(Layer::Trap)->addChild(view);
    if (!animate) {
        return;
    }
    // One turn round the anchor while the circle shrinks into it, then a bob until it leaves.
    view->setX(at.x + SPIRAL_RADIUS);
    // The tween's callbacks hold the view weakly, so a trap removed during the spiral is not kept
    // alive by them.
    std::weak_ptr<plat::DisplayObject> weak = view;
    // The property starts at 0 and is tweened to 1, so p is the eased progress. At p = 0 the trap
    // is SPIRAL_RADIUS to the right of the anchor, at p = 0.25 it is 0.75 of the radius below it,
    // and at p = 1 the radius is 0 and it sits on the anchor.
    plat::TweenProperty spiral{[] { return 0.0; },
                               [weak, at](double p) {
                                   if (auto v = weak.lock()) {
                                       const double angle = 2 * std::numbers::pi * p;
                                       const double radius = SPIRAL_RADIUS * (1 - p);
                                       v->setX(at.x + radius * std::cos(angle));
                                       v->setY(at.y + radius * std::sin(angle));
                                   }
                               }};
    plat::TweenRunner::main()
        .tween(view, SPIRAL_SECONDS, Easing::easeOutQuad)
        ->to(spiral, 1.0)
        .onComplete([weak] {
            // The trap may have left the stage during the spiral; then no endless bob is started
            // on it.
            if (auto v = weak.lock(); v && v->stage()) {
                utils::TweenVibration::create(v);
            }
        });
}

// Plays the flash once with its bottom centre at the given point and then calls back. The callback
// receives the movie still on the unit layer and has to remove or replay it; it receives null when
// there are no pictures.
void BattleScene::playFlash(const plat::Point& at,
                            std::function<void(const std::shared_ptr<plat::MovieClip>&)> then)
{
    std::shared_ptr<plat::MovieClip> flash = sceneMovie(FLASH);
    if (!flash) {
        // Without its pictures the flash is over at once; a move still ends on the next frame.
        plat::FrameClock::main().delayCall(
            _owner.bind(std::function<void()>([then = std::move(then)] { then(nullptr); })), 0);
        return;
    }
    flash->setName(FLASH);
    // The movie is placed by its top-left corner, so half the width and the full height are taken
    // off to stand it on the point.
    flash->setX(at.x - flash->width() / 2);
    flash->setY(at.y - flash->height());
    // The listener belongs to the flash itself; a strong reference in it would form a cycle and
    // keep the movie alive.
    std::weak_ptr<plat::MovieClip> weak = flash;
    flash->addOnceListener(plat::Event::COMPLETE, [weak, then = std::move(then)](plat::Event&) {
        if (auto movie = weak.lock()) {
            then(movie);
        }
    });
    layer(Layer::Char)->addChild(flash);
    // A movie advances only while a frame clock drives it; without this line COMPLETE would never
    // come and the unit would stay hidden.
    plat::FrameClock::main().add(flash.get());
}

// Brings a unit onto the field: the body stays hidden while a flash plays on its cell and is shown
// when the flash ends. A unit without a view is skipped, and a view that is no display object is
// placed without flash or fade.
void BattleScene::placeChar(CharacterDisplay& unit)
{
    vk::view::ICharacterView* view = unit.view();
    if (!view) {
        return;
    }
    const std::shared_ptr<plat::DisplayObject> body = bodyOf(view);
    if (body) {
        body->setAlpha(0);
        plat::TweenRunner::main().tween(body, ENTRANCE_SECONDS, Easing::easeOutQuad)->fadeTo(1);
    }
    view->addParent(layer(Layer::Char));
    const plat::Point at = anchor(unit.gridX, unit.gridY);
    view->setPos(at);
    if (!body) {
        return;
    }
    // Hidden in addition to the alpha fade, which runs on its own clock and could otherwise show
    // the body before the flash is over.
    body->setVisible(false);
    std::weak_ptr<plat::DisplayObject> weakBody = body;
    playFlash(at, [weakBody](const std::shared_ptr<plat::MovieClip>& flash) {
        if (flash) {
            flash->removeFromParent(true);
        }
        // Reached with a null flash as well, so the unit appears even when the pictures are
        // missing.
        if (auto shown = weakBody.lock()) {
            shown->setVisible(true);
        }
    });
}

// Moves a unit by flashing it out at its old place and in at the new one, using the same movie
// twice. The battle waits for actionComplete(), so each path for a unit still in the battle ends
// in that call, even without a view or pictures.
void BattleScene::moveChar(CharacterDisplay& unit, int gridX, int gridY)
{
    vk::view::ICharacterView* view = unit.view();
    const plat::Point target = anchor(gridX, gridY);
    if (!view) {
        // Nothing to show, but the move is still reported, on a later tick. The raw pointer is
        // looked up with inBattle() before it is used.
        plat::FrameClock::main().delayCall(_owner.bind(std::function<void()>([unitPtr = &unit] {
            if (inBattle(unitPtr)) {
                unitPtr->actionComplete();
            }
        })),
                                           0);
        return;
    }
    const std::shared_ptr<plat::DisplayObject> body = bodyOf(view);
    std::weak_ptr<plat::DisplayObject> weakBody = body;
    playSceneSound(DODGE);
    if (body) {
        body->setVisible(false);
    }
    CharacterDisplay* unitPtr = &unit;
    playFlash(view->getPos(), [this, unitPtr, target, weakBody](const std::shared_ptr<plat::MovieClip>& out) {
        // The battle may have dropped the unit during the first flash. Its pointer must not be
        // used then, so only the flash is cleared away.
        if (!inBattle(unitPtr)) {
            if (out) {
                out->removeFromParent(true);
            }
            return;
        }
        // The view changes place between the two flashes, while the body is invisible, so no jump
        // is seen.
        if (vk::view::ICharacterView* moved = unitPtr->view()) {
            moved->setPos(target);
        }
        // Common end of the move for both paths. It checks inBattle() again, because a whole
        // second flash may have passed since the check above.
        const auto arrive = [unitPtr, weakBody](const std::shared_ptr<plat::MovieClip>& in) {
            if (in) {
                in->removeFromParent(true);
            }
            if (auto shown = weakBody.lock()) {
                shown->setVisible(true);
            }
            if (inBattle(unitPtr)) {
                unitPtr->actionComplete();
            }
        };
        // No pictures: the second flash is left out and the move ends here.
        if (!out) {
            arrive(nullptr);
            return;
        }
        out->setX(target.x - out->width() / 2);
        out->setY(target.y - out->height());
        std::weak_ptr<plat::MovieClip> weak = out;
        // playFlash() listened for one COMPLETE only, which has been used up, so the second run
        // needs a listener of its own.
        out->addOnceListener(plat::Event::COMPLETE, [weak, arrive](plat::Event&) { arrive(weak.lock()); });
        // The movie stands on its last frame after the first run and has to be rewound before it
        // can play again.
        out->setCurrentFrame(0);
        out->play();
    });
}

// ---- cut-ins and effects ----

void BattleScene::playCutIn(int sid, std::function<void()> callback)
{
    const std::shared_ptr<plat::Sprite>& chars = layer(Layer::Char);
    auto mask = utils::UICreator::addBackgroundMask(*chars);
    // The whole stage darkens, whatever the field's place on it.
    mask->setX(-FIELD_X);
    mask->setY(-FIELD_Y);
    // The stacking is built by order: the mask over the units, the attacker over the mask, and the
    // cut-in, added last, over both. The other units stay in the dark.
    utils::UICreator::moveFront(mask.get());
    if (CharacterDisplay* attacker = BattleManager::i().attacker(); attacker && attacker->view()) {
        attacker->view()->moveFront();
    }
    auto cutIn = elements::CutIn::create(sid);
    std::weak_ptr<plat::DisplayObject> weakMask = mask;
    // The darkness ends with the cut-in. The mask is held weakly, since the layer may have been
    // cleared before then.
    cutIn->addEventListener(plat::Event::COMPLETE, [weakMask](plat::Event&) {
        if (auto shown = weakMask.lock()) {
            shown->removeFromParent(true);
        }
    });
    chars->addChild(cutIn);
    // The battle continues at the CUT_IN_CUE mark and does not wait for the cut-in's COMPLETE, so
    // the next pictures can overlap its end.
    plat::FrameClock::main().delayCall(_owner.bind(std::move(callback)), CUT_IN_CUE);
}

void BattleScene::playActionEffect(int sid)
{
    // A null result means that there is no swoosh to play for this skill; the skill goes on
    // without one.
    auto swoosh = elements::ActionEffect::create(sid);
    if (!swoosh) {
        return;
    }
    const CharacterDisplay* attacker = BattleManager::i().attacker();
    // The picture is flipped round its own origin when the attacker faces the negative direction,
    // so its position needs no correction.
    if (attacker && attacker->faceDir() < 0) {
        swoosh->setScaleX(-1);
    }
    if (attacker && attacker->view()) {
        const plat::Point at = attacker->view()->getPos();
        swoosh->setX(at.x);
        swoosh->setY(at.y + SWOOSH_DROP);
    }
    swoosh->addEventListener(plat::Event::COMPLETE, _owner.bind(std::function<void(plat::Event&)>(
                                                        [this](plat::Event&) { onSwooshEnded(); })));
    layer(Layer::Effect)->addChild(swoosh);
}

void BattleScene::onSwooshEnded()
{
    // A swoosh reports to no one; when it is the last thing on the layer (its files were slow),
    // the battle would wait for a report that never comes.
    if (!isPlaying()) {
        BattleManager::i().actionComplete();
    }
}

// Shows a skill's effect either once at the defend point or, for POSITION_3, on each unit the
// skill reaches. The choice of units has to match the battle's own rules, or the pictures would
// not fit the hits.
void BattleScene::addEffect(int skillId)
{
    const nlohmann::json* record = elements::BattleEffectAssets::skill(skillId);
    if (!record) {
        Logger::error(SOURCE, "addEffect :: no skill record >> %s", skillId);
        return;
    }
    const auto number = [record](const char* key) {
        return RecordReader::intOf(RecordReader::field(*record, key));
    };
    BattleManager& battle = BattleManager::i();
    const CharacterDisplay* attacker = battle.attacker();
    const bool mirrored = attacker && attacker->faceDir() < 0;
    // Any other position needs just one effect, which therefore reports the hits itself.
    if (number("position") != data::EffectData::POSITION_3) {
        addSkillEffect(skillId, battle.getDefendPoint(), true, mirrored);
        return;
    }
    const CharacterDisplay* defender = battle.defender();
    if (!attacker || !defender) {
        return;
    }
    // The battle's own reach: an attacker free of the kido limit hits the whole field with a kido
    // skill, and every unit it hits shows the effect.
    const bool unlimited = number("type") == data::EffectData::TYPE_KIDO &&
                           attacker->calcBattleEffect(data::EffectData::UNLIMITED_KIDO) != 0;
    const int range = unlimited ? UNLIMITED_RANGE : number("range");
    const int rule = number("target");
    const bool revives = number("effect") == data::EffectData::REVIVE;
    bool first = true;
    // A copy: hits of the first effect may change the battle's list.
    const std::vector<BattleManager::UnitPtr> units = battle.charArr();
    for (const auto& unit : units) {
        // Distance is counted in steps along rows and columns, from the defender and not from the
        // attacker. With the defender at (4, 2), a unit at (6, 1) is 2 + 1 = 3 away: reached with
        // range 3, left out with range 2.
        const int distance =
            std::abs(unit->gridX - defender->gridX) + std::abs(unit->gridY - defender->gridY);
        const bool ownSide = unit->side == attacker->side;
        // Dead units are passed over unless the skill revives. The target rule then compares sides
        // with the attacker, so TARGET_TEAM means the attacker's own side, whichever that is.
        if (distance > range || (unit->isDead && !revives) ||
            (rule == data::EffectData::TARGET_TEAM && !ownSide) ||
            (rule == data::EffectData::TARGET_ENEMY && ownSide)) {
            continue;
        }
        const plat::Point at = unit->view() ? unit->view()->getPos() : anchor(unit->gridX, unit->gridY);
        // Only the first effect shown reports hits, so the battle gets them once and not once for
        // each unit. The flag changes after the filter, so a skipped unit cannot use it up.
        addSkillEffect(skillId, at, first, mirrored);
        first = false;
    }
}

void BattleScene::addSkillEffect(int skillId, const plat::Point& at, bool reportsHits, bool mirrored)
{
    auto effect = elements::SkillEffect::create(skillId);
    if (reportsHits) {
        effect->addEventListener(elements::SkillEffect::EFFECT_HIT,
                                 [](plat::Event&) { BattleManager::i().effectHit(); });
    }
    // Unlike the hits, the end is reported by every effect, so a skill shown on three units calls
    // actionComplete() three times. The handlers reach the battle through its singleton and hold
    // nothing of the scene.
    effect->addEventListener(plat::Event::COMPLETE,
                             [](plat::Event&) { BattleManager::i().actionComplete(); });
    if (mirrored) {
        effect->setScaleX(-1);
    }
    effect->setX(at.x);
    effect->setY(at.y);
    layer(Layer::Effect)->addChild(effect);
}

// Counts whatever is on the effect layer, swooshes as well as skill effects. onSwooshEnded()
// relies on this and needs the finished swoosh to have left the layer by then.
bool BattleScene::isPlaying() const
{
    return layer(Layer::Effect)->numChildren() > 0;
}

void BattleScene::showSkillMask()
{
    const std::shared_ptr<plat::Sprite>& masks = layer(Layer::Mask);
    // One mask at most: a second one on top would darken the field further.
    if (masks->numChildren() > 0) {
        return;
    }
    const std::shared_ptr<plat::Sprite>& field = layer(Layer::Field);
    // The mask takes the field's size at this moment, so the cells should exist before it is
    // shown.
    utils::UICreator::addBackgroundMask(
        *masks, {{"width", field->width()}, {"height", field->height()}, {"alpha", MASK_ALPHA}});
}

void BattleScene::removeSkillMask()
{
    // An end index of -1 stands for the last child, so the layer is emptied whatever it holds, and
    // calling this without a mask does no harm.
    layer(Layer::Mask)->removeChildren(0, -1, true);
}

// ---- skill bar ----

void BattleScene::updateMenu(const std::string& name, int level, int hp, int cp, double hpScale,
                             double cpScale)
{
    _skillBar->updateMenu(name, level, hp, cp, hpScale, cpScale);
}

void BattleScene::selectSkillButton(int skillId)
{
    _skillBar->selectSkillButton(skillId);
}

void BattleScene::tweenSkillIcon(int sid)
{
    _skillBar->tweenSkillIcon(sid);
}

// ---- input ----

bool BattleScene::playerTurn()
{
    // True only while the battle runs by hand and a living unit of TEAM_1 is acting. Between turns
    // there may be no attacker, hence the null check before its fields are read.
    const BattleManager& battle = BattleManager::i();
    const CharacterDisplay* attacker = battle.attacker();
    return battle.running() && !battle.autoMode && attacker && attacker->side == BattleManager::TEAM_1 &&
           !attacker->isDead;
}

// The regular way to open input. It passes three checks in order: the scene is open and not yet
// listening, it is the player's turn, and the tutorial does not take the turn over.
void BattleScene::enableInput()
{
    if (_closed || inputOpen()) {
        return;
    }
    // Input is the player's alone: it never opens on another unit's turn or in auto mode, even
    // when a panel opened from the battle gives the scene back.
    if (!playerTurn()) {
        Logger::info(SOURCE, "enableInput :: not the player's turn, input stays off");
        return;
    }
    // When the tutorial answers true it handles the opening itself, and the scene must not open
    // input behind it.
    if (_tutorial->enableInput()) {
        return;
    }
    openInput();
}

// Starts listening without asking whose turn it is or what the lesson wants; callers other than
// enableInput() must have settled that. Repeated calls add no second listener.
void BattleScene::openInput()
{
    if (_closed || inputOpen()) {
        return;
    }
    // A drag cut off by disableInput() may have left the flag set, which would swallow the first
    // tap of this turn.
    _disableTouch = false;
    Logger::info(SOURCE, "openInput :: lesson >> %s",
                 controller::TutorialManager::getInstance().stepData().text());
    _touchListener = addEventListener(plat::TouchEvent::TOUCH, [this](plat::Event& event) {
        if (const plat::TouchEvent* touch = plat::TouchEvent::from(event)) {
            inputEvent(*touch);
        }
    });
}

void BattleScene::disableInput()
{
    // The id doubles as the open state: 0 means closed, so calling this twice is harmless.
    if (_touchListener != 0) {
        removeEventListener(_touchListener);
        _touchListener = 0;
    }
}

// Turns touches into taps: a touch that moved too far between Began and Ended is a drag and does
// nothing. What remains goes through the tutorial's gate and then to handleTap().
void BattleScene::inputEvent(const plat::TouchEvent& event)
{
    // Comes before the filtering below, so tooltips also see moves, drags and touches that never
    // become a tap.
    controller::EventManager::getInstance().assetTooltip(event, this);
    const std::optional<plat::Touch> touch = event.getTouch(this);
    if (!touch) {
        return;
    }
    switch (touch->phase) {
    case plat::TouchPhase::Began:
        _beginX = touch->globalX;
        _beginY = touch->globalY;
        break;
    case plat::TouchPhase::Moved:
        // Each axis is compared with the start point on its own. Once the limit is passed the flag
        // stays set, so bringing the finger back does not turn the drag into a tap.
        if (std::abs(touch->globalX - _beginX) > DRAG_LIMIT ||
            std::abs(touch->globalY - _beginY) > DRAG_LIMIT) {
            _disableTouch = true;
        }
        break;
    case plat::TouchPhase::Ended: {
        // Reads and clears the flag in one step, so a drag costs its own release only and the next
        // tap counts again.
        if (std::exchange(_disableTouch, false)) {
            return;
        }
        const std::shared_ptr<plat::DisplayObject> target = touch->target.lock();
        // A true answer means the lesson has dealt with the tap or refuses it; the battle must not
        // see it.
        if (_tutorial->gate(target.get())) {
            return;
        }
        handleTap(target.get());
        break;
    }
    default:
        break;
    }
}

// Looks for what was hit in the order cell, skill icon, button. Taps on anything else have no
// effect.
void BattleScene::handleTap(plat::DisplayObject* target)
{
    if (!target) {
        return;
    }
    if (auto* grid = dynamic_cast<BattleFieldGrid*>(target)) {
        BattleManager::i().clickGrid(grid->gridX, grid->gridY);
        return;
    }
    if (elements::AssetIcon* icon = _skillBar->iconOf(target)) {
        // The icon's state picks the sound only; a disabled skill is passed on too, and the battle
        // decides what becomes of it.
        playCommonSound(icon->enabled() ? "select" : "forbid");
        BattleManager::i().selectSkill(icon->id());
        return;
    }
    // The touch may have hit a picture or label inside a button, so the search climbs the parents
    // to the nearest button and ends there, even if its name is not handled here.
    for (plat::DisplayObject* object = target; object; object = object->parent()) {
        if (auto* button = dynamic_cast<plat::Button*>(object)) {
            playCommonSound("select");
            const std::string& name = button->name();
            if (name == "btnQuit") {
                onQuitTriggered();
            } else if (name == "btnOption") {
                onOptionTriggered();
            } else if (name == "btnAuto") {
                onAutoTriggered(true);
            }
            return;
        }
    }
}

void BattleScene::onButtonTriggered(plat::DisplayObject* target)
{
    // While input is open the touch handler answers the buttons.
    if (inputOpen() || !target || target->name() != "btnAuto") {
        return;
    }
    // With input closed there is no player's turn to hand over, so the switch is made without a
    // question.
    onAutoTriggered(false);
}

void BattleScene::onQuitTriggered()
{
    // During a tutorial step the battle cannot be left; the tap gets the refusal sound instead of
    // the question.
    if (controller::TutorialManager::getInstance().getStep()) {
        playCommonSound("forbid");
        return;
    }
    // Any rank other than QUEST_BATTLE marks an arena fight, which has its own wording of the
    // question.
    const bool arena =
        controller::ArenaManager::getInstance().battleRank != controller::ArenaManager::QUEST_BATTLE;
    controller::Popup::getInstance().confirm(
        lang(arena ? ARENA_QUIT_QUESTION : QUIT_QUESTION),
        _owner.bind(std::function<void()>([] { BattleManager::i().quit(); })), nullptr);
}

void BattleScene::onOptionTriggered()
{
    // A panel that fails to open is logged here, so its exception does not run on through the
    // touch handling.
    try {
        controller::PanelManager::getInstance().showPanel(OPTION_PANEL);
    } catch (const std::exception& e) {
        Logger::error(SOURCE, "onOptionTriggered :: %s", e.what());
    }
}

void BattleScene::onAutoTriggered(bool withInput)
{
    BattleManager& battle = BattleManager::i();
    // Switching off never asks, and neither does switching on while input is closed. Only
    // switching on during the player's own input leads to the question, because the computer then
    // takes over the current unit at once.
    if (battle.autoMode || !withInput) {
        setAutoMode(!battle.autoMode);
        return;
    }
    controller::Popup::getInstance().confirm(lang(AUTO_QUESTION), _owner.bind(std::function<void()>([this] {
        BattleManager& b = BattleManager::i();
        if (!playerTurn() || !inputOpen()) {
            // The turn moved on meanwhile: the switch alone.
            setAutoMode(true);
            return;
        }
        // The order counts: playerTurn() is false in auto mode, so the check above must come
        // before this, and input closes before ai() acts, so no tap can interfere. That check also
        // guarantees that attacker() is not null.
        setAutoMode(true);
        disableInput();
        // A skill the player had picked goes with the turn.
        removeSkillMask();
        selectSkillButton(0);
        b.attacker()->ai();
    })),
                                             nullptr);
}

// The battle's flag is set before the display is touched, so the call also works without a layout;
// onLayoutReady() reads the flag when it draws the button.
void BattleScene::setAutoMode(bool on)
{
    BattleManager::i().autoMode = on;
    Logger::info(SOURCE, "setAutoMode >> %s", on ? "on" : "off");
    if (!_ui) {
        return;
    }
    if (auto button = _ui->child("btnAuto")) {
        button->setAlpha(on ? 1.0 : AUTO_OFF_ALPHA);
    }
    // The text field sits inside the notice and both are found by name. If either is missing, the
    // mode still changes and only the caption stays as it was.
    if (auto notice = std::dynamic_pointer_cast<plat::Sprite>(_ui->getChildByName(AUTO_NOTICE))) {
        if (auto field = std::dynamic_pointer_cast<plat::TextField>(
                notice->getChildByName(utils::UICreator::NOTICE_FIELD))) {
            field->setText(lang(on ? AUTO_ON : AUTO_OFF));
        }
    }
}

} // namespace vk::mobile::view
