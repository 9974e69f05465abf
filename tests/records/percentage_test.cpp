/*
 * Checks how a percentage is rounded and limited, then sums a full league read from a file held in
 * memory and takes percentages of the sums.
 */
#include "records/percentage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/league_totals.h"
#include "tests/support/memory_record_file.h"

namespace qx {
namespace {

// A zero whole gives 0 whatever the part is. A result outside int16_t stops at the nearer limit:
// 32767 of 1 is 3276700 percent and comes back as 32767.
TEST(Percentage, RoundsHalvesToEvenAndSurvivesCraftedCounters) {
  struct Case {
    const char* name;
    double part, whole;
    int16_t expected;
  } const cases[] = {
      // what the game's own counters give
      {"3 wins of 4 decided", 3, 4, 75},
      {"62.5 to even", 5, 8, 62},
      {"12.5 to even", 1, 8, 12},
      {"37.5 to even", 3, 8, 38},
      {"nothing of something", 0, 5, 0},
      {"nothing of nothing", 0, 0, 0},
      // counters only a damaged or hand-edited file holds
      {"completions with 0 attempts", 5, 0, 0},
      {"wins with losses of minus wins", 3, 3 + -3, 0},
      {"far above the 16-bit range", 32767, 1, 32767},
      {"far below the 16-bit range", -32768, 1, -32768},
      {"just under the clamp", 32767.4, 100, 32767},
      {"negative", -5, 10, -50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(percentage(c.part, c.whole), c.expected);
  }
}

TEST(LeagueTotals, SumBeyondSixteenBitsWithoutWrapping) {
  test::MemoryRecordFileOpener opener;
  test::storeRecords(
      opener, std::vector<TeamRecord>(kTeamCount, test::teamRecord("TEAM", 30000, 30000, 2000,
                                                                   32767, 32767, 30000, 1000, -1)));
  // All 28 records are the same, so a total is 28 times one field: 28 * 30000 = 840000 wins, far
  // above what 16 bits hold.
  TeamFile teamFile(opener);
  runToCompletion(teamFile.openFile());
  const LeagueTotals totals = sumLeague(teamFile);
  EXPECT_EQ(totals.wins, 840000);
  EXPECT_EQ(totals.losses, 840000);
  EXPECT_EQ(totals.ties, 56000);
  EXPECT_EQ(totals.attempts, 917476);
  EXPECT_EQ(totals.completions, 917476);
  EXPECT_EQ(totals.yardage, 840000);
  EXPECT_EQ(totals.touchdowns, 28000);
  EXPECT_EQ(totals.interceptions, -28);
  // 840000 of 1680000 decided games is 50; with the 56000 ties added to the whole it would round
  // to 48.
  EXPECT_EQ(winningPercentage(totals), 50);
  EXPECT_EQ(passingPercentage(totals), 100);
}

}  // namespace
}  // namespace qx
