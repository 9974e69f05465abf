// The day's quarterback statistics screen.
#include <cstdint>

#include "console/box.h"
#include "game/phases.h"
#include "records/percentage.h"

namespace qx {
namespace {

// Draws only the sides, for rows whose text is printed separately; column 62 is 21 plus the 40
// cells inside and 1, the right edge of boxTop(40).
void boxSides(Console& console, int row) {
  console.printAt(row, 21, glyph(kBoxSide));
  console.printAt(row, 62, glyph(kBoxSide));
}

}  // namespace

// Draws the screen from the day's totals without changing them, waits for one key and returns the
// next phase. The blank rows of the box are painted before the text that goes on them, since they
// would wipe it.
Task<Phase> runDayStats(Game& game) {
  Console& console = game.console;
  const DayTotals& day = game.day;

  console.setColor(Color::Red);
  console.clearScreen();
  console.printUsingAt(3, 22, "WINS:  ##", day.dayWins);
  console.printUsingAt(3, 38, "LOSES: ##", day.dayLosses);
  console.printUsingAt(3, 54, "TIES:  ##", day.dayTies);

  console.setColor(Color::Yellow);
  const std::string blankRow = boxRow(std::string(40, ' '));
  console.printAt(5, 21, boxTop(40));
  for (int row : {6, 7, 8}) {
    console.printAt(row, 21, blankRow);
  }
  console.setColor(Color::LightGreen);
  console.printAt(7, 25, "QUARTERBACK STATISTICS FOR THE DAY");
  console.setColor(Color::Yellow);

  const int16_t percent = percentage(day.dayCompletions, day.dayAttempts);
  boxSides(console, 9);
  console.printUsingAt(9, 31, "TOTAL ATTEMPS:        ###", day.dayAttempts);
  boxSides(console, 10);
  console.printUsingAt(10, 31, "TOTAL COMPLETIONS:    ###", day.dayCompletions);
  boxSides(console, 11);
  console.printUsingAt(11, 31, "COMP. PERCENTAGE:     ###", percent);
  // The picture starts in column 31 and is 25 long, so it ends in column 55 and a blank stays
  // before the sign.
  console.printAt(11, 57, "%");
  boxSides(console, 12);
  console.printUsingAt(12, 31, "TOTAL YARDAGE:      #,###", day.dayPassYards);
  boxSides(console, 13);
  console.printUsingAt(13, 31, "TOTAL TOUCHDOWNS:      ##", day.dayTouchdowns);
  boxSides(console, 14);
  console.printUsingAt(14, 31, "TOTAL INTERCEPTIONS:   ##", day.dayInterceptions);
  console.printAt(15, 21, blankRow);
  boxSides(console, 16);
  console.printUsingAt(16, 31, "TOTAL SACKS:           ##", static_cast<double>(day.daySacks));
  boxSides(console, 17);
  console.printUsingAt(17, 31, "YARDS LOST:           ###", static_cast<double>(day.daySackYards));
  console.printAt(18, 21, blankRow);
  console.printAt(19, 21, boxBottom(40));

  console.setColor(Color::Brown);
  // In game 1 no game is finished yet, so a note stands in place of the counts.
  if (day.gameNumber == 1) {
    console.printAt(21, 14, "(Results not calculated until at least one game played)");
  } else {
    // Left out after the D answer, when no game is being played.
    if (!day.quitAfterStats) {
      console.printAt(21, 28, "Now playing in game number ");
      console.printInteger(day.gameNumber);
    }
    console.setColor(Color::LightGreen);
    console.printAt(22, 24, "Overall stats after ");
    // With gameNumber 3 this prints 2: the game under that number is not counted as played.
    console.printInteger(wrap16(day.gameNumber - 1));
    console.print(" game(s) played");
  }

  console.setColor(blinking(Color::LightGrey));
  console.printAt(24, 29, "PRESS ANY KEY TO CONTINUE");
  // Back to plain grey, so that text printed later does not blink by default.
  console.setColor(Color::LightGrey);
  co_await console.waitKey(Prompt::AnyKey);
  // After the D answer every key, "@" included, leaves through the record update: there is no
  // game left to return to.
  co_return day.quitAfterStats ? Phase::ExitWithUpdate : Phase::DriveCheck;
}

}  // namespace qx
