// Sound playback on the dummy driver (a device that mixes but has no speaker) and with no
// device at all; positions follow the frame clock that the test drives.
#include "platform/audio/Sound.h"
#include "platform/audio/Audio.h"
#include "platform/audio/SoundChannel.h"
#include "support/LogCapture.h"
#include "support/TestClock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using plat::Audio;
using plat::Sound;
using plat::SoundChannel;
using testing_support::LogCapture;
using testing_support::TestClock;

namespace {

// Built from the source directory, so the tests find the sounds whatever the working directory is.
std::filesystem::path commonSound(const std::string& name)
{
    return std::filesystem::path(TESSAROC_SOURCE_DIR) / "assets/sounds/common" / (name + ".mp3");
}

// Opens the device with the given driver for the test and closes it after.
class AudioDriver
{
public:
    explicit AudioDriver(const char* driver)
    {
        // SDL reads the variable when its audio starts, so an open device has to be closed before
        // a new driver name can take effect. Opening is left to the user of this class.
        Audio::instance().close();
        const char* old = std::getenv("SDL_AUDIODRIVER");
        // Copied at once, since setenv may invalidate the pointer that getenv returned. _hadOld
        // keeps an unset variable apart from one set to an empty text, so the destructor can
        // restore either state.
        _old = old ? old : "";
        _hadOld = old != nullptr;
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~AudioDriver()
    {
        Audio::instance().close();
        if (_hadOld) {
            setenv("SDL_AUDIODRIVER", _old.c_str(), 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
    }

private:
    std::string _old;
    bool _hadOld = false;
};

class SoundTest : public ::testing::Test
{
protected:
    // The first member, so it is destroyed last and the device closes after the clock is gone.
    AudioDriver driver{"dummy"};
    TestClock clock;

    // A fatal failure in SetUp makes the framework skip the test body, so no test runs without a
    // device.
    void SetUp() override { ASSERT_TRUE(Audio::instance().open()); }

    std::shared_ptr<Sound> load(const std::string& name)
    {
        auto sound = Sound::fromFile(commonSound(name));
        // An ASSERT cannot be used in a function that returns a value, so a failed load is
        // recorded here and the null is still handed to the caller.
        EXPECT_NE(sound, nullptr) << name;
        return sound;
    }
};

} // namespace

TEST_F(SoundTest, LoadsTheInterfaceSoundsWithTheirLengths)
{
    struct Case
    {
        const char* name;
        // The ranges leave room for small differences in length but do not overlap, so a mix-up
        // between the three files would show.
        double minMs, maxMs;
    } cases[] = {{"select", 100, 200}, {"forbid", 270, 380}, {"start", 650, 780}};
    for (const Case& c : cases) {
        auto sound = load(c.name);
        ASSERT_NE(sound, nullptr);
        EXPECT_GT(sound->length(), c.minMs) << c.name;
        EXPECT_LT(sound->length(), c.maxMs) << c.name;
        EXPECT_EQ(sound->name(), std::string(c.name) + ".mp3");
    }
}

TEST_F(SoundTest, RefusesWhatIsNotASound)
{
    LogCapture log;
    EXPECT_EQ(Sound::fromFile(commonSound("no-such-sound")), nullptr);
    // Bytes carry no path, so the second argument is the name by which the log line can be
    // recognised.
    EXPECT_EQ(Sound::fromBytes({'n', 'o', 't', ' ', 'm', 'p', '3'}, "garbage.mp3"), nullptr);
    EXPECT_EQ(Sound::fromBytes({}, "empty.mp3"), nullptr);
    EXPECT_TRUE(log.contains("no-such-sound.mp3")) << log.text();
    EXPECT_TRUE(log.contains("garbage.mp3")) << log.text();
}

TEST_F(SoundTest, EffectPositionLoopsAndStop)
{
    auto sound = load("start");
    const double length = sound->length();

    auto channel = sound->play(0, 3);
    EXPECT_TRUE(channel->audible());
    EXPECT_DOUBLE_EQ(channel->position(), 0);
    // Position is counted within the current pass: after 2.5 lengths, two passes are done and half
    // a length remains. One more length makes 3.5, beyond the three passes, so the position rests
    // at the end of the sound.
    clock.advance(2.5 * length / 1000.0);
    EXPECT_NEAR(channel->position(), 0.5 * length, 1);
    EXPECT_TRUE(channel->playing());
    clock.advance(length / 1000.0);
    EXPECT_DOUBLE_EQ(channel->position(), length); // three passes are over
    EXPECT_FALSE(channel->playing());

    // From a position, every pass starts there again.
    auto fromMiddle = sound->play(100, 2);
    EXPECT_DOUBLE_EQ(fromMiddle->position(), 100);
    // A pass from 100 lasts length - 100 ms, so this lands 50 ms into the second pass: 100 + 50 =
    // 150. A restart from zero would read 50.
    clock.advance((length - 100 + 50) / 1000.0);
    EXPECT_NEAR(fromMiddle->position(), 150, 1);
    fromMiddle->stop();
    // Time goes on after the stop, but the position must stay where it was.
    clock.advance(0.2);
    EXPECT_NEAR(fromMiddle->position(), 150, 1);
    EXPECT_FALSE(fromMiddle->playing());
    EXPECT_FALSE(fromMiddle->audible());

    // Past the end there is nothing to play.
    auto pastEnd = sound->play(length + 10);
    EXPECT_FALSE(pastEnd->playing());
    EXPECT_FALSE(pastEnd->audible());
}

TEST_F(SoundTest, AStoppedChannelNeverStopsTheSoundThatTookItsPlace)
{
    auto sound = load("start");
    // With 999 passes the sound cannot end by itself, so a silent channel can only be the result
    // of a call.
    auto first = sound->play(0, 999);
    first->stop();
    auto second = sound->play(0, 999); // the mixer hands out the channel the first one left
    ASSERT_TRUE(second->audible());
    // The first handle no longer owns the mixer channel; stop, volume and pause on it must all
    // leave the second sound alone.
    first->stop();
    first->setVolume(0);
    first->pause();
    EXPECT_TRUE(second->audible());
    EXPECT_DOUBLE_EQ(second->volume(), 1.0);
}

TEST_F(SoundTest, AnEffectPlaysOnWhenItsHandleIsDropped)
{
    auto sound = load("start");
    // A weak pointer keeps nothing alive, so a successful lock after the scope shows that the
    // playing channel is held by something other than the caller.
    std::weak_ptr<SoundChannel> watch;
    {
        auto channel = sound->play(0, 999);
        watch = channel;
    }
    auto channel = watch.lock();
    ASSERT_NE(channel, nullptr);
    EXPECT_TRUE(channel->audible());
}

TEST_F(SoundTest, EveryMixerChannelBusyLeavesTheNextPlaySilentButTracked)
{
    auto sound = load("start");
    std::vector<std::shared_ptr<SoundChannel>> channels;
    // Two more than the mixer can play, so the last two plays find no free channel.
    for (int i = 0; i < Audio::MIXER_CHANNELS + 2; ++i) {
        channels.push_back(sound->play(0, 999));
    }
    int audible = 0;
    for (auto& c : channels) {
        audible += c->audible() ? 1 : 0;
    }
    EXPECT_EQ(audible, Audio::MIXER_CHANNELS);
    clock.advance(0.1);
    // The last channel has no mixer slot, yet it moves 100 ms in 0.1 s: positions come from the
    // clock, not from the mixer.
    EXPECT_NEAR(channels.back()->position(), 100, 1);
}

TEST_F(SoundTest, MusicPausesResumesAndChangesVolume)
{
    auto sound = load("start");
    const double length = sound->length();
    auto music = sound->playMusic(300, 999);
    EXPECT_EQ(music->kind(), SoundChannel::Kind::Music);
    EXPECT_TRUE(music->audible());
    EXPECT_DOUBLE_EQ(music->position(), 300);

    clock.advance(0.2);
    music->pause();
    EXPECT_TRUE(music->paused());
    EXPECT_FALSE(music->playing());
    EXPECT_FALSE(music->audible());
    // The start at 300 plus 200 ms played gives 500; the 5 s spent paused must not count.
    clock.advance(5);
    EXPECT_NEAR(music->position(), 500, 1);

    music->resume();
    EXPECT_TRUE(music->audible());
    // Plays the remaining length - 500 ms and then 40 ms of the next pass. An effect started at
    // 300 would read 340 here, but music wraps to the beginning.
    clock.advance((length - 500 + 40) / 1000.0);
    EXPECT_NEAR(music->position(), 40, 1); // later passes start at the beginning of the track

    // Volumes are clamped to the range 0 to 1, so 2.0 becomes 1.0 and -1.0 becomes 0.0.
    for (auto [set, want] : {std::pair{0.4, 0.4}, {2.0, 1.0}, {-1.0, 0.0}}) {
        music->setVolume(set);
        EXPECT_DOUBLE_EQ(music->volume(), want);
    }
    music->stop();
    EXPECT_FALSE(music->audible());
    EXPECT_FALSE(music->playing());
}

TEST_F(SoundTest, NewMusicReplacesTheOldOne)
{
    // The Sound pointer is a temporary and is dropped at once; only the channel handle is kept.
    auto village = load("start")->playMusic(0, 999);
    clock.advance(0.1);
    auto battle = load("forbid")->playMusic(0, 999);
    EXPECT_FALSE(village->playing());
    EXPECT_NEAR(village->position(), 100, 1);
    EXPECT_TRUE(battle->audible());
    village->stop(); // an old handle must not stop the music that replaced it
    // Resuming the replaced music must not bring it back over the new one.
    village->resume();
    EXPECT_TRUE(battle->audible());
}

TEST(SoundWithoutDeviceTest, EverythingIsSilentAndNothingFails)
{
    AudioDriver driver("no-such-audio-driver");
    TestClock clock;
    LogCapture log;

    EXPECT_FALSE(Audio::instance().open());
    // The second attempt fails as well, but the missing device is logged once, and not as an
    // error.
    EXPECT_FALSE(Audio::instance().open());
    EXPECT_FALSE(Audio::instance().available());
    EXPECT_EQ(log.count("no sound device"), 1u) << log.text();
    EXPECT_EQ(log.count("ERROR"), 0u) << log.text();

    auto sound = Sound::fromFile(commonSound("select"));
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->length(), 0);
    EXPECT_EQ(Sound::fromFile(commonSound("no-such-sound")), nullptr); // a missing file is still one

    // The length is 0 without a device, yet this must not count as starting past the end: the
    // effect runs on to 500 ms and the music from 250 to 750.
    auto effect = sound->play(0, 2, 0.5);
    auto music = sound->playMusic(250, 999);
    EXPECT_FALSE(effect->audible());
    EXPECT_FALSE(music->audible());
    clock.advance(0.5);
    EXPECT_NEAR(effect->position(), 500, 1);
    EXPECT_NEAR(music->position(), 750, 1);
    music->pause();
    // This second passes while the music is paused, and the clock does not move after resume, so
    // the position is still 750.
    clock.advance(1);
    music->resume();
    music->setVolume(0.4);
    EXPECT_NEAR(music->position(), 750, 1);
    EXPECT_TRUE(music->playing());
    effect->stop();
    music->stop();
    EXPECT_FALSE(music->playing());
}

TEST(SoundWithoutDeviceTest, SoundsLoadedSilentPlayOnceADeviceOpens)
{
    // The block ends the first driver's life before the second is created: its destructor closes
    // the audio and restores the variable, and only the sound is carried out.
    auto sound = [] {
        AudioDriver none("no-such-audio-driver");
        Audio::instance().open();
        return Sound::fromFile(commonSound("start"));
    }();
    ASSERT_NE(sound, nullptr);
    AudioDriver dummy("dummy");
    TestClock clock;
    ASSERT_TRUE(Audio::instance().open());
    auto channel = sound->play(0, 999);
    EXPECT_TRUE(channel->audible());
    // A sound loaded without a device has length 0, so a length in its real range of 650 to 780 ms
    // shows that the data was decoded after the device opened.
    EXPECT_GT(sound->length(), 600);
}
