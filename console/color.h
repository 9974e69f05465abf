#pragma once
// The 16 text colours in the PC order (bit 0 blue, bit 1 green, bit 2 red, bit 3 bright), and the
// blink bit that a foreground may carry on top: Console::setColor takes foregrounds 0-31.

#include <cstdint>

namespace qx {

enum class Color : uint8_t {
  Black,
  Blue,
  Green,
  Cyan,
  Red,
  Magenta,
  Brown,
  LightGrey,
  DarkGrey,
  LightBlue,
  LightGreen,
  LightCyan,
  LightRed,
  LightMagenta,
  Yellow,
  White,
};

inline constexpr int kBlinkBit = 16;

// The foreground `color` blinking (16 + color).
constexpr Color blinking(Color color) {
  return static_cast<Color>(static_cast<int>(color) | kBlinkBit);
}

}  // namespace qx
