#pragma once
// What changes on the terminal from one presented screen to the next, as a pure function: the
// looks the terminal shows and the looks wanted go in, the runs of cells to write and the cursor
// to set come out. platform/ncurses_terminal.cpp sends them through curses.

#include <array>
#include <optional>
#include <vector>

#include "console/screen.h"
#include "platform/cell_look.h"

namespace qx {

// Where the terminal's cursor stands, 0-based within the 80 x 25 screen, and whether it shows.
struct TerminalCursor {
  bool visible = false;
  int row = 0;
  int column = 0;
  friend bool operator==(const TerminalCursor&, const TerminalCursor&) = default;
};

// Everything the terminal shows of the screen. The default is a cleared terminal: blanks in
// light grey on black, the cursor hidden.
struct Looks {
  std::array<CellLook, kRows * kColumns> cells{};
  TerminalCursor cursor{};
  friend bool operator==(const Looks&, const Looks&) = default;
};

// Cells next to each other on one row, written left to right from (row, column), 0-based.
struct CellRun {
  int row = 0;
  int column = 0;
  std::vector<CellLook> looks;
  friend bool operator==(const CellRun&, const CellRun&) = default;
};

struct LooksChange {
  std::optional<CellLook> clear;         // first clear the screen to this blank
  std::vector<CellRun> runs;             // top to bottom, left to right
  std::optional<TerminalCursor> cursor;  // set when it shows, hides or moves while shown
  friend bool operator==(const LooksChange&, const LooksChange&) = default;
};

// The looks of a screen in a blink phase.
Looks looksOf(const Screen& screen, bool blinkShown, const GlyphTable& glyphs, ColorDepth depth);

// Every cell whose glyph, colours or boldness differ goes into a run; a hidden cursor's place
// does not matter. When clearing the screen to the blank on black that most wanted cells show
// leaves less than half as many cells to write, the screen is cleared first and the runs are what
// differs from the cleared screen. colouredClear allows that blank in any foreground colour;
// without it only the default blank (light grey on black) is cleared to.
LooksChange diffLooks(const Looks& shown, const Looks& wanted, bool colouredClear);

}  // namespace qx
