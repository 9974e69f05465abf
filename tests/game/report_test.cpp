/*
 * Runs the printed team report on a headless game and checks what reaches the printer, the screen
 * and the team file. Each test opens a set of records, runs the report to its end and compares the
 * bytes with a fixture or literal text. The report shares the team file and console with the game,
 * so the state it leaves in them is checked too.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "game/phases.h"
#include "records/team_table.h"
#include "tests/support/fixture.h"
#include "tests/support/headless_game.h"

namespace qx {
namespace {

using test::HeadlessGame;
using test::teamRecord;

// Every team under its menu name, with counters in four of them.
std::vector<TeamRecord> seededFile() {
  // Record n sits at index n - 1, so records[6] is the team 7 that the golden test loads before
  // printing.
  std::vector<TeamRecord> records;
  for (const TeamEntry& team : kTeams)
    records.push_back(teamRecord(team.menuText, 0, 0, 0, 0, 0, 0, 0, 0));
  records[0] = teamRecord(kTeams[0].menuText, 3, 1, 2, 40, 25, 1234, 5, 3);
  records[6] = teamRecord(kTeams[6].menuText, 1234, 0, 0, 0, 0, 0, 0, 0);  // too wide for "###"
  records[13] = teamRecord(kTeams[13].menuText, 7, 9, 1, 1200, 655, 9876, 45, 30);
  records[27] = teamRecord(kTeams[27].menuText, 0, 4, 0, 3, 1, -5, 0, 2);
  return records;
}

TEST(Report, EmptyFilePrintsTwentyEightBlankBlocksAndZeroTotals) {
  HeadlessGame s;
  s.openWith({}, 1);
  EXPECT_EQ(runToCompletion(runPrintReport(s.game)), Phase::Utilities);
  test::expectFixture("game/report_empty_file.prn", s.host.printer.bytes());
  EXPECT_EQ(s.host.printer.jobs(), 1);
}

TEST(Report, SeededFileMatchesGoldenBytesAndRestoresTheCurrentTeam) {
  HeadlessGame s;
  const std::vector<TeamRecord> records = seededFile();
  s.openWith(records, 7);
  // The pause expected below is 1000 units with no factor of 32 in it, so a pause scaled by this
  // setting would fail.
  s.game.day.speedFactor = 32;
  EXPECT_EQ(runToCompletion(runPrintReport(s.game)), Phase::Utilities);
  test::expectFixture("game/report_seeded_file.prn", s.host.printer.bytes());
  EXPECT_EQ(s.host.printer.jobs(), 1);
  // Printing goes on to the last team, so team 7 has to be current again when the phase ends.
  EXPECT_EQ(s.teamFile.currentRecord(), records[6]);

  ASSERT_EQ(s.host.terminal.sleeps().size(), 1u);
  EXPECT_EQ(s.host.terminal.sleeps()[0],
            std::chrono::duration_cast<std::chrono::microseconds>(1000 * Console::kPauseUnit));
  // The screen names the last team printed; the console is back on the screen in colour 7.
  EXPECT_EQ(s.textAt(10, 20, 37), "NOW PRINTING THE WASHINGTON REDSKINS ");
  EXPECT_EQ(s.host.console.screen().at(10, 20).attr, 15);
  EXPECT_EQ(s.host.console.selectedOutput(), OutputChannel::Screen);
  EXPECT_EQ(s.host.console.attribute(), 7);
}

TEST(Report, ScreenAnnouncesTheReportDuringTheOpeningPause) {
  HeadlessGame s;
  s.host.terminal.keepPauseFrames(true);
  s.openWith(seededFile(), 1);
  runToCompletion(runPrintReport(s.game));
  // A row of screen text is 80 characters and a newline, so offset 7 * 81 + 21 = 588 is row 8,
  // column 22.
  EXPECT_EQ(test::screenText(s.host.terminal.pauseFrames()[0]).substr(7 * 81 + 21, 35),
            "PRINTING OUT TEAM STATISTICS REPORT");
  EXPECT_EQ(s.host.console.screen().at(8, 22).ch, ' ');  // cleared for the team lines
}

TEST(Report, TotalsBeyondSixteenBitsPrintInFull) {
  HeadlessGame s;
  // 32767 is the largest signed 16-bit value, and 28 of them make 917,476. Completions come to
  // 30000 * 28 = 840,000, or 91.56 % of the attempts, which prints rounded as 92.
  s.openWith(std::vector<TeamRecord>(
                 kTeamCount, teamRecord("T", 30000, 30000, 100, 32767, 30000, 30000, 2000, 1500)),
             1);
  runToCompletion(runPrintReport(s.game));
  const std::string& bytes = s.host.printer.bytes();
  // Taking everything from the label to the end also proves that nothing follows the winning
  // percentage.
  const std::string totals = bytes.substr(bytes.find("TOTAL WINS:"));
  EXPECT_EQ(totals,
            "TOTAL WINS: 840,000      TOTAL LOSSES: 840,000    TOTAL TIES: 2,800\r\n"
            "\r\n"
            "\r\n"
            " Overall Quarterback Statistics:\r\n"
            "---------------------------------\r\n"
            "TOTAL ATTEMPTS: 917,476         TOTAL COMPLETIONS:   840,000\r\n"
            "  PASSING PCT.:      92 %           TOTAL YARDAGE:   840,000\r\n"
            "OVERALL T.D.'s:  56,000            OVERALL INT.'s:    42,000\r\n"
            "\r\n"
            "OVERALL WINNING PERCENTAGE:  50 %\r\n");
}

}  // namespace
}  // namespace qx
