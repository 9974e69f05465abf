#pragma once
// Code page 437 frame pieces and the box lines drawn with them.

#include <cstdint>
#include <string>

#include "console/console.h"

namespace qx {

inline constexpr uint8_t kBoxTopLeft = 201;      // ╔
inline constexpr uint8_t kBoxTopRight = 187;     // ╗
inline constexpr uint8_t kBoxBottomLeft = 200;   // ╚
inline constexpr uint8_t kBoxBottomRight = 188;  // ╝
inline constexpr uint8_t kBoxDouble = 205;       // ═
inline constexpr uint8_t kBoxSide = 186;         // ║
inline constexpr uint8_t kSolidBlock = 219;      // █

inline std::string glyph(uint8_t code) {
  return std::string(1, static_cast<char>(code));
}

// left, `count` copies of fill, right: one line of a frame.
inline std::string frameLine(uint8_t left, int count, uint8_t fill, uint8_t right) {
  std::string line(1, static_cast<char>(left));
  line += Console::repeatChar(count, fill);
  line += static_cast<char>(right);
  return line;
}

}  // namespace qx
