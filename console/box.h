#pragma once
// The code page 437 glyphs the screens draw their frames with, and the frame lines built of them.

#include <cstdint>
#include <string>
#include <string_view>

namespace qx {

// Double-line frames.
inline constexpr uint8_t kBoxTopLeft = 201;      // ╔
inline constexpr uint8_t kBoxTopRight = 187;     // ╗
inline constexpr uint8_t kBoxBottomLeft = 200;   // ╚
inline constexpr uint8_t kBoxBottomRight = 188;  // ╝
inline constexpr uint8_t kBoxDouble = 205;       // ═
inline constexpr uint8_t kBoxSide = 186;         // ║
// Single-line frames, and the joint where a double line meets one from above.
inline constexpr uint8_t kLineTopLeft = 218;      // ┌
inline constexpr uint8_t kLineTopRight = 191;     // ┐
inline constexpr uint8_t kLineBottomLeft = 192;   // └
inline constexpr uint8_t kLineBottomRight = 217;  // ┘
inline constexpr uint8_t kLineSingle = 196;       // ─
inline constexpr uint8_t kLineSide = 179;         // │
inline constexpr uint8_t kLineJoint = 208;        // ╨
// The bars of the selection and speed screens.
inline constexpr uint8_t kSolidBlock = 219;  // █

inline std::string glyph(uint8_t code) {
  return std::string(1, static_cast<char>(code));
}

// left, `count` copies of fill, right: one line of a frame.
inline std::string frameLine(uint8_t left, int count, uint8_t fill, uint8_t right) {
  std::string line = glyph(left);
  line.append(static_cast<size_t>(count), static_cast<char>(fill));
  line += static_cast<char>(right);
  return line;
}

// The top and the bottom line of a double frame `inner` columns wide inside, and a row of it.
inline std::string boxTop(int inner) {
  return frameLine(kBoxTopLeft, inner, kBoxDouble, kBoxTopRight);
}
inline std::string boxBottom(int inner) {
  return frameLine(kBoxBottomLeft, inner, kBoxDouble, kBoxBottomRight);
}
inline std::string boxRow(std::string_view inside) {
  std::string row = glyph(kBoxSide);
  row += inside;
  row += static_cast<char>(kBoxSide);
  return row;
}

}  // namespace qx
