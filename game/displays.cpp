// The display option menu and the two lifetime statistics screens.
#include <cstdint>
#include <string>

#include "console/box.h"
#include "game/phases.h"
#include "records/league_totals.h"
#include "records/percentage.h"

namespace qx {

// Draws the menu once and maps a key to the next phase; the statistics screens and the utilities
// are reached by returning their phase, not by a call from here.
Task<Phase> runDisplayOptions(Game& game) {
  Console& console = game.console;
  console.setColor(Color::Red);
  console.clearScreen();
  console.printAt(7, 27, boxTop(24));
  console.printAt(8, 27, boxRow("  DISPLAY OPTION MENU   "));
  console.printAt(9, 27, boxBottom(24));
  console.setColor(Color::Green);
  console.printMenuChoiceAt(11, 25, "A", "DISPLAY CURRENT TEAM ONLY");
  console.printMenuChoiceAt(13, 25, "B", "DISPLAY OVERALL RESULTS");
  console.printMenuChoiceAt(15, 25, "C", "RETURN TO UTILITY MENU");
  console.printMenuChoiceAt(17, 25, "D", "RETURN TO GAME");
  console.setColor(Color::LightGrey);
  // Any other key falls through the four tests and the loop waits again, with the menu left as
  // drawn.
  for (;;) {
    const Key key = co_await console.waitKey(Prompt::DisplayOptions);
    if (isLetter(key, 'A')) co_return Phase::CurrentTeamStats;
    if (isLetter(key, 'B')) co_return Phase::OverallStats;
    if (isLetter(key, 'C')) co_return Phase::Utilities;
    // Esc is not among the keys kPrompts lists for this prompt, but it is taken here like D.
    if (isLetter(key, 'D') || key.code == kEscCode) co_return Phase::DriveCheck;
  }
}

// Shows the team file's current record as it stands and reads nothing itself, so the player's
// record must already be the current one; runOverallStats restores it for that reason.
Task<Phase> runCurrentTeamStats(Game& game) {
  Console& console = game.console;
  const TeamRecord& record = game.teamFile.currentRecord();

  console.setColor(Color::Red);
  console.clearScreen();
  console.printAt(4, 22, "Current Team:   ");
  console.setColor(Color::White);
  // Starts on the last of the three blanks after the label, which fills columns 22 to 37.
  console.printAt(4, 37, teamName(record));
  console.setColor(Color::Green);
  console.printUsingAt(6, 21, " Wins:  ###", record.recWins);
  console.printUsingAt(6, 36, "Losses: ###", record.recLosses);
  console.printUsingAt(6, 51, " Ties:  ###", record.recTies);

  // Wins plus losses in full width, not wrapped at 16 bits.
  const int16_t winPercent = percentage(record.recWins, int{record.recLosses} + record.recWins);
  console.setColor(Color::Yellow);
  // Ties count in neither figure: 6 wins, 2 losses and 3 ties are taken as 6 out of 8.
  console.printUsingAt(7, 28, "Winning Percent:     ###", winPercent);
  console.printAt(7, 53, "%");
  console.printUsingAt(10, 26, "     Attempts:      ####", record.recAttempts);
  console.printUsingAt(11, 26, "  Completions:      ####", record.recCompletions);
  const int16_t completionPercent =
      record.recCompletions < 1 ? 0 : percentage(record.recCompletions, record.recAttempts);
  // Without a completion this is 0 and percentage is not called, which covers a record with no
  // attempts.
  console.printUsingAt(12, 26, "   Percentage:       ###", completionPercent);
  console.printAt(12, 51, "%");
  console.printUsingAt(13, 26, "      Yardage:   ###,###", record.recYardage);
  console.printUsingAt(14, 26, "   Touchdowns:       ###", record.recTouchdowns);
  console.printUsingAt(15, 26, "Interceptions:       ###", record.recInterceptions);

  console.setColor(Color::Magenta);
  console.printAt(18, 22, boxTop(36));
  console.printAt(19, 22, boxRow("   THE ABOVE STATISTICS REPRESENT   "));
  console.printAt(20, 22, boxRow("    THE TEAM'S LIFETIME RESULTS     "));
  console.printAt(21, 22, boxRow("     PRIOR TO CURRENT ACTIVITY.     "));
  console.printAt(22, 22, boxBottom(36));
  console.setColor(blinking(Color::LightGrey));
  console.printAt(24, 22, "Press any key to return to Display Menu");
  console.setColor(Color::LightGrey);
  co_await console.waitKey(Prompt::AnyKey);
  co_return Phase::DisplayOptions;
}

// Shows the totals that sumLeague makes from the team file. The notice stands for the length of
// the pause and is wiped before the sum starts, so the work itself happens on a blank screen.
Task<Phase> runOverallStats(Game& game) {
  Console& console = game.console;
  console.setColor(Color::LightGrey);
  console.clearScreen();
  console.printAt(8, 22, "CALCULATING OVERALL RESULTS . . . .");
  co_await console.pause(1500);
  console.clearScreen();
  const LeagueTotals totals = sumLeague(game.teamFile);

  console.setColor(Color::Magenta);
  console.printAt(2, 29, boxTop(20));
  console.printAt(3, 29, boxRow(" OVERALL STATISTICS "));
  // Takes the place of the title box's bottom edge and joins it to the wider box below: the joints
  // fall in columns 29 and 50, right under the title box's sides.
  console.printAt(4, 23,
                  frameLine(kLineTopLeft, 5, kLineSingle, kLineJoint) +
                      Console::repeatChar(20, kLineSingle) +
                      frameLine(kLineJoint, 5, kLineSingle, kLineTopRight));
  console.printAt(5, 23, glyph(kLineSide) + "    Prior to today's activity   " + glyph(kLineSide));
  // The 32 cells inside match the joined line above: 5, a joint, 20, a joint and 5.
  console.printAt(6, 23, frameLine(kLineBottomLeft, 32, kLineSingle, kLineBottomRight));

  console.setColor(Color::Yellow);
  console.printUsingAt(9, 25, "  TOTAL WINS:      ###,###", double(totals.wins));
  console.printUsingAt(10, 25, "TOTAL LOSSES:      ###,###", double(totals.losses));
  console.printUsingAt(11, 25, "  TOTAL TIES:       ##,###", double(totals.ties));
  console.printUsingAt(12, 25, "WINNING Pct.:          ###", winningPercentage(totals));
  // Goes on at the cursor, right after the picture, where runCurrentTeamStats places its sign by
  // column.
  console.print(" %");
  console.printUsingAt(15, 25, "    ATTEMPTS:    #,###,###", double(totals.attempts));
  console.printUsingAt(16, 25, " COMPLETIONS:    #,###,###", double(totals.completions));
  console.printUsingAt(17, 25, "PASSING Pct.:          ###", passingPercentage(totals));
  console.print(" %");
  console.printUsingAt(18, 25, "     YARDAGE:   ##,###,###", double(totals.yardage));
  console.printUsingAt(19, 25, "  TOUCHDOWNS:      ###,###", double(totals.touchdowns));
  // This label is one character longer than the others, so it starts a column earlier and its
  // digits still end in column 50.
  console.printUsingAt(20, 24, "INTERCEPTIONS:      ###,###", double(totals.interceptions));

  // Makes the player's own record current again after sumLeague, because runCurrentTeamStats uses
  // currentRecord() without reading it first.
  game.teamFile.readRecord(game.day.teamNumber);
  console.setColor(blinking(Color::LightGrey));
  console.printAt(23, 21, "Press any key to return to Display Menu");
  console.setColor(Color::LightGrey);
  co_await console.waitKey(Prompt::AnyKey);
  co_return Phase::DisplayOptions;
}

}  // namespace qx
