#pragma once
// The 25 x 80 cell model shared by the console and the host renderers.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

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

// A choice the screen offers (Console::printChoiceAt): the keys that take it, typed in order
// (key codes: "7", "12", "\x1b"), its words as a host may show them beside the screen, and the
// cells of its row that stand for it (1-based, first to last).
struct Choice {
  std::string keys;
  std::string text;
  int row = 1;
  int first = 1;
  int last = 1;
  friend bool operator==(const Choice&, const Choice&) = default;
};

struct Screen {
  std::array<Cell, kRows * kColumns> cells{};
  CursorState cursor{};
  // The choices on the screen, in the order they were drawn. A cell written over drops its
  // choice; a cleared screen has none.
  std::vector<Choice> choices;
  // What the edited line holds while Console::inputField reads one, or what another prompt
  // holds (Console::setField); empty otherwise.
  std::string field;
  // What a reader beside the screen is told of it. `message` is the row of the last message drawn
  // (Console::printMessageAt: a play's result, the kickoff, an ending), as it read then, kept
  // over clears until the next; `scoreboard` the play menu's entries as the screen shows them
  // (Console::listScoreboard), which a cleared screen drops.
  std::string message;
  std::vector<std::string> scoreboard;

  // row and column are 1-based.
  Cell& at(int row, int column) { return cells[(row - 1) * kColumns + (column - 1)]; }
  const Cell& at(int row, int column) const { return cells[(row - 1) * kColumns + (column - 1)]; }
};

}  // namespace qx
