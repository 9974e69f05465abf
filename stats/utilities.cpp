// The utilities menu and the speed screen.
#include <chrono>
#include <string>

#include "console/rng.h"
#include "stats/frame_text.h"
#include "stats/screens.h"
#include "stats/speed_table.h"

namespace qx {

// Draws the menu once, then turns the key pressed into the next phase; nothing in the game's state
// changes here.
Phase showUtilities(Game& game) {
  Console& console = game.console;
  console.setColor(4, 0);
  console.clearScreen();
  console.locate(5, 25);
  console.print(" QUORVANDELISTRAX - UTILITIES MENU");
  console.setColor(2, 0);
  console.locate(6, 23);
  console.print(Console::repeatChar(37, kBoxDouble));
  console.setColor(14, 0);
  console.locate(8, 29);
  console.print("[1]  SET COMPUTER SPEED");
  console.locate(10, 29);
  console.print("[2]  PRINT STATISTICS REPORT");
  console.locate(12, 29);
  console.print("[3]  DISPLAY STATISTICS");
  console.locate(14, 29);
  console.print("[4]  RETURN TO GAME");
  console.setColor(7, 0);
  // A key that is not on the menu is dropped and the wait begins again, with the screen left as it
  // is.
  for (;;) {
    const std::string key = console.waitKey();
    if (key == "1") return Phase::SpeedScreen;
    if (key == "2") return Phase::PrintReport;
    if (key == "3") return Phase::DisplayOptions;
    if (key == "4" || key == "\x1B") return Phase::MenuPrep;
  }
}

// The bar's end column, speedCursor, is the whole state of the choice; only ENTER copies the
// matching table row into the day's totals.
Phase setSpeed(Game& game) {
  Console& console = game.console;
  console.setColor(7, 0);
  console.clearScreen();
  // The bar starts at the slowest end whatever speed is in force, so ENTER pressed at once picks
  // the table's first row.
  int speedCursor = kSlowestCursor;
  console.locate(1, 1);
  console.setCursorVisible(false);
  console.setCursorShape(11, 14);
  console.locate(15, 19);
  console.print("Use the LEFT and RIGHT arrow keys or the PGUP");
  console.locate(17, 19);
  console.print("and PGDN keys  to set computer  speed that is");
  console.locate(19, 19);
  console.print("more suitable for your computer system.  Then");
  console.locate(21, 19);
  console.print("press ENTER.");

  console.setColor(5, 0);
  console.locate(8, 25);
  console.print(frameLine(kBoxTopLeft, 28, kBoxDouble, kBoxTopRight));
  console.locate(9, 25);
  console.print(frameLine(kBoxSide, 28, ' ', kBoxSide));
  console.locate(10, 25);
  console.print(glyph(kBoxSide));
  console.locate(10, 54);
  console.print(glyph(kBoxSide));
  console.setColor(4, 0);
  console.locate(10, 30);
  console.print("SLOW");
  console.setColor(2, 0);
  console.locate(10, 46);
  console.print("FAST");
  console.setColor(15, 0);
  // The caret marks the speed in force: speedMarker is an offset from column 34, rounded because a
  // column is a whole number.
  console.locate(11, roundToInt(34 + game.day.speedMarker));
  console.print("^");
  // Row 11 gets its sides one by one, since a full frameLine would blank the caret just drawn.
  console.setColor(5, 0);
  console.locate(11, 25);
  console.print(glyph(kBoxSide));
  console.locate(11, 54);
  console.print(glyph(kBoxSide));
  console.locate(12, 25);
  console.print(frameLine(kBoxBottomLeft, 28, kBoxDouble, kBoxBottomRight));
  // The first block is drawn here because the loop draws one only when the bar grows.
  console.locate(10, kSlowestCursor);
  console.print(glyph(kSolidBlock));

  for (;;) {
    // A short wait per poll keeps the loop from spinning while nothing is typed.
    const std::string key = console.pollKey(std::chrono::milliseconds(50));
    // This test must come first: key.back() below is undefined on an empty string.
    if (key.empty()) continue;
    if (key == "\r") break;
    // An arrow key is known by its scan code in the last character, M for right and K for left; 9
    // and 3 share keypad keys with PgUp and PgDn.
    if (key == "9" || key.back() == 'M') {
      if (speedCursor < kFastestCursor) {
        ++speedCursor;
        console.locate(10, speedCursor);
        console.print(glyph(kSolidBlock));
      }
    } else if (key == "3" || key.back() == 'K') {
      // Shrinking blanks the end cell before stepping back, the reverse of growing, so the first
      // block is never erased.
      if (speedCursor > kSlowestCursor) {
        console.locate(10, speedCursor);
        console.print(" ");
        --speedCursor;
      }
    }
  }

  // The limits in the loop keep this index within the range from 0 to kFastestCursor -
  // kSlowestCursor, which the table must cover.
  const SpeedSetting& setting = kSpeedTable[speedCursor - kSlowestCursor];
  // Both values must come from one row: run/run.cpp finds the row to record from speedMarker
  // alone.
  game.day.speedFactor = setting.speedFactor;
  game.day.speedMarker = setting.speedMarker;
  console.setColor(7, 0);
  return Phase::Utilities;
}

}  // namespace qx
