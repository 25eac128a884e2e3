/*
 * Sets up the process-wide state a screen needs, steps frames on it and takes its own share down
 * again. Calls go through _stage, which yields either the harness's own stage or the one of a
 * GameRun, so the stepping code is the same for both. The setup notes what it made itself, and the
 * destructor uses those notes to leave alone what was there before. Recording of sounds and asset
 * names starts once the setup is done and ends after the final asset check.
 */
#include "support/ScreenHarness.h"

#include "controller/GameManager.h"
#include "controller/Popup.h"
#include "controller/SoundLog.h"
#include "data/Config.h"
#include "mobile/controller/GameMobile.h"
#include "mobile/utils/AssetManifest.h"
#include "mobile/utils/CommonAssets.h"
#include "mobile/view/GameStage.h"
#include "mobile/view/PopupView.h"
#include "mobile/view/ViewCatalog.h"
#include "platform/display/AssetSet.h"
#include "platform/display/BitmapFont.h"
#include "support/GameRun.h"

#include <cmath>
#include <filesystem>

namespace fs = std::filesystem;
using vk::controller::GameManager;
using vk::controller::SoundLog;
using vk::data::Config;
using vk::mobile::utils::AssetManifest;
using vk::mobile::utils::CommonAssets;

namespace testing_support {

namespace {

// The packaged common set (textures, frame lists and sounds), loaded as the start-up loads it.
std::shared_ptr<plat::AssetSet> packagedCommonSet(TestClock& clock)
{
    auto set = std::make_shared<plat::AssetSet>();
    set->setVerbose(false);
    for (const char* file : vk::mobile::controller::GameMobile::COMMON_FILES) {
        set->enqueue((fs::path(TESSAROC_SOURCE_DIR) / file).string());
    }
    // The callback writes to this local by reference, so the wait below has to see the load
    // through before the function returns.
    bool done = false;
    set->loadQueue([&done](double ratio) { done = ratio >= 1.0; });
    // Loading gets up to 600 frames of the clock. A timeout or a failed file marks the test as
    // failed, yet the set is still returned and the test goes on.
    if (!clock.until([&] { return done; }, 600) || !set->failedUrls().empty()) {
        ADD_FAILURE() << "ScreenHarness :: the packaged common set did not load"
                      << (set->failedUrls().empty() ? "" : " >> " + set->failedUrls().front());
    }
    return set;
}

} // namespace

ScreenHarness::ScreenHarness() : ScreenHarness(Options{}) {}

// The clock is made ahead of the stage, so its purge comes before anything the stage may put on
// it.
ScreenHarness::ScreenHarness(Options options)
    : _clock(std::make_unique<TestClock>()), _own(std::make_unique<HeadlessStage>()),
      _checkAssets(options.checkAssets)
{
    _stage = [this]() -> HeadlessStage& { return *_own; };
    // An existing hub is used as it is, and _madeHub stays false so that the destructor does not
    // destroy it.
    if (options.hub && !GameManager::i()) {
        GameManager::createInstance();
        _madeHub = true;
    }
    if (options.commonSet && !CommonAssets::get()) {
        _commonSet = packagedCommonSet(*_clock);
        CommonAssets::set(_commonSet);
    }
    if (options.gameStage) {
        // The old value is kept before the source folder takes its place, and this happens before
        // the root stage is built.
        _staticServer = Config::STATIC_SERVER;
        Config::STATIC_SERVER = std::string(TESSAROC_SOURCE_DIR) + "/";
        vk::mobile::view::GameStage& root = _own->buildGameStage();
        root.closeLoading(true);
        // A root the hub already holds is not replaced.
        if (GameManager* hub = GameManager::i(); hub && !hub->gameStage) {
            hub->gameStage = &root;
        }
        vk::controller::Popup::getInstance().setView(vk::mobile::view::PopupView::create(root));
        _madePopupView = true;
    }
    listen();
}

// Builds nothing, so _own and _clock stay null. The run must outlive the harness, as the lambda
// holds a reference to it and asks for its stage at every call, which is what carries the harness
// across reboots.
ScreenHarness::ScreenHarness(GameRun& run, bool checkAssets) : _checkAssets(checkAssets)
{
    _stage = [&run]() -> HeadlessStage& { return run.headless(); };
    listen();
}

void ScreenHarness::listen()
{
    SoundLog::setRecording(true);
    AssetManifest::setRecording(true);
}

ScreenHarness::~ScreenHarness()
{
    // Runs first, while the names asked for are still being recorded and the screen still stands.
    if (_checkAssets) {
        expectAllAssetsListed();
    }
    AssetManifest::setRecording(false);
    SoundLog::setRecording(false);
    SoundLog::clear();
    // The popup view was created on the root stage, so it goes before that stage does.
    if (_madePopupView) {
        vk::controller::Popup::destroyInstance();
    }
    // Keeps the hub from pointing at a root that is about to be destroyed; a different root set
    // meanwhile is left in place.
    if (GameManager* hub = GameManager::i(); hub && _own && hub->gameStage == _own->gameStage()) {
        hub->gameStage = nullptr;
    }
    // Read now, because the reset below takes the stage away.
    const bool builtRoot = _own && _own->gameStage();
    _own.reset();
    if (builtRoot) {
        plat::BitmapFont::unregisterFont(Config::FONT_NAME);
        Config::STATIC_SERVER = _staticServer;
    }
    // A set that a test installed in the meantime stays.
    if (_commonSet && CommonAssets::get() == _commonSet) {
        CommonAssets::set(nullptr);
    }
    // The hub goes last, since the steps above still look at it.
    if (_madeHub) {
        GameManager::destroyInstance();
    }
}

HeadlessStage& ScreenHarness::stage() const
{
    return _stage();
}

vk::mobile::view::GameStage& ScreenHarness::gameStage() const
{
    vk::mobile::view::GameStage* root = stage().gameStage();
    if (!root) {
        throw std::logic_error("ScreenHarness::gameStage :: the stage has no root stage");
    }
    return *root;
}

void ScreenHarness::step(int frames)
{
    for (int i = 0; i < frames; ++i) {
        stage().frame();
    }
}

void ScreenHarness::stepSeconds(double seconds)
{
    // Rounds to the nearest whole frame: at 60 frames a second 0.5 gives 30 frames, 0.02 gives 1
    // and 0.005 gives none.
    step(static_cast<int>(std::lround(seconds / HeadlessStage::FRAME)));
}

bool ScreenHarness::until(const std::function<bool()>& condition, int maxFrames)
{
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) {
            return true;
        }
        stage().frame();
    }
    // Looks once more, since the last frame may have met the condition. With maxFrames 0 this is
    // the only look.
    return condition();
}

const std::vector<std::string>& ScreenHarness::sounds() const
{
    return SoundLog::effects();
}

const std::vector<std::string>& ScreenHarness::music() const
{
    return SoundLog::music();
}

void ScreenHarness::clearSounds()
{
    SoundLog::clear();
}

testing::AssertionResult ScreenHarness::allAssetsListed()
{
    const std::vector<std::string> missing =
        AssetManifest::unlisted(vk::mobile::view::ViewCatalog::allManifests());
    // Starts the notes afresh only after unlisted() has read them, so a second check does not
    // report the same names again.
    AssetManifest::setRecording(true);
    if (missing.empty()) {
        return testing::AssertionSuccess();
    }
    testing::AssertionResult failure = testing::AssertionFailure();
    failure << "asked for names no asset list holds (add them to the asset list of the class that asks):";
    for (const std::string& line : missing) {
        failure << "\n  " << line;
    }
    return failure;
}

void ScreenHarness::expectAllAssetsListed()
{
    EXPECT_TRUE(allAssetsListed());
}

} // namespace testing_support
