#pragma once
// The 25 x 80 cell model shared by the console and the host renderers.

#include <array>
#include <cstdint>

namespace qx {

inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;

// attr: bits 0-3 foreground (PC colour order), bits 4-6 background, bit 7 blink.
struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 7;
  friend bool operator==(const Cell&, const Cell&) = default;
};

struct CursorState {
  bool visible = false;
  int row = 1;     // 1-based
  int column = 1;  // 1-based
  int firstScanLine = 6;
  int lastScanLine = 7;
  friend bool operator==(const CursorState&, const CursorState&) = default;
};

struct Screen {
  std::array<Cell, kRows * kColumns> cells{};
  CursorState cursor{};

  // row and column are 1-based.
  Cell& at(int row, int column) { return cells[(row - 1) * kColumns + (column - 1)]; }
  const Cell& at(int row, int column) const { return cells[(row - 1) * kColumns + (column - 1)]; }
};

}  // namespace qx
