/*
 * Keeps the state of one play by the frame clock and passes changes on to the mixer when this play
 * still owns a part of it. Position and end are computed from elapsed time, never read from the
 * mixer, so a silent play behaves like an audible one. Elapsed time is a saved sum plus the clock
 * time since the last start; pausing, stopping and being replaced fix that sum first.
 */
#include "platform/audio/SoundChannel.h"

#include "platform/audio/Audio.h"
#include "platform/audio/Sound.h"
#include "platform/core/FrameClock.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace plat {

namespace {

double clockSeconds()
{
    return FrameClock::main().elapsed();
}

} // namespace

// Bad input is made harmless here: a negative or non-finite start becomes 0 and a loop count below
// 1 becomes 1. The length is read through _sound because the parameter has been moved from by
// then.
SoundChannel::SoundChannel(Private, Kind kind, std::shared_ptr<Sound> sound, double startMs, int loops,
                           double volume)
    : _kind(kind), _sound(std::move(sound)), _startMs(std::isfinite(startMs) ? std::max(startMs, 0.0) : 0.0),
      _loops(std::max(loops, 1)), _volume(std::isfinite(volume) ? std::clamp(volume, 0.0, 1.0) : 1.0),
      _lengthMs(_sound->length()), _clockAtStart(clockSeconds()), _elapsedBefore(0)
{
}

SoundChannel::~SoundChannel()
{
    // This body runs before _sound is released, so the samples still exist while the mixer channel
    // is halted and the chunk freed.
    if (_chunk && !Audio::destroyed()) {
        if (ownsMixer()) {
            Mix_HaltChannel(_mixerChannel);
        }
        Mix_FreeChunk(_chunk);
    }
}

double SoundChannel::elapsedMs() const
{
    if (_paused || _stopped || _replaced) {
        return _elapsedBefore;
    }
    return _elapsedBefore + (clockSeconds() - _clockAtStart) * 1000.0;
}

double SoundChannel::totalMs() const
{
    if (_lengthMs <= 0) {
        return INFINITY; // not decoded: the length is unknown, so it never ends by itself
    }
    // For a 1000 ms sound started at 400 with 3 loops, an effect lasts 600 * 3 = 1800 ms, but
    // music lasts 600 + 2 * 1000 = 2600 ms.
    const double first = std::max(_lengthMs - _startMs, 0.0);
    const double later = _kind == Kind::Music ? _lengthMs : first;
    return first + later * (_loops - 1);
}

double SoundChannel::position() const
{
    const double elapsed = elapsedMs();
    if (_lengthMs <= 0) {
        return _startMs + elapsed;
    }
    if (elapsed >= totalMs()) {
        return _lengthMs;
    }
    const double first = _lengthMs - _startMs;
    if (elapsed < first) {
        return _startMs + elapsed;
    }
    // In the same example at 1500 ms elapsed, 900 ms lie after the first pass: music is at 900, an
    // effect at 400 + 900 mod 600 = 700.
    if (_kind == Kind::Music) {
        return std::fmod(elapsed - first, _lengthMs);
    }
    return _startMs + std::fmod(elapsed - first, first);
}

bool SoundChannel::playing() const
{
    return !_stopped && !_replaced && !_paused && elapsedMs() < totalMs();
}

bool SoundChannel::ownsMixer() const
{
    Audio& audio = Audio::instance();
    if (!audio.available() || _generation != audio.generation()) {
        return false;
    }
    if (_kind == Kind::Music) {
        return audio._music.get() == this;
    }
    // Each play has a chunk of its own, so the chunk on the mixer channel tells whether that
    // channel still plays this one or was handed to a later sound.
    return _mixerChannel >= 0 && _chunk && Mix_GetChunk(_mixerChannel) == _chunk;
}

bool SoundChannel::audible() const
{
    if (!playing() || !ownsMixer()) {
        return false;
    }
    if (_kind == Kind::Music) {
        return Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
    }
    return Mix_Playing(_mixerChannel) != 0 && Mix_Paused(_mixerChannel) == 0;
}

void SoundChannel::freeze()
{
    // Moving the elapsed time into the sum and restarting the clock leaves the total unchanged. It
    // must run before a flag is set that makes elapsedMs ignore the clock.
    _elapsedBefore = elapsedMs();
    _clockAtStart = clockSeconds();
}

void SoundChannel::stop()
{
    if (_stopped) {
        return;
    }
    freeze();
    _stopped = true;
    if (ownsMixer()) {
        if (_kind == Kind::Music) {
            Mix_HaltMusic();
        } else {
            Mix_HaltChannel(_mixerChannel);
        }
    }
    if (!Audio::destroyed()) {
        // This comes last because the slot may hold the final reference to this object.
        Audio::instance().releaseSlot(this);
    }
}

void SoundChannel::pause()
{
    if (!playing()) {
        return;
    }
    freeze();
    _paused = true;
    if (ownsMixer()) {
        if (_kind == Kind::Music) {
            Mix_PauseMusic();
        } else {
            Mix_Pause(_mixerChannel);
        }
    }
}

void SoundChannel::resume()
{
    if (!_paused || _stopped || _replaced) {
        return;
    }
    _paused = false;
    // Restarting from the current time leaves the length of the pause out of the position.
    _clockAtStart = clockSeconds();
    if (ownsMixer()) {
        if (_kind == Kind::Music) {
            Mix_ResumeMusic();
        } else {
            Mix_Resume(_mixerChannel);
        }
    }
}

void SoundChannel::setVolume(double volume)
{
    if (!std::isfinite(volume)) {
        return;
    }
    // The value is kept even when nothing plays.
    _volume = std::clamp(volume, 0.0, 1.0);
    if (ownsMixer()) {
        const int level = static_cast<int>(_volume * MIX_MAX_VOLUME + 0.5);
        if (_kind == Kind::Music) {
            Mix_VolumeMusic(level);
        } else {
            Mix_Volume(_mixerChannel, level);
        }
    }
}

void SoundChannel::detach()
{
    if (_chunk) {
        Mix_FreeChunk(_chunk);
        // A null chunk keeps the destructor from freeing it again.
        _chunk = nullptr;
    }
    _mixerChannel = -1;
}

} // namespace plat
