// applyGain, applyLoss, runClock and normalizeBall: the ball, the downs and the clock.
#include "game/ball.h"

#include <gtest/gtest.h>

#include "tests/support/forced_rolls.h"

namespace qx {
namespace {

using test::rngGiving;

// A position as the game state holds it. The yard line stands in the field for the half in use and
// the rows keep the other at 0: the player's 30 is {30, 0, 0}, the computer's 8 is {0, 8, 1}.
struct Ball {
  int16_t own, opp;
  bool inOpponentHalf;
};

// One move and the state expected after it. The yards are never negative; isGain picks the
// function, so a loss of 4 is written as 4.
struct MoveCase {
  const char* name;
  Ball before;
  int16_t down, yardsToGo;
  bool isGain;
  int16_t yards;
  Ball after;
  int16_t downAfter, yardsToGoAfter;
  int16_t goalOvershoot;  // checked for gains only
};

// A gain that covers the yards to go resets to first and 10; any other move adds one to the down,
// even from fourth to 5, so the turnover is not decided here. Positions are left unconverted: the
// player's 46 plus 9 stays 55, and a loss from the 3 gives -1. In the computer's half the
// overshoot is the distance from the goal line without its sign, so 8 - 3 and 4 - 9 both give 5.
TEST(Ball, GainsAndLossesMoveTheBallAndCountTheDown) {
  // clang-format off
  const MoveCase cases[] = {
      // name                          before      down togo gain?  yds  after      down togo over
      // no gain: a down used, no first down
      {"gain of 0",                    {30, 0, 0},   1, 10, true,    0, {30, 0, 0},   2, 10, 0},
      {"loss of 0",                    {30, 0, 0},   1, 10, false,   0, {30, 0, 0},   2, 10, 0},
      // first downs
      {"third and 3, gain of 3",       {30, 0, 0},   3,  3, true,    3, {33, 0, 0},   1, 10, 0},
      {"gain past the line to gain",   {30, 0, 0},   2,  4, true,   12, {42, 0, 0},   1, 10, 0},
      {"fourth and 2, gain of 1",      {30, 0, 0},   4,  2, true,    1, {31, 0, 0},   5,  1, 0},
      {"loss adds to the distance",    {30, 0, 0},   1, 10, false,   5, {25, 0, 0},   2, 15, 0},
      // the computer's half: the yards count down to the goal line
      {"computer's 8, gain of 3",      {0, 8, 1},    1, 10, true,    3, {0, 5, 1},    2,  7, 5},
      {"computer's 4, gain of 9",      {0, 4, 1},    1,  4, true,    9, {0, -5, 1},   1, 10, 5},
      {"onto the goal line",           {0, 7, 1},    2,  7, true,    7, {0, 0, 1},    1, 10, 0},
      {"computer's 20, loss of 4",     {0, 20, 1},   1, 10, false,   4, {0, 24, 1},   2, 14, 0},
      // past midfield and behind the own goal line
      {"player's 46, gain of 9",       {46, 0, 0},   1, 10, true,    9, {55, 0, 0},   2,  1, 0},
      {"computer's 47, loss of 6",     {0, 47, 1},   1, 10, false,   6, {0, 53, 1},   2, 16, 0},
      {"player's 3, loss of 4",        {3, 0, 0},    1, 10, false,   4, {-1, 0, 0},   2, 14, 0},
      {"player's 50 counts as own",    {50, 0, 0},   1, 10, true,   41, {91, 0, 0},   1, 10, 0},
  };
  // clang-format on
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameState state;
    state.ownYardLine = c.before.own;
    state.oppYardLine = c.before.opp;
    state.inOpponentHalf = c.before.inOpponentHalf;
    state.down = c.down;
    state.yardsToGo = c.yardsToGo;
    state.secondsLeft = 30;
    // A value no row expects: a gain must overwrite it, even with 0, and a loss must leave it
    // alone.
    state.goalOvershoot = -99;
    // The forced draw of 0 gives the shortest run-off, 4 seconds, which is why each row ends at 26
    // seconds.
    Rng rng = rngGiving({{10, 0}});
    if (c.isGain) {
      applyGain(state, rng, c.yards);
      EXPECT_EQ(state.goalOvershoot, c.goalOvershoot);
    } else {
      applyLoss(state, rng, c.yards);
      EXPECT_EQ(state.goalOvershoot, -99);
    }
    EXPECT_EQ(state.ownYardLine, c.after.own);
    EXPECT_EQ(state.oppYardLine, c.after.opp);
    EXPECT_EQ(state.inOpponentHalf, c.after.inOpponentHalf);
    EXPECT_EQ(state.down, c.downAfter);
    EXPECT_EQ(state.yardsToGo, c.yardsToGoAfter);
    EXPECT_EQ(state.secondsLeft, 26);
    EXPECT_EQ(state.playsRun, 1);
  }
}

// Both counters are 16-bit and go from 32767 to -32768 when one is added. The clock is not
// checked, so the generator needs no forced draw.
TEST(Ball, CountersWrapAtSixteenBits) {
  GameState state;
  state.playsRun = 32767;
  state.ownYardLine = 32767;
  Rng rng;
  applyGain(state, rng, 1);
  EXPECT_EQ(state.playsRun, -32768);
  EXPECT_EQ(state.ownYardLine, -32768);
}

// When the run-off uses up the seconds, the minute drops and the seconds become 59, whatever the
// shortfall: 1:02 less 13 shows 0:59. With no minute left, the clock ends at minute -1 and 0
// seconds, so -1 marks time run out and 0:00 is not a result here.
TEST(Ball, ClockLosesFourToThirteenSecondsAndTurnsOverTheMinuteWithoutCarry) {
  struct Case {
    const char* name;
    int16_t minutes, seconds;
    int runoff;
    int16_t minutesAfter, secondsAfter;
  };
  // clang-format off
  const Case cases[] = {
      {"plain run-off",             1, 30,  4,  1, 26},
      {"longest run-off",           1, 30, 13,  1, 17},
      {"to :01",                    0,  5,  4,  0,  1},
      {"exactly :00 shows :59",     1,  4,  4,  0, 59},
      {"shortfall not carried",     1,  2, 13,  0, 59},
      {"from 1:00, short run-off",  1,  0,  4,  0, 59},
      {"from 1:00, long run-off",   1,  0, 13,  0, 59},
      {"0:04 runs out",             0,  4,  4, -1,  0},
      {"0:10 runs out",             0, 10, 13, -1,  0},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameState state;
    state.minutesLeft = c.minutes;
    state.secondsLeft = c.seconds;
    // The run-off is 4 plus the draw, so a draw of 9 gives the longest, 13.
    Rng rng = rngGiving({{10, c.runoff - 4}});
    // The full run-off is returned even when less time was left: 0:10 with a run-off of 13 still
    // returns 13.
    EXPECT_EQ(runClock(state, rng), c.runoff);
    EXPECT_EQ(state.minutesLeft, c.minutesAfter);
    EXPECT_EQ(state.secondsLeft, c.secondsAfter);
  }
}

// Past 50 the ball changes halves: the yard line becomes 100 less the old one, the old field is
// cleared and the flag flips, so 55 becomes the computer's 45. Exactly 50 stays in its half, so
// midfield has two valid forms.
TEST(Ball, NormalizeBallConvertsAcrossMidfieldAndKeepsTheFifty) {
  struct Case {
    const char* name;
    Ball before, after;
  };
  // clang-format off
  const Case cases[] = {
      {"player's 55 is the computer's 45", {55, 0, 0}, {0, 45, 1}},
      {"player's 51 is the computer's 49", {51, 0, 0}, {0, 49, 1}},
      {"player's 91 is the computer's 9",  {91, 0, 0}, {0, 9, 1}},
      {"computer's 53 is the player's 47", {0, 53, 1}, {47, 0, 0}},
      {"computer's 62 is the player's 38", {0, 62, 1}, {38, 0, 0}},
      {"player's 50 stays",                {50, 0, 0}, {50, 0, 0}},
      {"computer's 50 stays",              {0, 50, 1}, {0, 50, 1}},
      {"player's 20 stays",                {20, 0, 0}, {20, 0, 0}},
      {"computer's 20 stays",              {0, 20, 1}, {0, 20, 1}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameState state;
    state.ownYardLine = c.before.own;
    state.oppYardLine = c.before.opp;
    state.inOpponentHalf = c.before.inOpponentHalf;
    normalizeBall(state);
    EXPECT_EQ(state.ownYardLine, c.after.own);
    EXPECT_EQ(state.oppYardLine, c.after.opp);
    EXPECT_EQ(state.inOpponentHalf, c.after.inOpponentHalf);
  }
}

}  // namespace
}  // namespace qx
