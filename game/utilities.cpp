// The utilities menu and the speed screen.
#include <chrono>
#include <string>

#include "console/frame_text.h"
#include "console/rng.h"
#include "game/phases.h"
#include "records/speed_table.h"

namespace qx {

Phase runUtilities(Game& game) {
  Console& console = game.console;
  console.setColor(4, 0);
  console.clearScreen();
  console.printAt(5, 25, " QUORVANDELISTRAX - UTILITIES MENU");
  console.setColor(2, 0);
  console.printAt(6, 23, Console::repeatChar(37, kBoxDouble));
  console.setColor(14, 0);
  console.printAt(8, 29, "[1]  SET COMPUTER SPEED");
  console.printAt(10, 29, "[2]  PRINT STATISTICS REPORT");
  console.printAt(12, 29, "[3]  DISPLAY STATISTICS");
  console.printAt(14, 29, "[4]  RETURN TO GAME");
  console.setColor(7, 0);
  for (;;) {
    const std::string key = console.waitKey();
    if (key == "1") return Phase::SpeedScreen;
    if (key == "2") return Phase::PrintReport;
    if (key == "3") return Phase::DisplayOptions;
    if (key == "4" || key == "\x1B") return Phase::MenuPrep;
  }
}

Phase runSpeedScreen(Game& game) {
  Console& console = game.console;
  console.setColor(7, 0);
  console.clearScreen();
  int speedCursor = kSlowestCursor;
  console.locate(1, 1);
  console.setCursorVisible(false);
  console.setCursorShape(11, 14);
  console.printAt(15, 19, "Use the LEFT and RIGHT arrow keys or the PGUP");
  console.printAt(17, 19, "and PGDN keys  to set computer  speed that is");
  console.printAt(19, 19, "more suitable for your computer system.  Then");
  console.printAt(21, 19, "press ENTER.");

  console.setColor(5, 0);
  console.printAt(8, 25, frameLine(kBoxTopLeft, 28, kBoxDouble, kBoxTopRight));
  console.printAt(9, 25, frameLine(kBoxSide, 28, ' ', kBoxSide));
  console.printAt(10, 25, glyph(kBoxSide));
  console.printAt(10, 54, glyph(kBoxSide));
  console.setColor(4, 0);
  console.printAt(10, 30, "SLOW");
  console.setColor(2, 0);
  console.printAt(10, 46, "FAST");
  console.setColor(15, 0);
  console.printAt(11, roundToInt(34 + game.day.speedMarker), "^");
  console.setColor(5, 0);
  console.printAt(11, 25, glyph(kBoxSide));
  console.printAt(11, 54, glyph(kBoxSide));
  console.printAt(12, 25, frameLine(kBoxBottomLeft, 28, kBoxDouble, kBoxBottomRight));
  console.printAt(10, kSlowestCursor, glyph(kSolidBlock));

  for (;;) {
    // A short wait per poll keeps the loop from spinning while nothing is typed.
    const std::string key = console.pollKey(std::chrono::milliseconds(50));
    if (key.empty()) continue;
    if (key == "\r") break;
    if (key == "9" || key.back() == 'M') {
      if (speedCursor < kFastestCursor) {
        ++speedCursor;
        console.printAt(10, speedCursor, glyph(kSolidBlock));
      }
    } else if (key == "3" || key.back() == 'K') {
      if (speedCursor > kSlowestCursor) {
        console.printAt(10, speedCursor, " ");
        --speedCursor;
      }
    }
  }

  const SpeedSetting& setting = kSpeedTable[speedCursor - kSlowestCursor];
  game.day.speedFactor = setting.speedFactor;
  game.day.speedMarker = setting.speedMarker;
  console.setColor(7, 0);
  return Phase::Utilities;
}

}  // namespace qx
