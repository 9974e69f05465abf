/*
 * Pins the exact draws of the random generator, the rounding of doubles to 16 bits, and the
 * console's pauses and clock. The generator tests compare with literal fractions over 1048576, so
 * a change to the seeding or the step shows up at once. The console tests run against a headless
 * terminal that records sleeps and frames, and a clock set by hand, so nothing depends on real
 * time.
 */
#include "console/rng.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "console/runtime_error.h"
#include "tests/support/headless.h"

namespace qx {
namespace {

TEST(Rng, FirstDrawOfEveryRunIsTheSame) {
  Rng rng;
  EXPECT_EQ(rng.seed(), 1210877285u);
  // Copied before any draw, so both generators give the same first value: 975508 / 1048576 * 36 is
  // about 33.49, which rolls 33.
  Rng copy = rng;
  EXPECT_EQ(copy.next(), 975508.0 / 1048576.0);
  EXPECT_EQ(rng.roll(36), 33.0);
}

TEST(Rng, ReseedSetsBothHalvesOfTheSeed) {
  Rng rng;
  rng.reseed(1);
  EXPECT_EQ(rng.seed(), 65537u);
  EXPECT_EQ(rng.next(), 0.43035888671875);
  EXPECT_EQ(rng.next(), 849539.0 / 1048576.0);
  EXPECT_EQ(rng.next(), 231226.0 / 1048576.0);

  rng.reseed(0);
  EXPECT_EQ(rng.next(), 433859.0 / 1048576.0);

  rng.reseed(28800);
  // The 16-bit value fills the low and the high half, which is the same as multiplying by 65537;
  // -1 therefore sets every bit.
  EXPECT_EQ(rng.seed(), 28800u * 65537u);
  rng.reseed(-1);
  EXPECT_EQ(rng.seed(), 0xFFFFFFFFu);
}

TEST(Rng, RollOverAFullPeriodGivesEveryValueAndNeverN) {
  const int kSizes[] = {10, 11, 12, 15, 36, 60, 100};
  std::vector<std::vector<int>> counts;
  // One slot more than n, so a roll equal to n is counted in the last slot instead of writing past
  // the end; that slot must stay at 0.
  for (int n : kSizes) counts.emplace_back(static_cast<size_t>(n) + 1, 0);
  Rng rng;
  for (int i = 0; i < 1048576; ++i) {
    double value = rng.next();
    for (size_t s = 0; s < std::size(kSizes); ++s) {
      double roll = std::floor(value * kSizes[s]);
      ASSERT_GE(roll, 0.0);
      ASSERT_LE(roll, kSizes[s]);
      ++counts[s][static_cast<size_t>(roll)];
    }
  }
  for (size_t s = 0; s < std::size(kSizes); ++s) {
    SCOPED_TRACE(kSizes[s]);
    EXPECT_EQ(counts[s].back(), 0);
    for (int v = 0; v < kSizes[s]; ++v) EXPECT_GT(counts[s][static_cast<size_t>(v)], 0) << v;
  }
}

TEST(Rng, RollIsNextTimesNRoundedDown) {
  Rng a;
  Rng b;
  for (int i = 0; i < 1000; ++i) {
    int n = i % 12 + 1;
    // Holds only while each roll uses up exactly one draw; otherwise the two generators drift
    // apart.
    EXPECT_EQ(a.roll(n), std::floor(b.next() * n));
  }
}

TEST(RoundToInt, HalvesGoToTheEvenNeighbour) {
  struct Case {
    double value;
    int16_t result;
  };
  // 0.49999999999999994 catches rounding done by adding 0.5 and flooring, since that sum comes out
  // as 1. -32768.5 is still in range because its even neighbour is -32768.
  const Case kCases[] = {
      {2.5, 2},
      {3.5, 4},
      {-0.5, 0},
      {-2.5, -2},
      {12.5, 12},
      {37.5, 38},
      {1.0 / 8 * 100, 12},
      {3.0 / 8 * 100, 38},
      {0.49999999999999994, 0},
      {2.6, 3},
      {-2.6, -3},
      {32767.4, 32767},
      {-32768.4, -32768},
      {-32768.5, -32768},
      {28800.0, 28800},
      {86399.99 / 3, 28800},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(roundToInt(c.value), c.result);
  }
}

TEST(RoundToInt, OutOfRangeIsRunTimeError34) {
  // 32767.5 fails because its even neighbour is 32768, one past the largest int16_t.
  const double kValues[] = {32767.5,
                            32768.0,
                            -32768.6,
                            -40000.0,
                            1e300,
                            std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN()};
  for (double value : kValues) {
    SCOPED_TRACE(value);
    try {
      roundToInt(value);
      ADD_FAILURE() << "no error";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.number(), 34);
    }
  }
}

TEST(Console, PauseWaitsWholeUnitsAndAtLeastOne) {
  struct Case {
    double counts;
    int64_t units;
  };
  // Counts are cut to whole units, then raised to at least 1: 1.9 and -3 both give 1.
  const Case kCases[] = {
      {0, 1}, {0.5, 1}, {-3, 1}, {1, 1}, {1.9, 1}, {250, 250}, {7 * 600, 4200}, {32 * 1000, 32000},
  };
  test::HeadlessConsole h;
  for (const Case& c : kCases) runToCompletion(h.console.pause(c.counts));
  // Stops here on a mismatch, before the recorded sleeps are indexed.
  ASSERT_EQ(h.terminal.sleeps().size(), std::size(kCases));
  for (size_t i = 0; i < std::size(kCases); ++i) {
    SCOPED_TRACE(kCases[i].counts);
    EXPECT_EQ(h.terminal.sleeps()[i], std::chrono::duration_cast<std::chrono::microseconds>(
                                          kCases[i].units * Console::kPauseUnit));
  }
  // The pause after a play at the default speed lasts about two seconds.
  EXPECT_NEAR(static_cast<double>(h.terminal.sleeps()[6].count()), 2e6, 10.0);
}

TEST(Console, PauseShowsTheScreenFirst) {
  test::HeadlessConsole h;
  h.terminal.keepPauseFrames(true);
  h.console.print("READY");
  runToCompletion(h.console.pause(100));
  ASSERT_EQ(h.terminal.pauseFrames().size(), 1u);
  EXPECT_EQ(h.terminal.pauseFrames()[0].at(1, 5).ch, 'Y');
}

TEST(Console, TimeOfDayAndDate) {
  struct Case {
    LocalTime time;
    double seconds;
    const char* date;
  };
  // The last time field is hundredths of a second, so 45 gives 0.45.
  const Case kCases[] = {
      {{2024, 3, 5, 10, 30, 0, 0}, 37800.0, "03-05-2024"},
      {{1999, 12, 31, 23, 59, 59, 99}, 86399.99, "12-31-1999"},
      {{2000, 1, 1, 0, 0, 0, 45}, 0.45, "01-01-2000"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.date);
    test::HeadlessConsole h;
    h.clock.time = c.time;
    EXPECT_DOUBLE_EQ(h.console.secondsSinceMidnight(), c.seconds);
    EXPECT_EQ(h.console.dateString(), c.date);
  }
}

}  // namespace
}  // namespace qx
