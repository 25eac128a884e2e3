#include "platform/io/Zlib.h"

#include <zlib.h>

#include <algorithm>
#include <string>

namespace plat {

std::vector<std::uint8_t> Zlib::compress(std::span<const std::uint8_t> data, int level)
{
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

std::vector<std::uint8_t> Zlib::uncompress(std::span<const std::uint8_t> data, std::size_t maxOutput)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) {
        throw ZlibError("Zlib::uncompress :: inflateInit failed");
    }
    std::vector<std::uint8_t> out;
    std::uint8_t chunk[64 * 1024];
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        stream.next_out = chunk;
        stream.avail_out = sizeof(chunk);
        rc = inflate(&stream, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) {
            inflateEnd(&stream);
            throw ZlibError(std::string("Zlib::uncompress :: damaged data >> ") +
                            (stream.msg ? stream.msg : "") + " (" + std::to_string(rc) + ")");
        }
        std::size_t produced = sizeof(chunk) - stream.avail_out;
        if (out.size() + produced > maxOutput) {
            inflateEnd(&stream);
            throw ZlibError("Zlib::uncompress :: output exceeds the limit >> " + std::to_string(maxOutput));
        }
        out.insert(out.end(), chunk, chunk + produced);
        if (rc == Z_OK && produced == 0 && stream.avail_in == 0) {
            inflateEnd(&stream);
            throw ZlibError("Zlib::uncompress :: truncated data >> " + std::to_string(data.size()) +
                            " bytes");
        }
    }
    inflateEnd(&stream);
    return out;
}

} // namespace plat
