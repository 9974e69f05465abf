#pragma once
// Code page 437: the glyph of every byte, and the way back from a typed Unicode character.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qx {

// The standard glyph of a code, including the pictures of codes 1-31 and 127; code 0 is a blank.
char32_t cp437ToUnicode(uint8_t code);
// The code page 437 code of a character, if the code page has it (codes 32-255 only).
std::optional<uint8_t> unicodeToCp437(char32_t ch);
// The UTF-8 text of a string of code page 437 bytes.
std::string cp437ToUtf8(std::string_view bytes);
void appendUtf8(std::string& out, char32_t ch);

}  // namespace qx
