// The sound device: opens the mixer once and hands out its channels. Without a device (a
// headless machine, a broken driver) the game goes on silent: sounds still load and play as
// channels that keep their position, but nothing reaches a speaker.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {

class Sound;
class SoundChannel;

class Audio
{
public:
    // Effects mixed at the same time; a play beyond them stays silent.
    static constexpr int MIXER_CHANNELS = 16;

    static Audio& instance();

    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;
    ~Audio();

    // Opens the device on the first call; true when sound can be heard. A device that cannot be
    // opened is reported by one info line, and later calls answer false without trying again
    // until close().
    bool open();
    // Stops every sound and lets the device go; the next open() tries again (a new driver in
    // tests, or the end of the program before SDL quits).
    void close();

    bool available() const { return _open; }
    // Counts the times the device was opened, so sounds know when their decoded data is stale.
    std::uint64_t generation() const { return _generation; }

private:
    friend class Sound;
    friend class SoundChannel;

    Audio() = default;

    bool _open = false;
    bool _tried = false;
    std::uint64_t _generation = 0;
    // The channel each mixer channel plays (kept alive while the mixer may read its data).
    std::vector<std::shared_ptr<SoundChannel>> _slots;
    // The one music stream.
    std::shared_ptr<SoundChannel> _music;
    // Loaded sounds, so close() can free their decoded data before the mixer goes.
    std::vector<Sound*> _sounds;

    // Set when the process-wide instance is gone: sounds freed later must not reach it.
    static bool _destroyed;
    static bool destroyed() { return _destroyed; }

    void registerSound(Sound* sound);
    void unregisterSound(Sound* sound);
    // Hands an effect chunk to a free mixer channel; -1 when none is free.
    int startEffect(const std::shared_ptr<SoundChannel>& channel);
    // Makes channel the one music; stops the previous one.
    bool startMusic(const std::shared_ptr<SoundChannel>& channel);
    void releaseSlot(const SoundChannel* channel);
};

} // namespace plat
