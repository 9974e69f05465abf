// The gadget plays (L): which rows count for the quarterback, and the bump-and-run touchdown.
#include <gtest/gtest.h>

#include "game/phases.h"
#include "game/resolve.h"
#include "plays/catalogue.h"
#include "tests/support/forced_rolls.h"
#include "tests/support/headless_game.h"

namespace qx {
namespace {

struct GadgetTest : ::testing::Test, test::HeadlessGame {
  // First and 10 at 1:30, 36 to 42, the ball on the player's `own` or the computer's `opp`.
  void snapFrom(int16_t own, int16_t opp) {
    game.state = GameState{};
    game.state.ownYardLine = own;
    game.state.oppYardLine = opp;
    game.state.inOpponentHalf = own == 0;
    game.state.minutesLeft = 1;
    game.state.secondsLeft = 30;
    game.state.playerScore = 36;
    game.state.computerScore = 42;
  }

  // Runs gadget row `row`, with a clock run-off of 4 seconds when the row runs the clock.
  Phase play(int row) {
    rng = test::rngGiving({{12, row - 1}, {10, 0}});
    return runToCompletion(resolvePlay(game, kGadgetPlays));
  }
};

constexpr Phase kOn = Phase::DriveCheck;

TEST_F(GadgetTest, EachRowCountsForTheQuarterbackOnlyWhenItIsHisPass) {
  struct Case {
    int row;
    Phase next;
    int16_t oppAfter, down, yardsToGo;
    int16_t attempts, completions, touchdownPasses, passYards;
    bool lastPlayWasPass;
  };
  // From the computer's 40; lastPlayWasPass is false before the snap.
  // clang-format off
  const Case cases[] = {
      // row next                opp dn togo  att comp td yds  pass
      {1,  kOn,                  15, 1, 10,   1, 1, 0, 25,  1},  // flea flicker, 25
      {2,  kOn,                  40, 2, 10,   1, 0, 0, 0,   1},  // flea flicker incomplete
      {3,  kOn,                  40, 2, 10,   0, 0, 0, 0,   0},  // halfback option incomplete
      {4,  kOn,                  23, 1, 10,   0, 0, 0, 0,   0},  // halfback option, 17
      {5,  kOn,                  28, 1, 10,   0, 0, 0, 0,   0},  // statue of liberty, 12
      {6,  kOn,                  51, 2, 21,   0, 0, 0, 0,   0},  // statue of liberty, loss of 11
      {7,  Phase::ExtraPoint,    40, 1, 10,   1, 1, 1, 40,  0},  // bump and run touchdown
      {8,  Phase::Turnover,      40, 1, 10,   0, 0, 0, 0,   0},  // fumbled by the center
      {9,  kOn,                  12, 1, 10,   1, 1, 0, 28,  1},  // quarterback option, 28
      {10, kOn,                  40, 2, 10,   1, 0, 0, 0,   1},  // quarterback option incomplete
      {11, kOn,                  24, 1, 10,   1, 1, 0, 16,  1},  // bump and run, 16
      {12, Phase::Turnover,      40, 1, 10,   0, 0, 0, 0,   0},  // quarterback option intercepted
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    snapFrom(0, 40);
    EXPECT_EQ(play(c.row), c.next);
    const GameState& s = game.state;
    EXPECT_EQ(s.oppYardLine, c.oppAfter);
    EXPECT_EQ(s.down, c.down);
    EXPECT_EQ(s.yardsToGo, c.yardsToGo);
    EXPECT_EQ(s.attempts, c.attempts);
    EXPECT_EQ(s.completions, c.completions);
    EXPECT_EQ(s.touchdownPasses, c.touchdownPasses);
    EXPECT_EQ(s.passYards, c.passYards);
    EXPECT_EQ(s.lastPlayWasPass, c.lastPlayWasPass);
    EXPECT_EQ(s.interceptions, 0);
    EXPECT_EQ(s.playsRun, 1);
    EXPECT_EQ(s.secondsLeft, c.next == kOn ? 26 : 30);
    EXPECT_EQ(s.playerScore, c.row == 7 ? 42 : 36);
    if (c.next == Phase::Turnover) {
      EXPECT_EQ(s.turnoverKind, c.row == 8 ? TurnoverKind::Fumble : TurnoverKind::Interception);
    }
    // Plays that end the drive leave the gadget colour for the screen that follows.
    EXPECT_EQ(host.console.attribute(), c.next == kOn ? 7 : 13);
  }
}

TEST_F(GadgetTest, BumpAndRunCreditsTheWholeDistanceToTheGoalLine) {
  struct Case {
    const char* name;
    int16_t own, opp;
    int16_t passYards;
  };
  const Case cases[] = {
      {"player's own 20", 20, 0, 80}, {"player's own 1", 1, 0, 99}, {"player's 50", 50, 0, 50},
      {"computer's 50", 0, 50, 50},   {"computer's 35", 0, 35, 35}, {"computer's 3", 0, 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    snapFrom(c.own, c.opp);
    game.state.passYards = 12;
    game.state.goalOvershoot = 4;
    ASSERT_EQ(play(7), Phase::ExtraPoint);
    const GameState& s = game.state;
    EXPECT_EQ(s.passYards, 12 + c.passYards);
    EXPECT_EQ(s.ownYardLine, c.own);
    EXPECT_EQ(s.oppYardLine, c.opp);
    EXPECT_EQ(s.goalOvershoot, 4);
    EXPECT_EQ(s.minutesLeft, 1);
    EXPECT_EQ(s.secondsLeft, 30);
  }
}

TEST_F(GadgetTest, TouchdownsByHalfbackAndFleaFlicker) {
  // The halfback's pass into the end zone counts nothing for the quarterback, flash included.
  snapFrom(0, 10);
  game.state.passYards = 30;
  ASSERT_EQ(play(4), kOn);
  EXPECT_EQ(game.state.oppYardLine, -7);
  runToCompletion(touchdownFlash(game));
  EXPECT_EQ(game.state.passYards, 30);
  EXPECT_EQ(game.state.attempts, 0);
  EXPECT_EQ(game.state.touchdownPasses, 0);

  // The flea flicker from the 20 is a touchdown pass of 20 yards.
  snapFrom(0, 20);
  ASSERT_EQ(play(1), kOn);
  EXPECT_EQ(game.state.passYards, 25);
  EXPECT_EQ(game.state.touchdownPasses, 1);
  runToCompletion(touchdownFlash(game));
  EXPECT_EQ(game.state.passYards, 20);
}

TEST_F(GadgetTest, StatueOfLibertyLossFromOwnNineGoesBehindTheGoalLine) {
  snapFrom(9, 0);
  ASSERT_EQ(play(6), kOn);
  EXPECT_EQ(game.state.ownYardLine, -2);
  EXPECT_FALSE(game.state.inOpponentHalf);
}

}  // namespace
}  // namespace qx
