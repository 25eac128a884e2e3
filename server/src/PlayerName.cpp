/*
 * Trims a name, then walks it one UTF-8 sequence at a time, so that encoding, forbidden characters
 * and length are all judged on code points, not bytes. The first broken rule throws.
 */
#include "PlayerName.h"

#include "CallError.h"

#include <cstdint>

namespace server {

namespace {

// Decodes one UTF-8 sequence at text[i]; returns its length, or 0 when it is not valid UTF-8.
std::size_t decode(const std::string& text, std::size_t i, std::uint32_t& codePoint)
{
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    std::size_t length = lead < 0x80           ? 1
                         : (lead >> 5) == 0x6  ? 2
                         : (lead >> 4) == 0xE  ? 3
                         : (lead >> 3) == 0x1E ? 4
                                               : 0;
    if (length == 0 || i + length > text.size()) {
        return 0;
    }
    // The shift drops the length marker of the lead byte: the mask is 0x1F for two bytes, 0x0F for
    // three and 0x07 for four.
    codePoint = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            return 0;
        }
        codePoint = (codePoint << 6) | (byte(i + k) & 0x3F);
    }
    // Indexed by length, this refuses overlong forms: C0 AF would decode to 0x2F, which is below
    // 0x80 and belongs in one byte.
    static const std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (codePoint < smallest[length] || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return 0;
    }
    return length;
}

} // namespace

std::string PlayerName::validate(const std::string& name)
{
    // Only the space character is trimmed; a name that is empty or all spaces ends here.
    auto begin = name.find_first_not_of(' ');
    if (begin == std::string::npos) {
        throw CallError("name is empty");
    }
    std::string trimmed = name.substr(begin, name.find_last_not_of(' ') - begin + 1);
    std::size_t characters = 0;
    for (std::size_t i = 0; i < trimmed.size();) {
        std::uint32_t codePoint = 0;
        std::size_t length = decode(trimmed, i, codePoint);
        if (length == 0) {
            throw CallError("name is not valid text");
        }
        if (codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0) || codePoint == 0x2028 ||
            codePoint == 0x2029) {
            throw CallError("name holds a control character");
        }
        i += length;
        ++characters;
    }
    // Sixteen three-byte characters pass although they fill 48 bytes.
    if (characters > MAX_LENGTH) {
        throw CallError("name is too long");
    }
    return trimmed;
}

} // namespace server
