// UTF-8 helpers for text that is edited a character at a time: decoding that drops what is not
// valid UTF-8, encoding, counting and taking off the last character whole.
#pragma once

#include <string>
#include <string_view>

namespace plat::ui::utf8 {

// The code points of text; bytes that are not valid UTF-8 (stray continuation bytes, cut or
// overlong sequences, surrogates) are dropped, and so is U+FFFD, the mark of such bytes.
std::u32string decode(std::string_view text);
void append(std::string& out, char32_t code);
// text with everything that is not valid UTF-8 dropped.
std::string sanitize(std::string_view text);
// Characters (code points) of valid text.
std::size_t length(std::string_view text);
// Removes the last character of valid text with all its bytes; false when text is empty.
bool popBack(std::string& text);

} // namespace plat::ui::utf8
