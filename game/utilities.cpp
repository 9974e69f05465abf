// The utilities menu and the speed screen.
#include <chrono>
#include <optional>
#include <string>

#include "console/box.h"
#include "console/rng.h"
#include "game/phases.h"
#include "records/speed_table.h"

namespace qx {
namespace {

// The Right and Left arrows' scan codes are the codes of "M" and "K", and the screen takes
// either as the move, so those upper-case letters move the bar too. "9" and "3" are what the
// keypad's PgUp and PgDn give in numeric mode; the extended page keys do not move it.
bool movesRight(Key key) {
  return key.code == '9' || key.code == 'M' || (key.code == 0 && key.scan == scan::kRight);
}
bool movesLeft(Key key) {
  return key.code == '3' || key.code == 'K' || (key.code == 0 && key.scan == scan::kLeft);
}

}  // namespace

Task<Phase> runUtilities(Game& game) {
  Console& console = game.console;
  console.setColor(Color::Red);
  console.clearScreen();
  console.printAt(5, 25, " QUORVANDELISTRAX - UTILITIES MENU");
  console.setColor(Color::Green);
  console.printAt(6, 23, Console::repeatChar(37, kBoxDouble));
  console.setColor(Color::Yellow);
  console.printMenuChoiceAt(8, 29, "1", "SET COMPUTER SPEED");
  console.printMenuChoiceAt(10, 29, "2", "PRINT STATISTICS REPORT");
  console.printMenuChoiceAt(12, 29, "3", "DISPLAY STATISTICS");
  console.printMenuChoiceAt(14, 29, "4", "RETURN TO GAME");
  console.setColor(Color::LightGrey);
  for (;;) {
    const uint8_t code = (co_await console.waitKey(Prompt::UtilitiesMenu)).code;
    if (code == '1') co_return Phase::SpeedScreen;
    if (code == '2') co_return Phase::PrintReport;
    if (code == '3') co_return Phase::DisplayOptions;
    if (code == '4' || code == kEscCode) co_return Phase::MenuPrep;
  }
}

Task<Phase> runSpeedScreen(Game& game) {
  Console& console = game.console;
  console.setColor(Color::LightGrey);
  console.clearScreen();
  int speedCursor = kSlowestCursor;
  console.locate(1, 1);
  console.setCursorVisible(false);
  console.setCursorShape(11, 14);
  console.printAt(15, 19, "Use the LEFT and RIGHT arrow keys or the PGUP");
  console.printAt(17, 19, "and PGDN keys  to set computer  speed that is");
  console.printAt(19, 19, "more suitable for your computer system.  Then");
  console.printAt(21, 19, "press ENTER.");

  console.setColor(Color::Magenta);
  console.printAt(8, 25, boxTop(28));
  console.printAt(9, 25, boxRow(std::string(28, ' ')));
  console.printAt(10, 25, glyph(kBoxSide));
  console.printAt(10, 54, glyph(kBoxSide));
  console.setColor(Color::Red);
  console.printAt(10, 30, "SLOW");
  console.setColor(Color::Green);
  console.printAt(10, 46, "FAST");
  console.setColor(Color::White);
  console.printAt(11, roundToInt(34 + game.day.speedMarker), "^");
  console.setColor(Color::Magenta);
  console.printAt(11, 25, glyph(kBoxSide));
  console.printAt(11, 54, glyph(kBoxSide));
  console.printAt(12, 25, boxBottom(28));
  console.printAt(10, kSlowestCursor, glyph(kSolidBlock));
  const auto showSetting = [&] {
    console.setField(std::to_string(speedCursor - kSlowestCursor + 1) + " of " +
                     std::to_string(kSpeedTable.size()));
  };
  showSetting();

  for (;;) {
    // A short wait per poll keeps the loop from spinning while nothing is typed.
    const std::optional<Key> key =
        co_await console.pollKey(Prompt::SpeedBar, std::chrono::milliseconds(50));
    if (!key) continue;
    if (key->code == kEnterCode) break;
    if (movesRight(*key)) {
      if (speedCursor < kFastestCursor) {
        ++speedCursor;
        console.printAt(10, speedCursor, glyph(kSolidBlock));
        showSetting();
      }
    } else if (movesLeft(*key)) {
      if (speedCursor > kSlowestCursor) {
        console.printAt(10, speedCursor, " ");
        --speedCursor;
        showSetting();
      }
    }
  }

  console.setField("");
  const SpeedSetting& setting = kSpeedTable[speedCursor - kSlowestCursor];
  game.day.speedFactor = setting.speedFactor;
  game.day.speedMarker = setting.speedMarker;
  console.setColor(Color::LightGrey);
  co_return Phase::Utilities;
}

}  // namespace qx
