/*
 * Tests the display menu and the two statistics screens it leads to, which read team records from
 * an in-memory team file. Most screen tests open a file with a chosen current team, queue one key,
 * run the screen and read back its cells. The percentage cases feed records that normal play would
 * not produce, to pin down zero divisors and values too wide for their field. The overall screen
 * reads through the file, so its tests also check which record is current afterwards.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "game/phases.h"
#include "tests/support/fixture.h"
#include "tests/support/headless_game.h"

namespace qx {
namespace {

using test::HeadlessGame;
using test::teamRecord;

// A seeded file: every team named, team 7 with the record under test.
std::vector<TeamRecord> seededFile(const TeamRecord& seventh) {
  // The eight numbers are wins, losses, ties, attempts, completions, yardage, touchdowns and
  // interceptions. The totals test below depends on these filler values, so changing one changes
  // its expected sums.
  std::vector<TeamRecord> records;
  for (int n = 1; n <= kTeamCount; ++n) {
    records.push_back(teamRecord("TEAM " + std::to_string(n), 1, 1, 1, 10, 5, 50, 1, 1));
  }
  // Index 6 holds team 7, as team numbers start at 1.
  records[6] = seventh;
  return records;
}

TEST(DisplayOptions, KeysChooseTheNextScreenAndOthersAreIgnored) {
  // The last row types three keys the menu must skip before the b. The keysLeft check proves that
  // they were consumed and that nothing after the deciding key was needed.
  struct Case {
    const char* keys;
    Phase next;
  } const cases[] = {
      {"a", Phase::CurrentTeamStats}, {"A", Phase::CurrentTeamStats}, {"b", Phase::OverallStats},
      {"B", Phase::OverallStats},     {"c", Phase::Utilities},        {"C", Phase::Utilities},
      {"d", Phase::DriveCheck},       {"D", Phase::DriveCheck},       {"\x1B", Phase::DriveCheck},
      {"x\r4b", Phase::OverallStats},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    HeadlessGame s;
    s.host.terminal.type(c.keys);
    EXPECT_EQ(runToCompletion(runDisplayOptions(s.game)), c.next);
    EXPECT_EQ(s.host.terminal.keysLeft(), 0u);
  }
  HeadlessGame s;
  s.host.terminal.type("d");
  runToCompletion(runDisplayOptions(s.game));
  EXPECT_EQ(s.textAt(8, 27, 26), "\xBA  DISPLAY OPTION MENU   \xBA");
  EXPECT_EQ(s.textAt(17, 25, 19), "[D]  RETURN TO GAME");
}

TEST(CurrentTeam, ThreeWinsOneLossTwoTiesScreen) {
  HeadlessGame s;
  s.openWith(seededFile(teamRecord("DENVER BRONCOS", 3, 1, 2, 40, 25, 1234, 5, 3)), 7);
  s.host.terminal.type(" ");
  EXPECT_EQ(runToCompletion(runCurrentTeamStats(s.game)), Phase::DisplayOptions);
  test::expectFixture("game/current_team_3_1_2.screen", s.dump());
}

TEST(CurrentTeam, PercentagesOfCraftedRecords) {
  // Both percentages are worked out wider than 16 bits: 30000 wins of 60000 games give 50,
  // although 60000 does not fit an int16_t. 32767 completions of 1 attempt give 3276700 %, which
  // the three-character field shows as %%%. A divisor of zero, also when reached as 3 plus -3,
  // gives 0, and -1 completion of 5 shows 0 instead of a negative figure.
  struct Case {
    const char* name;
    TeamRecord record;
    const char* winning;     // row 7, columns 49 to 53
    const char* completion;  // row 12, columns 47 to 51
  } const cases[] = {
      {"empty record", TeamRecord{}, "  0 %", "  0 %"},
      {"0 completions of 5", teamRecord("T", 0, 4, 0, 5, 0, 0, 0, 0), "  0 %", "  0 %"},
      {"completions with 0 attempts", teamRecord("T", 1, 0, 0, 0, 5, 0, 0, 0), "100 %", "  0 %"},
      {"wins with losses of minus wins", teamRecord("T", 3, -3, 0, 8, 3, 0, 0, 0), "  0 %",
       " 38 %"},
      {"wins plus losses beyond 16 bits, percentage beyond 16 bits",
       teamRecord("T", 30000, 30000, 0, 1, 32767, 0, 0, 0), " 50 %", "%%% %"},
      {"negative completions", teamRecord("T", 0, 0, 0, 5, -1, 0, 0, 0), "  0 %", "  0 %"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessGame s;
    s.openWith(seededFile(c.record), 7);
    s.host.terminal.type(" ");
    runToCompletion(runCurrentTeamStats(s.game));
    EXPECT_EQ(s.textAt(7, 49, 5), c.winning);
    EXPECT_EQ(s.textAt(12, 47, 5), c.completion);
  }
}

TEST(OverallResults, EmptyFileScreen) {
  HeadlessGame s;
  s.openWith({}, 12);
  s.host.terminal.type(" ");
  EXPECT_EQ(runToCompletion(runOverallStats(s.game)), Phase::DisplayOptions);
  test::expectFixture("game/overall_empty_file.screen", s.dump());
  // With no stored records, the current record must end up equal to a default-constructed one.
  EXPECT_EQ(s.teamFile.currentRecord(), TeamRecord{});
}

TEST(OverallResults, PausesUnscaledThenShowsTotalsAndRestoresTheCurrentTeam) {
  HeadlessGame s;
  s.host.terminal.keepPauseFrames(true);
  const TeamRecord denver = teamRecord("DENVER BRONCOS", 3, 1, 2, 40, 25, 1234, 5, 3);
  s.openWith(seededFile(denver), 7);
  // The pause must stay at 1500 units despite this factor; a scaled one would last 32 times as
  // long.
  s.game.day.speedFactor = 32;
  s.host.terminal.type(" ");
  runToCompletion(runOverallStats(s.game));

  ASSERT_EQ(s.host.terminal.sleeps().size(), 1u);
  EXPECT_EQ(s.host.terminal.sleeps()[0],
            std::chrono::duration_cast<std::chrono::microseconds>(1500 * Console::kPauseUnit));
  // screenText uses 81 characters a row, so the offset skips seven whole rows and 21 characters of
  // the next.
  EXPECT_EQ(test::screenText(s.host.terminal.pauseFrames()[0]).substr(7 * 81 + 21, 35),
            "CALCULATING OVERALL RESULTS . . . .");
  // 27 filler teams with 1 win each plus 3 for team 7 make 30. Ties are 27 + 2 = 29 and yards 27 *
  // 50 + 1234 = 2584.
  EXPECT_EQ(s.textAt(9, 25, 26), "  TOTAL WINS:           30");
  EXPECT_EQ(s.textAt(11, 25, 26), "  TOTAL TIES:           29");
  EXPECT_EQ(s.textAt(12, 25, 28), "WINNING Pct.:           52 %");  // 30 of 58
  EXPECT_EQ(s.textAt(17, 25, 28), "PASSING Pct.:           52 %");  // 160 of 310
  EXPECT_EQ(s.textAt(18, 25, 26), "     YARDAGE:        2,584");
  // Adding up the file must not leave another team's record current, since later phases work on
  // that record.
  EXPECT_EQ(s.teamFile.currentRecord(), denver);
}

TEST(OverallResults, TotalsBeyondSixteenBitsShowInFull) {
  HeadlessGame s;
  // 28 equal records push the sums past 16 bits: 28 * 32767 attempts are 917,476. The percentages
  // come from the full sums, 30000 of 31000 giving 97 and 30000 of 32767 giving 92.
  s.openWith(std::vector<TeamRecord>(
                 kTeamCount, teamRecord("T", 30000, 1000, 100, 32767, 30000, 30000, 2000, 1500)),
             1);
  s.host.terminal.type(" ");
  runToCompletion(runOverallStats(s.game));
  EXPECT_EQ(s.textAt(9, 25, 26), "  TOTAL WINS:      840,000");
  EXPECT_EQ(s.textAt(11, 25, 26), "  TOTAL TIES:        2,800");
  EXPECT_EQ(s.textAt(12, 25, 28), "WINNING Pct.:           97 %");
  EXPECT_EQ(s.textAt(15, 25, 26), "    ATTEMPTS:      917,476");
  EXPECT_EQ(s.textAt(17, 25, 28), "PASSING Pct.:           92 %");
  EXPECT_EQ(s.textAt(18, 25, 26), "     YARDAGE:      840,000");
  EXPECT_EQ(s.textAt(20, 24, 27), "INTERCEPTIONS:       42,000");
}

}  // namespace
}  // namespace qx
