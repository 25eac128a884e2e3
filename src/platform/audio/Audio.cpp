/*
 * Opens the SDL mixer once and tracks who uses it: a table with one slot per mixer channel for
 * effects, and a single holder for the music. Both hold shared references, so a channel stays
 * alive while its data may be read. Each successful opening raises a generation number, by which
 * sounds and channels recognise handles from an earlier device. Shutting down runs from the users
 * of sample data to its owners, and then to the mixer itself.
 */
#include "platform/audio/Audio.h"

#include "platform/audio/Sound.h"
#include "platform/audio/SoundChannel.h"
#include "platform/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

namespace plat {


bool Audio::_destroyed = false;

Audio& Audio::instance()
{
    static Audio audio;
    return audio;
}

Audio::~Audio()
{
    close();
    _destroyed = true;
}

bool Audio::open()
{
    if (_open || _tried) {
        return _open;
    }
    _tried = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::info("Audio", "no sound device, the game runs silent >> %s", SDL_GetError());
        return false;
    }
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        Log::info("Audio", "no sound device, the game runs silent >> %s", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(MIXER_CHANNELS);
    _slots.assign(MIXER_CHANNELS, nullptr);
    _open = true;
    // The first device gets generation 1, so a sound still at its initial 0 never matches a
    // device.
    ++_generation;
    Log::debug("Audio", "sound device open >> %s", SDL_GetCurrentAudioDriver());
    return true;
}

void Audio::close()
{
    if (_open) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        // Effect chunks point into the samples of their sounds, so they are freed before
        // releaseMixer frees those samples. Clearing the slots may also destroy a sound, which
        // unregisters itself; that has to happen before the loop over _sounds starts.
        for (auto& slot : _slots) {
            if (slot) {
                slot->detach();
            }
        }
        _slots.clear();
        for (Sound* sound : _sounds) {
            sound->releaseMixer();
        }
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _open = false;
    }
    if (_music) {
        // The elapsed time is fixed before _replaced is set, because elapsedMs stops reading the
        // clock once that flag is on.
        _music->freeze();
        _music->_replaced = true;
        _music.reset();
    }
    _tried = false;
}

void Audio::registerSound(Sound* sound)
{
    _sounds.push_back(sound);
}

void Audio::unregisterSound(Sound* sound)
{
    std::erase(_sounds, sound);
}

int Audio::startEffect(const std::shared_ptr<SoundChannel>& channel)
{
    if (!_open || !channel->_chunk) {
        return -1;
    }
    // Three passes become 2 here, one play and two repeats.
    const int loops = std::clamp(channel->_loops, 1, 65535) - 1; // the mixer counts repeats
    const int index = Mix_PlayChannel(-1, channel->_chunk, loops);
    if (index < 0 || index >= static_cast<int>(_slots.size())) {
        if (index >= 0) {
            Mix_HaltChannel(index);
        }
        Log::debug("Audio", "every mixer channel is busy, skipped >> %s", channel->_sound->name());
        return -1;
    }
    // The channel that played here before has ended (the mixer only picks free ones).
    if (_slots[static_cast<std::size_t>(index)]) {
        _slots[static_cast<std::size_t>(index)]->_mixerChannel = -1;
    }
    _slots[static_cast<std::size_t>(index)] = channel;
    // Adding 0.5 rounds to the nearest level: with a maximum of 128, volume 0.7 gives 90.1 and so
    // 90.
    Mix_Volume(index, static_cast<int>(channel->_volume * MIX_MAX_VOLUME + 0.5));
    return index;
}

bool Audio::startMusic(const std::shared_ptr<SoundChannel>& channel)
{
    if (_music && _music != channel) {
        _music->freeze();
        _music->_replaced = true;
    }
    // The music is recorded even without a device, so a silent game also has just one current
    // music.
    _music = channel;
    if (!_open) {
        return false;
    }
    Mix_HaltMusic();
    Sound& sound = *channel->_sound;
    if (!sound._music || sound._generation != _generation) {
        return false;
    }
    if (channel->_lengthMs > 0 && channel->_startMs >= channel->_lengthMs) {
        return false; // starts past the end: nothing to play
    }
    Mix_VolumeMusic(static_cast<int>(channel->_volume * MIX_MAX_VOLUME + 0.5));
    // The music call takes the number of passes, so nothing is subtracted as in startEffect.
    const int loops = std::clamp(channel->_loops, 1, 65535);
    if (Mix_FadeInMusicPos(sound._music, loops, 0, channel->_startMs / 1000.0) != 0) {
        Log::error("Audio", "startMusic :: cannot play >> %s: %s", sound.name(), Mix_GetError());
        return false;
    }
    return true;
}

void Audio::releaseSlot(const SoundChannel* channel)
{
    for (auto& slot : _slots) {
        if (slot.get() == channel) {
            slot.reset();
        }
    }
    if (_music.get() == channel) {
        _music.reset();
    }
}

} // namespace plat
