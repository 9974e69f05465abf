// The drive of the day: its reseeds pinned by a table of dates, every day of the next ten years
// with a drive to play, daily runs at different times of day that play alike, and a code of the
// earlier rule refused for what it is.
#include <gtest/gtest.h>

#include "game/game.h"
#include "tests/run/run_support.h"
#include "tests/support/fixture.h"

namespace qx::test {
namespace {

TEST(Daily, TheReseedOfEachGameOfADate) {
  const struct {
    CalendarDate date;
    int16_t first, second, third;
  } table[] = {
      {{1970, 1, 1}, 1606, 3212, 371},      {{2000, 2, 29}, 24373, 22412, 22560},
      {{2024, 3, 5}, 5000, 10643, 2796},    {{2026, 12, 21}, 23032, 18952, 1549},
      {{2026, 12, 22}, 22275, 15815, 1927}, {{2027, 1, 1}, 24317, 25438, 17733},
      {{2100, 3, 1}, 9526, 21896, 21973},   {{9999, 12, 31}, 5398, 14138, 18295},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(dateText(row.date));
    EXPECT_EQ(dailyReseed(row.date, 1), row.first);
    EXPECT_EQ(dailyReseed(row.date, 2), row.second);
    EXPECT_EQ(dailyReseed(row.date, 3), row.third);
  }
}

TEST(Daily, EveryDayOfTheNextTenYearsHasADrive) {
  // The days whose first candidate opens with a kickoff returned for a touchdown.
  for (const CalendarDate date :
       {CalendarDate{2026, 12, 21}, {2027, 6, 3}, {2028, 4, 13}, {2028, 8, 6}, {2028, 8, 26}}) {
    SCOPED_TRACE(dateText(date));
    EXPECT_TRUE(kickoffReturnedAfter(dailyCandidate(date, 1, 0)));
    EXPECT_NE(dailyReseed(date, 1), dailyCandidate(date, 1, 0));
  }
  const int64_t first = daysSinceEpoch({2026, 12, 21});
  int passedOver = 0;
  for (int64_t day = first; day < first + 3653; ++day) {
    const CalendarDate date = dateFromDays(day);
    for (int game = 1; game <= 3; ++game) {
      const int16_t reseed = dailyReseed(date, game);
      ASSERT_FALSE(kickoffReturnedAfter(reseed)) << dateText(date) << " game " << game;
      if (reseed != dailyCandidate(date, game, 0)) ++passedOver;
    }
  }
  EXPECT_GT(passedOver, 50);
}

TEST(Daily, RunsAtDifferentTimesOfDayPlayAlikeAndRecordTheirReseeds) {
  std::vector<LiveRun> runs;
  for (const LocalTime& time :
       {LocalTime{2026, 12, 21, 0, 0, 1, 0}, LocalTime{2026, 12, 21, 23, 59, 58, 50}}) {
    HeadlessTerminal terminal;
    terminal.type(" 7\rCIJEABGYCIJEABGN");
    FixedClock clock;
    clock.time = time;
    runs.push_back(playLive(terminal, clock, {SeedSource::Daily}, seedTeamFile()));
  }
  EXPECT_EQ(runs[0].frames, runs[1].frames);
  EXPECT_EQ(runs[0].replay.reseeds, (std::vector<int16_t>{23032, 18952}));
  EXPECT_EQ(runs[0].replay.seeds, SeedSource::Daily);
  ASSERT_EQ(runs[0].summary.games.size(), 2u);
  EXPECT_FALSE(runs[0].summary.games[0].kickoffReturned);
  EXPECT_GT(runs[0].summary.games[0].playsRun, 0);
  expectFixture("replay/daily_drive.code", encodeReplay(runs[0].replay) + "\n");

  // The default run keeps the time of day: 10:30:00 reseeds with 12600.
  HeadlessTerminal terminal;
  terminal.type(" 7\rE");
  FixedClock clock;
  EXPECT_EQ(playLive(terminal, clock, {}, seedTeamFile()).replay.reseeds,
            std::vector<int16_t>{12600});
}

TEST(Daily, ACodeOfTheEarlierRuleIsRefusedForWhatItIs) {
  // Made before every day had a drive: 2026-12-21's game 1 was a kickoff returned.
  const auto earlier = checkReplay(decoded(readFixture("replay/daily_two_games.code")));
  ASSERT_TRUE(std::holds_alternative<ReplayCodeError>(earlier));
  EXPECT_EQ(std::get<ReplayCodeError>(earlier).message,
            "the replay does not fit this game: a drive of the day of 2026-12-21 by an earlier "
            "rule, whose game 1 opened with a kickoff returned for a touchdown; this version "
            "plays another drive that day");

  const RunSummary now = checked(decoded(readFixture("replay/daily_drive.code")));
  EXPECT_EQ(now.seeds, SeedSource::Daily);
  EXPECT_EQ(now.date, (CalendarDate{2026, 12, 21}));
}

}  // namespace
}  // namespace qx::test
