/*
 * Plays a row of full-screen pictures with captions over music, one tap per picture, and then
 * starts the current quest. show() loads the files and calls nextScene, which fades a picture in
 * and only then enables input; a tap fades it out, empties the scene and calls nextScene again.
 * _curScene counts the shots and ends the loop once it passes SHOTS. The load and fade callbacks
 * are bound to _owner, so close() can cut the chain at any point.
 */
#include "mobile/view/CutScene.h"

#include "controller/AssetCore.h"
#include "controller/GameManager.h"
#include "controller/LanguageManager.h"
#include "controller/QuestManager.h"
#include "data/Config.h"
#include "data/SceneData.h"
#include "mobile/utils/AssetManifest.h"
#include "mobile/utils/CommonAssets.h"
#include "mobile/utils/UICreator.h"
#include "mobile/view/PopupView.h"
#include "platform/audio/Sound.h"
#include "platform/display/AssetSet.h"
#include "platform/display/Image.h"
#include "platform/display/SoundFile.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"
#include "platform/tween/TweenRunner.h"
#include "utils/Logger.h"
#include "view/IGameStage.h"

#include <nlohmann/json.hpp>

namespace vk::mobile::view {

using controller::GameManager;
using data::Config;
using nlohmann::json;
using vk::utils::Logger;

namespace {

using vk::controller::lang;

constexpr const char* SOURCE = "CutScene";
constexpr const char* SELECT = "select";

} // namespace

// Built on the first call and kept for the whole run, so the returned reference stays valid.
const utils::AssetManifest& CutScene::assets()
{
    static const utils::AssetManifest list{
        .owner = VIEW_NAME,
        .frames = {TAP_FRAMES},
        .sounds = {MUSIC, SELECT},
        .files = {DATA.begin(), DATA.end()},
        .langKeys = {CAPTION_KEYS.begin(), CAPTION_KEYS.end()},
    };
    return list;
}

void CutScene::show()
{
    // Input stays off until the first picture has faded in; a tap during loading has nothing to
    // act on.
    disableInput();
    std::vector<std::string> files(DATA.begin(), DATA.end());
    controller::AssetCore::i().preloadScene(
        VIEW_NAME,
        _owner.bind(std::function<void(const std::shared_ptr<plat::AssetSet>&)>(
            [this](const std::shared_ptr<plat::AssetSet>& set) {
                // Kept in the scene because nextScene takes its textures from this set long after
                // the callback has returned.
                _sceneAssets = set;
                GameManager* hub = GameManager::i();
                if (hub && hub->gameStage) {
                    hub->gameStage->closeLoading(true);
                }
                const std::shared_ptr<const plat::SoundFile> music = set ? set->getSound(MUSIC) : nullptr;
                if (!music) {
                    // Missing music is logged and the pictures go on without it.
                    Logger::error(SOURCE, "show :: no music >> %s", MUSIC);
                } else if (hub) {
                    hub->playSound(plat::Sound::fromBytes(music->bytes, MUSIC));
                }
                nextScene();
            })),
        true, files);
}

void CutScene::nextScene()
{
    // Counts up before use, and shot n takes caption key n - 1, so shot 3 reads index 2.
    // CAPTION_KEYS therefore needs at least SHOTS entries.
    ++_curScene;
    if (_curScene > SHOTS) {
        GameManager* hub = GameManager::i();
        if (hub) {
            // The music runs across the shots, so it is stopped here, before either way out of the
            // scene.
            hub->stopSound();
        }
        if (controller::QuestManager::getInstance().curQuest() == 0 && hub) {
            // Nothing to go on with: the village rather than an empty screen.
            Logger::error(SOURCE, "nextScene :: no quest runs, back to the village");
            hub->changeScene(std::string(data::SceneData::MAIN));
            return;
        }
        controller::QuestManager::getInstance().runQuest();
        return;
    }
    // Made transparent before the picture is added, so the first shot does not flash at full
    // strength ahead of its fade.
    setAlpha(0);
    const std::string shot = SHOT_PREFIX + std::to_string(_curScene);
    std::shared_ptr<plat::Texture> texture = _sceneAssets ? _sceneAssets->getTexture(shot) : nullptr;
    if (!texture) {
        Logger::error(SOURCE, "nextScene :: no picture >> %s", shot);
        // A black picture of the stage's size stands in, so there is still something to tap and
        // the scene cannot get stuck.
        texture = utils::CommonAssets::textureOr("", Config::STAGE_WIDTH, Config::STAGE_HEIGHT, 0x000000);
    }
    // The picture takes the taps: the scene hears a touch only on something it holds.
    auto picture = std::make_shared<plat::Image>(texture);
    picture->setName(shot);
    picture->setWidth(Config::STAGE_WIDTH);
    picture->setHeight(Config::STAGE_HEIGHT);
    addChild(picture);

    // Added after the picture, so it is drawn on top. The box spans y 510 to 610 and aligns to the
    // bottom: a short caption sits low and a longer one grows upwards.
    json caption = json::array({{{"type", utils::UICreator::TEXT_FIELD},
                                 {"name", CAPTION},
                                 {"text", lang(CAPTION_KEYS[static_cast<std::size_t>(_curScene - 1)])},
                                 {"x", 25},
                                 {"y", 510},
                                 {"width", 910},
                                 {"height", 100},
                                 {"fontSize", 32},
                                 {"bold", true},
                                 {"hAlign", "left"},
                                 {"vAlign", "bottom"}}});
    utils::UICreator::create(*this, caption);
    if (auto field = std::dynamic_pointer_cast<plat::TextField>(getChildByName(CAPTION))) {
        // White on a picture: a soft dark shadow keeps it readable on light ground too.
        field->setDropShadow(plat::TextField::DropShadow{.distance = 2, .alpha = 0.85, .blur = 3});
    }

    plat::TweenRunner::main()
        .tween(shared_from_this(), FADE_SECONDS)
        ->fadeTo(1)
        .onComplete(_owner.bind(std::function<void()>([this] {
            addTapHint();
            enableInput();
            Logger::info(SOURCE, "waits for a tap >> %s%s", SHOT_PREFIX, _curScene);
        })));
}

void CutScene::addTapHint()
{
    json hint = json::array({{{"type", utils::UICreator::MOVIE_CLIP},
                              {"name", TAP_HINT},
                              {"texture", TAP_FRAMES},
                              {"frameRate", TAP_HINT_FPS}}});
    utils::UICreator::create(*this, hint);
    if (auto clip = getChildByName(TAP_HINT)) {
        // Placed after creation because the clip's size is needed: 60 wide with a margin of 10, it
        // would start 70 from the right edge.
        clip->setX(Config::STAGE_WIDTH - TAP_HINT_MARGIN - clip->width());
        clip->setY(Config::STAGE_HEIGHT - TAP_HINT_MARGIN - clip->height());
        // Taps on the hint must fall through to the picture behind it.
        clip->setTouchable(false);
    }
}

void CutScene::inputEvent(const plat::TouchEvent& event)
{
    if (!event.getTouch(this, plat::TouchPhase::Ended)) {
        return;
    }
    // Switched off before the fade-out starts; a second tap would otherwise start another fade and
    // call nextScene twice, skipping a shot.
    disableInput();
    PopupView::playCommonSound(SELECT);
    plat::TweenRunner::main()
        .tween(shared_from_this(), FADE_SECONDS)
        ->fadeTo(0)
        .onComplete(_owner.bind(std::function<void()>([this] {
            // The old children go first because the next shot reuses the names of the caption and
            // the hint, and getChildByName could find the old ones.
            removeChildren(0, -1, true);
            nextScene();
        })));
}

void CutScene::close()
{
    // The callbacks are dropped first, so neither a late load nor an ending fade can call
    // nextScene on a closing scene. Then the running tweens go, and the base class closes last.
    _owner.reset();
    disableInput();
    plat::TweenRunner::main().removeTweens(this);
    SceneCore::close();
}

} // namespace vk::mobile::view
