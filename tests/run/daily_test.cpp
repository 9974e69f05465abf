// The drive of the day: its reseed formula pinned by a table of dates, and daily runs at
// different times of day that play alike.
#include <gtest/gtest.h>

#include "tests/run/run_support.h"

namespace qx::test {
namespace {

TEST(Daily, TheReseedOfEachGameOfADate) {
  const struct {
    CalendarDate date;
    int16_t first, second, third;
  } table[] = {
      {{1970, 1, 1}, 1606, 3212, 371},      {{2000, 2, 29}, 24373, 22412, 22560},
      {{2024, 3, 5}, 5000, 10643, 2796},    {{2026, 12, 21}, 9022, 18952, 1549},
      {{2026, 12, 22}, 22275, 15815, 1927}, {{2027, 1, 1}, 24317, 25438, 17733},
      {{2100, 3, 1}, 9526, 21896, 21973},   {{9999, 12, 31}, 5398, 14138, 18295},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(std::to_string(row.date.year) + "-" + std::to_string(row.date.month) + "-" +
                 std::to_string(row.date.day));
    EXPECT_EQ(dailyReseed(row.date, 1), row.first);
    EXPECT_EQ(dailyReseed(row.date, 2), row.second);
    EXPECT_EQ(dailyReseed(row.date, 3), row.third);
  }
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
  EXPECT_EQ(runs[0].replay.reseeds, (std::vector<int16_t>{9022, 18952}));
  EXPECT_EQ(runs[0].replay.seeds, SeedSource::Daily);

  // The default run keeps the time of day: 10:30:00 reseeds with 12600.
  HeadlessTerminal terminal;
  terminal.type(" 7\rE");
  FixedClock clock;
  EXPECT_EQ(playLive(terminal, clock, {}, seedTeamFile()).replay.reseeds,
            std::vector<int16_t>{12600});
}

}  // namespace
}  // namespace qx::test
