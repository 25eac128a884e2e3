// One MP3 sound of an asset set, played either as an effect (decoded once, mixed on a free
// channel, any number at a time) or as the music (streamed, one at a time).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;
struct _Mix_Music;

namespace plat {

class SoundChannel;

class Sound : public std::enable_shared_from_this<Sound>
{
public:
    // Reads and checks an MP3 file; null (with an error line) when it cannot be read or, with a
    // device open, decoded. Without a device the sound is kept undecoded and plays silently.
    static std::shared_ptr<Sound> fromFile(const std::filesystem::path& file);
    // The same from bytes already in memory (a cached download); name is for log lines.
    static std::shared_ptr<Sound> fromBytes(std::vector<std::uint8_t> bytes, std::string name);

    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;
    ~Sound();

    const std::string& name() const { return _name; }
    // Milliseconds of one pass; 0 while no device could decode it.
    double length() const { return _lengthMs; }

    // Plays the sound as an effect from startMs, loops passes in a row (at least one); every
    // pass starts again at startMs. volume is 0 to 1.
    std::shared_ptr<SoundChannel> play(double startMs = 0, int loops = 1, double volume = 1.0);
    // Plays the sound as the music, replacing the music that plays now: the first pass starts
    // at startMs, later ones at the beginning of the track.
    std::shared_ptr<SoundChannel> playMusic(double startMs = 0, int loops = 1, double volume = 1.0);

private:
    friend class Audio;
    friend class SoundChannel;
    struct Private
    {
    };

public:
    // Use fromFile or fromBytes.
    Sound(Private, std::vector<std::uint8_t> bytes, std::string name);

private:
    std::vector<std::uint8_t> _bytes;
    std::string _name;
    double _lengthMs = 0;
    _Mix_Music* _music = nullptr;
    Mix_Chunk* _chunk = nullptr;
    std::uint64_t _generation = 0; // device generation the two above belong to
    bool _chunkFailed = false;

    // Opens the stream for the current device; false when the bytes are not a sound.
    bool prepareMusic();
    // Decodes the whole sound for effects on first use.
    Mix_Chunk* decodedChunk();
    // Frees what the mixer made from this sound (device closing, or the sound going).
    void releaseMixer();
};

} // namespace plat
