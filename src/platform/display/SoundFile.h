// A sound of an asset set: its encoded bytes (MP3 and the like) as loaded, for the audio layer
// to decode and play.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

struct SoundFile
{
    std::string url;
    std::vector<std::uint8_t> bytes;
};

} // namespace plat
