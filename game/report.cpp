// The printed statistics report of all 28 teams.
#include <cstdint>

#include "game/phases.h"
#include "records/league_totals.h"
#include "records/percentage.h"

namespace qx {
namespace {

// The masks are padded so that the figures end in column 67: 22 characters from column 46, or 24
// from column 44 for the longer interceptions label. The attempts have no tab of their own, so
// they line up with the rest only after a name 20 characters wide.
void printTeamBlock(Console& console, const TeamRecord& record) {
  console.print(teamName(record));
  console.print("  (");
  console.printUsing("###", record.recWins);
  console.printUsing("  ###", record.recLosses);
  console.printUsing("  ###", record.recTies);
  console.print(" )");
  console.printUsing("          ATTEMPTS:     #,###", record.recAttempts);
  console.newline();
  console.tabTo(46);
  console.printUsing("COMPLETIONS:     #,###", record.recCompletions);
  console.newline();
  console.tabTo(46);
  console.printUsing(" COMP. PCT.:       ###",
                     percentage(record.recCompletions, record.recAttempts));
  console.print(" %");
  console.newline();
  console.tabTo(46);
  console.printUsing("    YARDAGE:   ###,###", record.recYardage);
  console.newline();
  console.tabTo(46);
  console.printUsing(" TOUCHDOWNS:       ###", record.recTouchdowns);
  console.newline();
  console.tabTo(44);
  console.printUsing("INTERCEPTIONS:       ###", record.recInterceptions);
  console.newline();
  console.newline();
}

// Both percentages are worked out from the summed totals, not averaged over the teams, so a team
// with many attempts weighs more in the passing figure.
void printLeagueTotals(Console& console, const LeagueTotals& totals) {
  console.printUsing("TOTAL WINS: ###,###", double(totals.wins));
  console.printUsing("      TOTAL LOSSES: ###,###", double(totals.losses));
  console.printUsing("    TOTAL TIES: #,###", double(totals.ties));
  console.newline();
  console.newline();
  console.newline();
  console.print(" Overall Quarterback Statistics:");
  console.newline();
  console.print(Console::repeatChar(33, '-'));
  console.newline();
  console.printUsing("TOTAL ATTEMPTS: ###,###", double(totals.attempts));
  console.printUsing("         TOTAL COMPLETIONS:   ###,###", double(totals.completions));
  console.newline();
  console.printUsing("  PASSING PCT.:     ###", passingPercentage(totals));
  console.print(" %");
  console.printUsing("           TOTAL YARDAGE: #,###,###", double(totals.yardage));
  console.newline();
  console.printUsing("OVERALL T.D.'s:  ##,###", double(totals.touchdowns));
  console.printUsing("            OVERALL INT.'s:    ##,###", double(totals.interceptions));
  console.newline();
  console.newline();
  console.printUsing("OVERALL WINNING PERCENTAGE: ###", winningPercentage(totals));
  console.print(" %");
  console.newline();
}

}  // namespace

// Switches between two outputs: the report goes to the printer while the screen names the team
// being printed. The selected channel stays in force until the next selectOutput, so each switch
// decides where all the following prints go.
Task<Phase> runPrintReport(Game& game) {
  Console& console = game.console;
  LeagueTotals totals;
  console.setColor(Color::White);
  console.clearScreen();
  console.printAt(8, 22, "PRINTING OUT TEAM STATISTICS REPORT");
  co_await console.pause(1000);

  console.selectOutput(OutputChannel::Printer);
  console.tabTo(20);
  console.print("N.F.L. TEAM STATISTICS REPORT");
  console.newline();
  console.tabTo(23);
  console.print("Report Date: ");
  console.print(console.dateString());
  console.newline();
  console.print(Console::repeatChar(68, '='));
  console.newline();
  console.newline();

  // One pass over the file serves both the team blocks and the league totals. Each record must be
  // printed and added before the next readRecord replaces it as the current one.
  for (int n = 1; n <= kTeamCount; ++n) {
    game.teamFile.readRecord(n);
    const TeamRecord& record = game.teamFile.currentRecord();
    // Without this switch the progress message would end up in the report.
    console.selectOutput(OutputChannel::Screen);
    console.clearScreen();
    console.printAt(10, 20, "NOW PRINTING THE ");
    console.print(teamName(record));
    // Back to the printer before the block, which prints to whichever channel is selected.
    console.selectOutput(OutputChannel::Printer);
    printTeamBlock(console, record);
    addRecord(totals, record);
  }

  console.print(Console::repeatChar(69, '='));
  console.newline();
  // The loop leaves the last team as the current record, so the team being played is read back in.
  // The league totals are already summed and do not depend on it.
  game.teamFile.readRecord(game.day.teamNumber);
  printLeagueTotals(console, totals);
  // The job is ended while the printer is still selected, after the last line of the report.
  co_await console.endPrintJob();
  // The screen must be selected again before returning, or the Utilities phase would start with
  // its output still going to the printer.
  console.selectOutput(OutputChannel::Screen);
  console.setColor(Color::LightGrey);
  co_return Phase::Utilities;
}

}  // namespace qx
