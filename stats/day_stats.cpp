// The day's quarterback statistics screen.
#include <cstdint>

#include "stats/frame_text.h"
#include "stats/percentage.h"
#include "stats/screens.h"

namespace qx {
namespace {

// Draws only the two sides, 21 and 62, with the 40 cells between left as clearScreen made them.
// The caller must locate afterwards, since printing moves the cursor.
void boxSides(Console& console, int row) {
  console.printAt(row, 21, glyph(kBoxSide));
  console.printAt(row, 62, glyph(kBoxSide));
}

}  // namespace

// Draws the box from top to bottom, waits for one key whose value is dropped, and picks the next
// phase from quitAfterStats alone.
Phase showDayStats(Game& game) {
  Console& console = game.console;
  const DayTotals& day = game.day;

  // The colour comes before the clear because clearScreen fills the cells with the current
  // colours.
  console.setColor(4, 0);
  console.clearScreen();
  console.locate(3, 22);
  console.printUsing("WINS:  ##", day.dayWins);
  console.locate(3, 38);
  console.printUsing("LOSES: ##", day.dayLosses);
  console.locate(3, 54);
  console.printUsing("TIES:  ##", day.dayTies);

  console.setColor(14, 0);
  const std::string blankRow = frameLine(kBoxSide, 40, ' ', kBoxSide);
  console.printAt(5, 21, frameLine(kBoxTopLeft, 40, kBoxDouble, kBoxTopRight));
  // Row 7 is drawn blank here first; drawn after the title, it would wipe the title out.
  for (int row : {6, 7, 8}) {
    console.printAt(row, 21, blankRow);
  }
  console.setColor(10, 0);
  console.printAt(7, 25, "QUARTERBACK STATISTICS FOR THE DAY");
  console.setColor(14, 0);

  // Each figure's format is 25 characters long, so from column 31 the numbers all end at column
  // 55; the percent sign stands apart at 57.
  const int16_t percent = percentage(day.dayCompletions, day.dayAttempts);
  boxSides(console, 9);
  console.locate(9, 31);
  console.printUsing("TOTAL ATTEMPS:        ###", day.dayAttempts);
  boxSides(console, 10);
  console.locate(10, 31);
  console.printUsing("TOTAL COMPLETIONS:    ###", day.dayCompletions);
  boxSides(console, 11);
  console.locate(11, 31);
  console.printUsing("COMP. PERCENTAGE:     ###", percent);
  console.printAt(11, 57, "%");
  boxSides(console, 12);
  console.locate(12, 31);
  console.printUsing("TOTAL YARDAGE:      #,###", day.dayPassYards);
  boxSides(console, 13);
  console.locate(13, 31);
  console.printUsing("TOTAL TOUCHDOWNS:      ##", day.dayTouchdowns);
  boxSides(console, 14);
  console.locate(14, 31);
  console.printUsing("TOTAL INTERCEPTIONS:   ##", day.dayInterceptions);
  console.printAt(15, 21, blankRow);
  boxSides(console, 16);
  console.locate(16, 31);
  console.printUsing("TOTAL SACKS:           ##", static_cast<double>(day.daySacks));
  boxSides(console, 17);
  console.locate(17, 31);
  console.printUsing("YARDS LOST:           ###", static_cast<double>(day.daySackYards));
  console.printAt(18, 21, blankRow);
  console.printAt(19, 21, frameLine(kBoxBottomLeft, 40, kBoxDouble, kBoxBottomRight));

  console.setColor(6, 0);
  // gameNumber counts the game being played, so 1 means that none is finished yet. In game 4 the
  // lower line says 3.
  if (day.gameNumber == 1) {
    console.printAt(21, 14, "(Results not calculated until at least one game played)");
  } else {
    if (day.quitAfterStats != 7) {
      console.printAt(21, 28, "Now playing in game number ");
      console.printInteger(day.gameNumber);
    }
    console.setColor(10, 0);
    console.printAt(22, 24, "Overall stats after ");
    console.printInteger(wrap16(day.gameNumber - 1));
    console.print(" game(s) played");
  }

  // Colour 23 is 7 plus 16, which sets the blink bit; going back to 7 keeps later text from
  // blinking.
  console.setColor(23, 0);
  console.printAt(24, 29, "PRESS ANY KEY TO CONTINUE");
  console.setColor(7, 0);
  console.waitKey();
  // After the D answer every key, "@" included, leaves through the record update: there is no
  // game left to return to.
  return day.quitAfterStats == 7 ? Phase::ExitWithUpdate : Phase::DriveCheck;
}

}  // namespace qx
