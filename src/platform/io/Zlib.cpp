/*
 * Packs byte arrays into zlib streams and unpacks them again, with no state kept between calls.
 * Packing is one step into a buffer sized for the worst case; unpacking is a loop that feeds one
 * zlib stream and lets the output grow up to the caller's cap. An error from zlib leaves as
 * ZlibError, and the unpacking loop ends the stream with inflateEnd before it throws one.
 */
#include "platform/io/Zlib.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace plat {

std::vector<std::uint8_t> Zlib::compress(std::span<const std::uint8_t> data, int level)
{
    // compressBound gives the worst case, which is above the input's size for data that does not
    // shrink, so compress2 has room enough. It then sets size to the bytes really written, and the
    // vector is cut to that.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::vector<std::uint8_t> out(size);
    int rc =
        compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), std::clamp(level, 0, 9));
    if (rc != Z_OK) {
        throw ZlibError("Zlib::compress :: deflate failed >> " + std::to_string(rc));
    }
    out.resize(size);
    return out;
}

std::vector<std::uint8_t> Zlib::uncompress(std::span<const std::uint8_t> data, std::size_t maxOutput,
                                           std::size_t sizeHint)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) {
        throw ZlibError("Zlib::uncompress :: inflateInit failed");
    }
    // Inflated straight into the result, grown by doubling: a texture's megabytes are neither
    // copied out of a bounce buffer nor moved at every growth of a vector filled chunk by chunk.
    constexpr std::size_t FIRST_SIZE = 64 * 1024;
    // A hint is still held to maxOutput. Without one the guess is four times the input but at
    // least 64 KiB: 10,000 bytes start at 65,536, 100,000 bytes at 400,000.
    std::vector<std::uint8_t> out(
        std::min(maxOutput, sizeHint ? sizeHint : std::max(FIRST_SIZE, data.size() * 4)));
    std::size_t produced = 0;
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        if (produced == out.size() && out.size() < maxOutput) {
            out.resize(std::min(maxOutput, std::max(FIRST_SIZE, out.size() * 2)));
        }
        // At the cap a byte of room beyond it tells whether the data would go on.
        std::uint8_t beyond = 0;
        const bool atCap = produced == out.size();
        const std::size_t room = atCap ? 1 : std::min<std::size_t>(out.size() - produced, UINT32_MAX);
        stream.next_out = atCap ? &beyond : out.data() + produced;
        stream.avail_out = static_cast<uInt>(room);
        rc = inflate(&stream, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) {
            inflateEnd(&stream);
            throw ZlibError(std::string("Zlib::uncompress :: damaged data >> ") +
                            (stream.msg ? stream.msg : "") + " (" + std::to_string(rc) + ")");
        }
        const std::size_t got = room - stream.avail_out;
        if (atCap && got > 0) {
            inflateEnd(&stream);
            throw ZlibError("Zlib::uncompress :: output exceeds the limit >> " + std::to_string(maxOutput));
        }
        produced += got;
        if (rc == Z_OK && got == 0 && stream.avail_in == 0) {
            inflateEnd(&stream);
            throw ZlibError("Zlib::uncompress :: truncated data >> " + std::to_string(data.size()) +
                            " bytes");
        }
    }
    inflateEnd(&stream);
    out.resize(produced);
    return out;
}

} // namespace plat
