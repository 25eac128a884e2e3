// One play of a sound: its position, volume, pause and stop. The position follows the frame
// clock (the time the player sees pass), so it is the same with or without a sound device and
// tests read it exactly.
#pragma once

#include <cstdint>
#include <memory>

struct Mix_Chunk;

namespace plat {

class Sound;

class SoundChannel
{
public:
    enum class Kind
    {
        Effect,
        Music
    };

    SoundChannel(const SoundChannel&) = delete;
    SoundChannel& operator=(const SoundChannel&) = delete;
    ~SoundChannel();

    Kind kind() const { return _kind; }
    const std::shared_ptr<Sound>& sound() const { return _sound; }

    // Milliseconds into the sound; at the end of the last pass it stays at the sound's length.
    double position() const;
    // True until the last pass ends, stop() runs, or other music replaces this one; false while
    // paused.
    bool playing() const;
    bool paused() const { return _paused && !_stopped; }
    // True while the mixer really plays this channel (false without a device, or when every
    // mixer channel was busy).
    bool audible() const;

    // Stops for good; the position stays where it was.
    void stop();
    void pause();
    void resume();

    double volume() const { return _volume; }
    // 0 to 1; values outside are clamped.
    void setVolume(double volume);

private:
    friend class Sound;
    friend class Audio;
    struct Private
    {
    };

public:
    // Made by Sound::play and Sound::playMusic.
    SoundChannel(Private, Kind kind, std::shared_ptr<Sound> sound, double startMs, int loops, double volume);

private:
    Kind _kind;
    std::shared_ptr<Sound> _sound;
    double _startMs;
    int _loops;
    double _volume;
    double _lengthMs;
    double _clockAtStart;  // clock seconds when the channel last started or resumed
    double _elapsedBefore; // milliseconds played before that
    bool _paused = false;
    bool _stopped = false;
    bool _replaced = false;

    // Effects: the mixer channel and the chunk that plays from startMs (owned, shares the
    // sound's samples).
    int _mixerChannel = -1;
    Mix_Chunk* _chunk = nullptr;
    std::uint64_t _generation = 0;

    double elapsedMs() const;
    double totalMs() const;
    bool ownsMixer() const;
    void freeze();
    // Lets go of the mixer (device closing or slot given to another channel).
    void detach();
};

} // namespace plat
