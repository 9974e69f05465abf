/*
 * Runs the day statistics screen on a headless console and compares the result with stored screens
 * or with text at fixed cells. A test fills the day totals, queues the key that leaves the screen,
 * then runs it to completion; the key goes in first because nothing supplies input during the run.
 * The returned phase is the drive check normally and the record update once quitAfterStats is set.
 */
#include <gtest/gtest.h>

#include "game/phases.h"
#include "tests/support/fixture.h"
#include "tests/support/headless_game.h"

namespace qx {
namespace {

using test::HeadlessGame;

TEST(DayStats, FirstGameShowsZerosAndNoResultsLine) {
  HeadlessGame s;
  s.game.day.gameNumber = 1;
  s.host.terminal.type(" ");
  EXPECT_EQ(runToCompletion(runDayStats(s.game)), Phase::DriveCheck);
  test::expectFixture("game/day_stats_first_game.screen", s.dump());
  EXPECT_EQ(s.host.console.attribute(), 7);
}

TEST(DayStats, GameThreeShowsDayTotalsAndGameLines) {
  HeadlessGame s;
  DayTotals& day = s.game.day;
  day.gameNumber = 3;
  day.dayWins = 1;
  day.dayLosses = 1;
  day.dayAttempts = 8;
  day.dayCompletions = 5;  // 62.5 % rounds to the even 62
  day.dayPassYards = 1234;
  day.dayTouchdowns = 2;
  day.dayInterceptions = 1;
  day.daySacks = 3;
  day.daySackYards = 17;
  s.host.terminal.type("\r");
  EXPECT_EQ(runToCompletion(runDayStats(s.game)), Phase::DriveCheck);
  test::expectFixture("game/day_stats_game_3.screen", s.dump());
}

TEST(DayStats, AfterTheDAnswerEveryKeyLeavesThroughTheRecordUpdate) {
  for (const char* key : {"@", "\r", "\x1B", "x"}) {
    SCOPED_TRACE(key);
    HeadlessGame s;
    s.game.day.gameNumber = 2;
    s.game.day.quitAfterStats = true;
    s.host.terminal.type(key);
    EXPECT_EQ(runToCompletion(runDayStats(s.game)), Phase::ExitWithUpdate);
    EXPECT_EQ(s.row(21).find_first_not_of(' '), std::string::npos);
    // The count shown is gameNumber less one: game 2 has not been played, so one game is finished.
    EXPECT_EQ(s.textAt(22, 24, 36), "Overall stats after 1 game(s) played");
  }
}

TEST(DayStats, CompletionPercentage) {
  // Halves round to the even neighbour, so 12.5 goes down and 37.5 goes up. Zero attempts must
  // give 0 rather than divide by zero.
  struct Case {
    int16_t attempts, completions;
    const char* shown;
  } const cases[] = {
      {0, 0, "  0"}, {4, 0, "  0"},  // attempts without completions
      {8, 1, " 12"},                 // 12.5 to the even 12
      {8, 3, " 38"},                 // 37.5 to the even 38
      {7, 7, "100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.completions) + " of " + std::to_string(c.attempts));
    HeadlessGame s;
    s.game.day.gameNumber = 2;
    s.game.day.dayAttempts = c.attempts;
    s.game.day.dayCompletions = c.completions;
    s.host.terminal.type(" ");
    runToCompletion(runDayStats(s.game));
    EXPECT_EQ(s.textAt(11, 53, 5), std::string(c.shown) + " %");
  }
}

}  // namespace
}  // namespace qx
