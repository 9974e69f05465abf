// The drive check and the menu preparation: which ending a play leads to, in which order, and
// the ball and the goal-to-go rule at the next menu.
#include <gtest/gtest.h>

#include <optional>

#include "game/phases.h"
#include "tests/support/headless_game.h"

namespace qx {
namespace {

// One row holds the state before the check and the state expected after it. A row without a
// lossReason leaves that field unchecked, because the game is not lost there.
struct CheckCase {
  const char* name;
  int16_t own, opp;
  bool inOpponentHalf;
  int16_t minutes, seconds, down;
  Phase next;
  std::optional<LossReason> lossReason;  // for a lost game
  float computerScore;
  int16_t playerScore, minutesAfter, secondsAfter;
};

// Each ending is also tried with the conditions of later ones present, so swapping two tests in
// the drive check fails a row. A safety adds 2 to the computer, 42 to 44, and a touchdown adds 6
// to the player, 36 to 42. The inOpponentHalf flag separates the two at own 0 and opp 0. A run-out
// clock of -1:00 is reset to 0:00 when time decides the game, but stays at -1:00 when a safety or
// touchdown comes first. Down 4 still plays on; down 5 loses.
TEST(DriveCheck, LooksForSafetyTouchdownClockAndDownsInThatOrder) {
  constexpr Phase kLost = Phase::LostGame;
  constexpr LossReason S = LossReason::Safety, T = LossReason::Time, L = LossReason::Downs;
  // clang-format off
  const CheckCase cases[] = {
      // name                                  own  opp in  min sec down next       why  comp pl  min sec
      {"drive goes on",                        30,   0, 0,   1, 10, 4, Phase::MenuPrep, {},  42, 36,  1, 10},
      {"ball past midfield goes on",           55,   0, 0,   0, 30, 2, Phase::MenuPrep, {},  42, 36,  0, 30},
      // safety: before the touchdown test, whose condition it also meets
      {"safety on the goal line",               0,   0, 0,   1, 10, 2, kLost,           S,   44, 36,  1, 10},
      {"safety behind the goal line",          -1,   0, 0,   1, 10, 2, kLost,           S,   44, 36,  1, 10},
      {"safety wins over clock and downs",     -8,   0, 0,  -1,  0, 5, kLost,           S,   44, 36, -1,  0},
      // touchdown
      {"touchdown on the goal line",            0,   0, 1,   0, 40, 2, Phase::ExtraPoint, {},  42, 42,  0, 40},
      {"touchdown beyond the goal line",        0,  -5, 1,   0, 40, 2, Phase::ExtraPoint, {},  42, 42,  0, 40},
      {"touchdown wins over clock and downs",   0,  -2, 1,  -1,  0, 5, Phase::ExtraPoint, {},  42, 42, -1,  0},
      // clock and downs
      {"clock run out",                        30,   0, 0,  -1,  0, 3, kLost,           T,   42, 36,  0,  0},
      {"clock wins over downs",                 0,  12, 1,  -1,  0, 5, kLost,           T,   42, 36,  0,  0},
      {"fourth down failed",                    0,  12, 1,   0,  5, 5, kLost,           L,   42, 36,  0,  5},
  };
  // clang-format on
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new game for each row keeps scores and clock changes from leaking into the next. The rows
    // count on its starting score of 42 to 36.
    test::HeadlessGame drive(test::GameStart::MidDrive);
    GameState& state = drive.game.state;
    state.ownYardLine = c.own;
    state.oppYardLine = c.opp;
    state.inOpponentHalf = c.inOpponentHalf;
    state.minutesLeft = c.minutes;
    state.secondsLeft = c.seconds;
    state.down = c.down;
    EXPECT_EQ(runToCompletion(runDriveCheck(drive.game)), c.next);
    if (c.lossReason) {
      EXPECT_EQ(state.lossReason, *c.lossReason);
    }
    EXPECT_EQ(state.computerScore, c.computerScore);
    EXPECT_EQ(state.playerScore, c.playerScore);
    EXPECT_EQ(state.minutesLeft, c.minutesAfter);
    EXPECT_EQ(state.secondsLeft, c.secondsAfter);
  }
}

TEST(DriveCheck, TouchdownRunsTheFlashBeforeTheExtraPoint) {
  test::HeadlessGame drive(test::GameStart::MidDrive);
  drive.placeBall(0, 3);
  // Puts the ball four yards past the goal line, where a play ending in a touchdown can leave it.
  drive.game.state.oppYardLine = -4;
  drive.host.terminal.keepPauseFrames(true);
  ASSERT_EQ(runToCompletion(runDriveCheck(drive.game)), Phase::ExtraPoint);
  ASSERT_FALSE(drive.host.terminal.pauseFrames().empty());
  // The flash has cleared the screen by the time the check returns, so the text is taken from the
  // first frame kept at a pause. Columns 30 to 48 hold its 19 characters.
  const Screen& flash = drive.host.terminal.pauseFrames().front();
  std::string row11;
  for (int column = 30; column < 49; ++column) row11 += static_cast<char>(flash.at(11, column).ch);
  EXPECT_EQ(row11, "T O U C H D O W N !");
}

TEST(MenuPrep, NormalizesTheBallAndSetsGoalToGoForTheRestOfTheGame) {
  // yardsToGo is input only; the columns after showYardsToGo are the expected state. A ball past
  // midfield is mirrored to the other side as 100 minus its line: own 55 becomes opp 45, and opp
  // 53 becomes own 47. A ball exactly on 50 stays on the side it came from. With 10 to go, the
  // yards are hidden at the computer's 10 but still shown at the 11. Once hidden they stay hidden,
  // even back at the 30 with 8 to go.
  struct Case {
    const char* name;
    int16_t own, opp;
    bool inOpponentHalf;
    int16_t yardsToGo;
    bool showYardsToGo;
    int16_t ownAfter, oppAfter;
    bool inOpponentHalfAfter;
    bool showAfter;
  };
  // clang-format off
  const Case cases[] = {
      // name                                    own opp in togo show  own opp in show
      {"player's 45 plus 10 is the computer's 45", 55,  0, 0, 10, 1,    0, 45, 1, 1},
      {"computer's 48 minus 5 is the player's 47",  0, 53, 1, 15, 1,   47,  0, 0, 1},
      {"player's 50 stays at midfield",            50,  0, 0, 10, 1,   50,  0, 0, 1},
      {"computer's 50 stays",                       0, 50, 1, 10, 1,    0, 50, 1, 1},
      {"first and 10 on the computer's 10",         0, 10, 1, 10, 1,    0, 10, 1, 0},
      {"first and 10 on the computer's 11",         0, 11, 1, 10, 1,    0, 11, 1, 1},
      {"carried to the computer's 9",              91,  0, 0, 10, 1,    0,  9, 1, 0},
      {"never on the player's side",                5,  0, 0, 10, 1,    5,  0, 0, 1},
      {"kept after a loss",                         0, 14, 1, 14, 0,    0, 14, 1, 0},
      {"kept outside the 10",                       0, 30, 1,  8, 0,    0, 30, 1, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::HeadlessGame drive(test::GameStart::MidDrive);
    GameState& state = drive.game.state;
    state.ownYardLine = c.own;
    state.oppYardLine = c.opp;
    state.inOpponentHalf = c.inOpponentHalf;
    state.yardsToGo = c.yardsToGo;
    state.showYardsToGo = c.showYardsToGo;
    drive.host.console.locate(11, 20);
    // Leaves text of an earlier play on the screen, to prove that the preparation blanks it.
    drive.host.console.print("OLD PLAY");
    // This phase returns its successor directly, so it needs no runToCompletion.
    EXPECT_EQ(runMenuPrep(drive.game), Phase::PlayMenu);
    EXPECT_EQ(state.ownYardLine, c.ownAfter);
    EXPECT_EQ(state.oppYardLine, c.oppAfter);
    EXPECT_EQ(state.inOpponentHalf, c.inOpponentHalfAfter);
    EXPECT_EQ(state.showYardsToGo, c.showAfter);
    EXPECT_EQ(drive.textAt(11, 20, 8), "        ");
  }
}

}  // namespace
}  // namespace qx
