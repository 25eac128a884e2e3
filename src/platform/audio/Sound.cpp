/*
 * Turns MP3 bytes into playable mixer objects and starts plays of them. The bytes stay in memory
 * for the life of the sound, since the music stream reads from them and a new device needs them to
 * build its handles again. Effects share one decoded copy of the samples, while music uses the
 * stream. Both ways of playing return a channel even when nothing can be heard, so callers can
 * follow its position regardless.
 */
#include "platform/audio/Sound.h"

#include "platform/audio/Audio.h"
#include "platform/audio/SoundChannel.h"
#include "platform/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace plat {


std::shared_ptr<Sound> Sound::fromFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::error("Sound", "fromFile :: cannot read >> %s", file.string());
        return nullptr;
    }
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        Log::error("Sound", "fromFile :: cannot read >> %s", file.string());
        return nullptr;
    }
    return fromBytes(std::move(bytes), file.filename().string());
}

std::shared_ptr<Sound> Sound::fromBytes(std::vector<std::uint8_t> bytes, std::string name)
{
    if (bytes.empty()) {
        Log::error("Sound", "fromBytes :: no data >> %s", name);
        return nullptr;
    }
    auto sound = std::make_shared<Sound>(Private{}, std::move(bytes), std::move(name));
    // The bytes are tested only while a device is open; otherwise the first play with a device
    // does it.
    if (Audio::instance().available() && !sound->prepareMusic()) {
        return nullptr;
    }
    return sound;
}

Sound::Sound(Private, std::vector<std::uint8_t> bytes, std::string name)
    : _bytes(std::move(bytes)), _name(std::move(name))
{
    Audio::instance().registerSound(this);
}

Sound::~Sound()
{
    // Once Audio is gone, its close() has already freed the mixer data, so there is nothing left
    // to release.
    if (!Audio::destroyed()) {
        releaseMixer();
        Audio::instance().unregisterSound(this);
    }
}

bool Sound::prepareMusic()
{
    Audio& audio = Audio::instance();
    if (!audio.available()) {
        return false;
    }
    // Handles are reused only within the same device generation; otherwise both are dropped and
    // the stream is built again.
    if (_music && _generation == audio.generation()) {
        return true;
    }
    releaseMixer();
    // The stream reads the bytes as it plays; they live as long as this sound.
    SDL_RWops* source = SDL_RWFromConstMem(_bytes.data(), static_cast<int>(_bytes.size()));
    _music = source ? Mix_LoadMUS_RW(source, 1) : nullptr;
    if (!_music) {
        Log::error("Sound", "load :: not a playable sound >> %s: %s", _name, Mix_GetError());
        return false;
    }
    _generation = audio.generation();
    // A new device may use another output format, so a failed decode gets another chance.
    _chunkFailed = false;
    const double seconds = Mix_MusicDuration(_music);
    // An unknown duration is reported as a negative number and stored as 0, which channels treat
    // as a sound without a known end.
    _lengthMs = seconds > 0 ? seconds * 1000.0 : 0.0;
    return true;
}

Mix_Chunk* Sound::decodedChunk()
{
    // This runs first because it also discards a chunk left from an earlier device.
    if (!prepareMusic()) {
        return nullptr;
    }
    if (!_chunk && !_chunkFailed) {
        SDL_RWops* source = SDL_RWFromConstMem(_bytes.data(), static_cast<int>(_bytes.size()));
        _chunk = source ? Mix_LoadWAV_RW(source, 1) : nullptr;
        if (!_chunk) {
            _chunkFailed = true; // do not decode again at every tap
            Log::error("Sound", "play :: cannot decode >> %s: %s", _name, Mix_GetError());
        }
    }
    return _chunk;
}

void Sound::releaseMixer()
{
    if (_chunk) {
        Mix_FreeChunk(_chunk);
        _chunk = nullptr;
    }
    if (_music) {
        Mix_FreeMusic(_music);
        _music = nullptr;
    }
}

std::shared_ptr<SoundChannel> Sound::play(double startMs, int loops, double volume)
{
    // The channel holds a shared reference to this sound, so the samples outlive each play that
    // points into them.
    auto channel = std::make_shared<SoundChannel>(SoundChannel::Private{}, SoundChannel::Kind::Effect,
                                                  shared_from_this(), startMs, loops, volume);
    Mix_Chunk* whole = decodedChunk();
    if (!whole) {
        return channel;
    }
    // A chunk of its own per play, over the samples from startMs on: each pass of the loop
    // starts there, and stopping this play can never touch another play of the same sound.
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    const Uint32 frameBytes = static_cast<Uint32>(SDL_AUDIO_BITSIZE(format) / 8 * channels);
    // At 44100 Hz in 16 bit stereo, a start of 500 ms is 22050 frames of 4 bytes, an offset of
    // 88200 bytes. Counting whole frames keeps the left and right samples in step.
    const double frames = channel->_startMs / 1000.0 * frequency;
    const Uint32 offset = std::min(static_cast<Uint32>(frames) * frameBytes, whole->alen);
    if (offset + frameBytes > whole->alen) {
        channel->freeze();
        channel->_elapsedBefore = channel->totalMs(); // nothing left to play
        return channel;
    }
    // The new chunk borrows the samples without copying them, and freeing it leaves them alone. It
    // is set before startEffect, which refuses a channel without a chunk.
    channel->_chunk = Mix_QuickLoad_RAW(whole->abuf + offset, whole->alen - offset);
    channel->_generation = Audio::instance().generation();
    channel->_mixerChannel = Audio::instance().startEffect(channel);
    return channel;
}

std::shared_ptr<SoundChannel> Sound::playMusic(double startMs, int loops, double volume)
{
    auto channel = std::make_shared<SoundChannel>(SoundChannel::Private{}, SoundChannel::Kind::Music,
                                                  shared_from_this(), startMs, loops, volume);
    prepareMusic();
    // The constructor copied the length before prepareMusic ran, when it could still be 0, so it
    // is taken again here.
    channel->_lengthMs = _lengthMs;
    channel->_generation = Audio::instance().generation();
    Audio::instance().startMusic(channel);
    return channel;
}

} // namespace plat
