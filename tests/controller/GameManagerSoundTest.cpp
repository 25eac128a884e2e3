// The hub's background music and sound effects under the player's two settings, and the
// settings kept in the storage from one run to the next. Sound runs on the dummy driver;
// positions follow the frame clock the test drives.
#include "controller/GameManager.h"
#include "controller/IStorageManager.h"
#include "controller/SoundLog.h"
#include "data/Config.h"
#include "platform/audio/Audio.h"
#include "platform/audio/Sound.h"
#include "platform/audio/SoundChannel.h"
#include "platform/display/AssetSet.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/TestClock.h"
#include "web/controller/StorageManager.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

using nlohmann::json;
using vk::controller::GameManager;
using vk::controller::SoundLog;
using vk::data::Config;

namespace {

// Builds the path from the source folder fixed at compile time, so the tests find the sounds from
// whichever directory they are run in.
std::filesystem::path commonSound(const std::string& name)
{
    return std::filesystem::path(TESSAROC_SOURCE_DIR) / "assets/sounds/common" / (name + ".mp3");
}

// A storage whose saves fail, as a full disk makes them.
class FullDiskStorage : public vk::web::controller::StorageManager
{
public:
    using StorageManager::StorageManager;
    // Only saving settings fails; everything else, the constructors included, is inherited from
    // the real storage.
    void saveSettings(const json&) override
    {
        throw vk::controller::StorageError("StorageManager::saveSettings :: disk full");
    }
};

// Opens the audio device on the dummy driver, creates the hub and records what is heard in
// SoundLog. The clock moves only when a test calls clock.run, so playing positions can be
// foretold.
class GameManagerSoundTest : public ::testing::Test
{
protected:
    testing_support::TestClock clock;
    testing_support::LogCapture log;
    testing_support::TempDir temp;
    GameManager* hub = nullptr;
    std::string oldDriver;
    // Tells a variable that was unset from one that was set to an empty text, so that TearDown can
    // restore either state exactly.
    bool hadDriver = false;

    void SetUp() override
    {
        // The driver variable is read when audio is opened, so a device left open by an earlier
        // test has to be closed before the variable is changed.
        plat::Audio::instance().close();
        if (const char* driver = std::getenv("SDL_AUDIODRIVER")) {
            // Copied into a string at once, because the pointer from getenv may no longer be valid
            // after the setenv below.
            oldDriver = driver;
            hadDriver = true;
        }
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_TRUE(plat::Audio::instance().open());
        // createInstance throws when a hub already exists, so this relies on earlier tests having
        // destroyed theirs.
        hub = &GameManager::createInstance();
        SoundLog::setRecording(true);
    }
    void TearDown() override
    {
        SoundLog::setRecording(false);
        GameManager::destroyInstance();
        // The storage manager is a static member and outlives the hub; left set, it would carry
        // this test's folder into the next.
        GameManager::storageManager.reset();
        plat::Audio::instance().close();
        if (hadDriver) {
            setenv("SDL_AUDIODRIVER", oldDriver.c_str(), 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
    }

    // Each call makes a new manager over the same temporary folder. What a second one reads must
    // therefore have come from the files, which is how a later run of the game is imitated.
    std::shared_ptr<vk::web::controller::StorageManager> storage()
    {
        vk::web::controller::StorageManager::Options options;
        options.folder = temp / "store";
        options.credentialKeyFile = temp / "config" / "credentials.key";
        return std::make_shared<vk::web::controller::StorageManager>(options);
    }

    static std::shared_ptr<plat::Sound> music() { return plat::Sound::fromFile(commonSound("start")); }

    // An asset set holding the common sound under its base name.
    static std::unique_ptr<plat::AssetSet> assetsWith(const std::string& name)
    {
        auto assets = std::make_unique<plat::AssetSet>();
        std::ifstream in(commonSound(name), std::ios::binary);
        auto file = std::make_shared<plat::SoundFile>();
        file->url = name + ".mp3";
        file->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        assets->addSound(name, file);
        return assets;
    }
};

} // namespace

TEST_F(GameManagerSoundTest, MusicFollowsTheMusicSetting)
{
    auto track = music();
    ASSERT_NE(track, nullptr);
    // Switched off before anything plays: playSound still has to remember the track, or there
    // would be nothing to start when the setting comes back on.
    hub->changeSetting(Config::SETTING_BGM, 0);
    hub->playSound(track);
    EXPECT_FALSE(hub->isPlayingSound()) << "music off: current, not playing";
    // This time passes with the music off and must not count towards the position, which is still
    // 0 after the switch.
    clock.run(0.2);
    hub->changeSetting(Config::SETTING_BGM, 1);
    ASSERT_TRUE(hub->isPlayingSound()) << "switched on, it plays";
    EXPECT_NEAR(hub->musicChannel()->position(), 0, 1) << "from its start";
    clock.run(0.3);

    hub->changeSetting(Config::SETTING_BGM, 0);
    EXPECT_FALSE(hub->isPlayingSound());
    clock.run(1.0);
    hub->changeSetting(Config::SETTING_BGM, 7);
    EXPECT_EQ(hub->getSetting(Config::SETTING_BGM), 1) << "anything but 0 and 1 counts as 1";
    ASSERT_TRUE(hub->isPlayingSound());
    // Only the 0.3 s that were heard count, giving 300 ms; the full second spent switched off is
    // left out. The margin of 20 ms allows for the steps of the frame clock.
    EXPECT_NEAR(hub->musicChannel()->position(), 300, 20) << "on from where it was switched off";

    hub->resumeSound();
    // The channel is held here because the hub lets go of it in stopSound, and the test still has
    // to see that it fell silent.
    const auto channel = hub->musicChannel();
    EXPECT_TRUE(channel->playing()) << "resuming while it plays changes nothing";
    hub->changeSoundVolume(0.4);
    EXPECT_DOUBLE_EQ(channel->volume(), 0.4);

    EXPECT_EQ(SoundLog::music(), (std::vector<std::string>{track->name(), track->name()}))
        << "heard when switched on and again when switched back on, not while off";

    hub->stopSound();
    EXPECT_FALSE(hub->isPlayingSound());
    EXPECT_FALSE(channel->playing());
    hub->resumeSound();
    EXPECT_FALSE(hub->isPlayingSound()) << "a stopped music is forgotten";
    hub->changeSoundVolume(1.0); // no channel: nothing to change
}

// Pausing the first track at 250 ms leaves a place to resume from. Starting another track must
// discard it, or the new music would begin in the middle.
TEST_F(GameManagerSoundTest, ANewMusicStartsFromItsBeginningAndNoneStopsTheMusic)
{
    auto first = music();
    auto second = plat::Sound::fromFile(commonSound("forbid"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    hub->playSound(first);
    clock.run(0.25);
    hub->pauseSound();
    EXPECT_FALSE(hub->isPlayingSound());
    hub->playSound(second);
    ASSERT_TRUE(hub->isPlayingSound());
    EXPECT_EQ(hub->musicChannel()->sound(), second);
    EXPECT_NEAR(hub->musicChannel()->position(), 0, 1) << "the pause place belongs to the old music";
    const auto playing = hub->musicChannel();
    // Playing null stops the current music and forgets it, so the resumeSound that follows has
    // nothing to bring back.
    hub->playSound(nullptr);
    EXPECT_FALSE(playing->playing());
    EXPECT_FALSE(hub->isPlayingSound());
    hub->resumeSound();
    EXPECT_FALSE(hub->isPlayingSound());
}

TEST_F(GameManagerSoundTest, SoundEffectsPlayOnlyWhileTheSoundSettingIsOn)
{
    auto assets = assetsWith("select");
    auto once = hub->playSoundEffect(*assets, "select");
    ASSERT_NE(once, nullptr);
    // The last argument is the number of passes. For a sound of 1000 ms, the clock stands at 1.05
    // s after the first run, inside the second pass, and at 2.05 s after the next, past its end.
    auto twice = hub->playSoundEffect(*assets, "select", 2);
    ASSERT_NE(twice, nullptr);
    const double length = once->sound()->length();
    // length() is in milliseconds. A sound of 50 ms or less would already have finished its second
    // pass after the extra 0.05 s, and the check of twice would fail for the wrong reason.
    ASSERT_GT(length, 50);
    clock.run(length / 1000.0 + 0.05);
    EXPECT_FALSE(once->playing());
    EXPECT_TRUE(twice->playing()) << "the second pass";
    clock.run(length / 1000.0);
    EXPECT_FALSE(twice->playing());
    EXPECT_EQ(once->sound(), twice->sound()) << "decoded once for the set's file";

    EXPECT_EQ(hub->playSoundEffect(*assets, "no such sound"), nullptr);
    hub->changeSetting(Config::SETTING_SOUND, 0);
    EXPECT_EQ(hub->playSoundEffect(*assets, "select"), nullptr);
    hub->changeSetting(Config::SETTING_SOUND, 1);
    EXPECT_NE(hub->playSoundEffect(*assets, "select"), nullptr) << "from the next effect on";
    // Three entries stand for once, twice and the last effect. The two passes of twice are logged
    // as one, and the unknown name and the effect refused by the setting leave no entry.
    EXPECT_EQ(SoundLog::effects(), (std::vector<std::string>(3, "select"))) << "only what was heard";
    EXPECT_TRUE(SoundLog::music().empty());
}

TEST_F(GameManagerSoundTest, SettingsAreKeptFromOneRunToTheNext)
{
    GameManager::storageManager = storage();
    hub->loadSettings();
    EXPECT_EQ(GameManager::storageManager->loadSettings(),
              json({{Config::SETTING_BGM, 1}, {Config::SETTING_SOUND, 1}}))
        << "the defaults are written when nothing is stored";
    // No explicit save follows: changeSetting itself writes to the storage, and the next hub reads
    // it from there.
    hub->changeSetting(Config::SETTING_SOUND, 0);

    GameManager::destroyInstance();
    GameManager::storageManager = storage();
    hub = &GameManager::createInstance();
    EXPECT_EQ(hub->getSetting(Config::SETTING_SOUND), 1) << "before the login reads them";
    hub->loadSettings();
    EXPECT_EQ(hub->getSetting(Config::SETTING_SOUND), 0);
    EXPECT_EQ(hub->getSetting(Config::SETTING_BGM), 1);

    // A number kept as text is read by value. The unreadable "x" yields the default 1 and not the
    // 0 the hub held just before, so loading does not fall back on the current value.
    GameManager::storageManager->saveSettings({{Config::SETTING_BGM, "0"}, {Config::SETTING_SOUND, "x"}});
    hub->loadSettings();
    EXPECT_EQ(hub->getSetting(Config::SETTING_BGM), 0);
    EXPECT_EQ(hub->getSetting(Config::SETTING_SOUND), 1) << "a value that is no number keeps the default";
}

// The storage error must stay inside changeSetting: the new value holds in memory and the failure
// is only logged. An exception getting out would end this test at the call.
TEST_F(GameManagerSoundTest, ASettingThatCannotBeSavedStillHoldsForTheRun)
{
    vk::web::controller::StorageManager::Options options;
    options.folder = temp / "store";
    options.credentialKeyFile = temp / "config" / "credentials.key";
    GameManager::storageManager = std::make_shared<FullDiskStorage>(options);
    hub->changeSetting(Config::SETTING_SOUND, 0);
    EXPECT_EQ(hub->getSetting(Config::SETTING_SOUND), 0);
    EXPECT_TRUE(log.contains("changeSetting :: settings not saved")) << log.text();
}
