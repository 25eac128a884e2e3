// zlib compression of byte arrays (the zlib stream format: header, deflate data, checksum).
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace plat {

// Raised for damaged or truncated compressed data, and for output beyond the caller's cap.
class ZlibError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class Zlib
{
public:
    // Inflated data above this size is refused unless the caller allows more: a few bytes of
    // forged input must not expand into gigabytes.
    static constexpr std::size_t DEFAULT_MAX_OUTPUT = 256u * 1024u * 1024u;

    static std::vector<std::uint8_t> compress(std::span<const std::uint8_t> data, int level = 6);
    // sizeHint: the inflated size when the caller knows it (a texture's pixels), so that the
    // output is made once at its size.
    static std::vector<std::uint8_t> uncompress(std::span<const std::uint8_t> data,
                                                std::size_t maxOutput = DEFAULT_MAX_OUTPUT,
                                                std::size_t sizeHint = 0);
};

} // namespace plat
