/*
 * Converts between UTF-8 bytes and code points, and edits text by whole characters. sanitize()
 * decodes and encodes again, while length() and popBack() only look at the bytes and so rely on
 * text that is already valid.
 */
#include "platform/ui/Utf8.h"

#include "platform/display/TextLayout.h"

namespace plat::ui::utf8 {

namespace {

bool isContinuation(unsigned char byte)
{
    // Continuation bytes have the form 10xxxxxx; no first byte of a character does.
    return (byte & 0xC0) == 0x80;
}

} // namespace

std::u32string decode(std::string_view text)
{
    // The text layout marks what is not UTF-8 with U+FFFD; typed text has no use for the mark.
    std::u32string codes = TextLayout::decodeUtf8(std::string(text));
    std::erase(codes, U'\uFFFD');
    return codes;
}

// Writes one to four bytes by the size of code, which must be a valid code point. For example,
// 0x20AC takes the three-byte branch and gives E2 82 AC.
void append(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

std::string sanitize(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char32_t code : decode(text)) {
        append(out, code);
    }
    return out;
}

std::size_t length(std::string_view text)
{
    std::size_t count = 0;
    for (char c : text) {
        count += isContinuation(static_cast<unsigned char>(c)) ? 0 : 1;
    }
    return count;
}

bool popBack(std::string& text)
{
    if (text.empty()) {
        return false;
    }
    std::size_t end = text.size() - 1;
    // Steps back to the character's first byte; the test for 0 keeps the index inside the text.
    while (end > 0 && isContinuation(static_cast<unsigned char>(text[end]))) {
        --end;
    }
    text.erase(end);
    return true;
}

} // namespace plat::ui::utf8
