// Picture bytes from outside (asset server, cache rows): PNG, JPEG and texture containers either
// decode or throw, never crash or allocate without bound.
#include "platform/display/Texture.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        plat::Texture::fromBytes(std::span<const std::uint8_t>(data, size));
    } catch (const std::exception&) {
    }
    return 0;
}
