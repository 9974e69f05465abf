// Start-up, the new-game sequence, the intro screen and the opening kickoff.
#include <gtest/gtest.h>

#include "game/phases.h"
#include "tests/support/fixture.h"
#include "tests/support/forced_rolls.h"
#include "tests/support/headless_game.h"

namespace qx {
namespace {

using test::rngGiving;
using test::screenDump;

// Runs start-up and then the new-game phase on one game, because the first-game scores depend on
// the game number that start-up sets back to 0.
TEST(NewGame, FirstGameOfEveryRunStarts42To36ThenReseedsFromTheClock) {
  test::HeadlessGame drive(test::GameStart::MidDrive);
  drive.host.clock.time = {2024, 3, 5, 10, 30, 1, 50};  // 37801.5 s: 12600.5 rounds to 12600
  Game& game = drive.game;
  // A leftover count, so that the 0 expected after start-up can only come from a reset.
  game.day.gameNumber = 41;
  EXPECT_EQ(runStartUp(game), Phase::NewGame);
  EXPECT_EQ(game.day.gameNumber, 0);
  EXPECT_EQ(game.day.speedFactor, 7);
  EXPECT_EQ(game.day.speedMarker, 5);

  GameState& state = game.state;
  // The fields checked after the new game get values other than their starting ones, so a field
  // that the reset forgets shows up as a failure.
  state = GameState{};
  state.ownYardLine = 33;
  state.oppYardLine = 12;
  state.inOpponentHalf = true;
  state.showYardsToGo = false;
  state.down = 4;
  state.yardsToGo = 3;
  state.passYards = 120;
  state.completions = state.attempts = state.touchdownPasses = state.interceptions = 5;
  state.playsRun = 9;
  state.sacks = state.sackYards = 2;
  EXPECT_EQ(runNewGame(game), Phase::Intro);
  EXPECT_EQ(state.computerScore, 42);
  EXPECT_EQ(state.playerScore, 36);
  EXPECT_EQ(game.day.gameNumber, 1);
  // Multiplying by 65537 puts the same 16-bit number in both halves of the seed: 12600 * 65536 +
  // 12600.
  EXPECT_EQ(drive.rng.seed(), 12600u * 65537u);
  EXPECT_EQ(state.ownYardLine, 0);
  EXPECT_EQ(state.oppYardLine, 0);
  EXPECT_FALSE(state.inOpponentHalf);
  EXPECT_TRUE(state.showYardsToGo);
  EXPECT_EQ(state.down, 1);
  EXPECT_EQ(state.yardsToGo, 10);
  for (int16_t counter : {state.passYards, state.completions, state.attempts, state.touchdownPasses,
                          state.interceptions, state.playsRun}) {
    EXPECT_EQ(counter, 0);
  }
  EXPECT_EQ(state.sacks, 0);
  EXPECT_EQ(state.sackYards, 0);
}

// With playingAgain set, the phase goes straight to the kickoff, adds one to the game number and
// leaves the day's wins alone.
TEST(NewGame, ReplaySkipsTheIntroAndKeepsCounting) {
  test::HeadlessGame drive(test::GameStart::MidDrive);
  drive.game.day.playingAgain = true;
  drive.game.day.gameNumber = 3;
  drive.game.day.dayWins = 2;
  // Each pair is a range and the zero-based draw to give for it. The lowest draw out of 36 makes
  // the computer's score 9, and the player starts six behind at 3.
  drive.rng = rngGiving({{36, 0}});
  EXPECT_EQ(runNewGame(drive.game), Phase::Kickoff);
  EXPECT_EQ(drive.game.state.computerScore, 9);
  EXPECT_EQ(drive.game.state.playerScore, 3);
  EXPECT_EQ(drive.game.day.gameNumber, 4);
  EXPECT_EQ(drive.game.day.dayWins, 2);
}

TEST(Intro, ShowsTheWelcomeWaitsForAKeyThenClears) {
  test::HeadlessGame drive(test::GameStart::MidDrive);
  drive.host.terminal.type("x");
  drive.host.terminal.keepPauseFrames(true);
  EXPECT_EQ(runToCompletion(runIntro(drive.game)), Phase::TeamSelection);
  // The welcome is compared through the last presented frame, because the phase has already
  // cleared the console's own screen by the time it returns.
  test::expectFixture("game/intro.screen", screenDump(drive.host.terminal.lastPresented()));
  EXPECT_EQ(drive.host.terminal.keysLeft(), 0u);
  EXPECT_EQ(screenDump(drive.screen()), screenDump(Screen{}));
  EXPECT_EQ(drive.host.console.attribute(), 7);
}

// One kickoff roll from 1 to 100 and what it must leave behind. The message is expected in row 24
// from the given column, and cleared tells whether it is gone once the phase ends.
struct KickCase {
  int roll;
  Phase next;
  int16_t ownYardLine;
  // Both come from where the ball ends up, not from the raw roll: a touchback on 75 gives a return
  // of 20 and a drive of 100 - 20 = 80.
  float kickReturnRoll, driveLength;
  int column;
  const char* message;
  // Compared with the recorded pause counts, so 750 * 7 means a single wait of 5,250.
  long pause;
  bool cleared;
};

// The rolls sit on both sides of each boundary: 74 is a return, 75 to 95 are touchbacks at the 20,
// 96 to 99 are returns again, and 100 is a touchdown.
TEST(Kickoff, EveryRollClassPlacesTheBallWithItsMessage) {
  // clang-format off
  const KickCase cases[] = {
      // roll next               own  return drive col message                                           pause  cleared
      {1,   Phase::DriveCheck,    1,   1, 99, 27, "KICKOFF RETURNED FOR 1 YARDS.",                      750 * 7, false},
      {74,  Phase::DriveCheck,   74,  74, 26, 27, "KICKOFF RETURNED FOR 74 YARDS.",                     750 * 7, false},
      {75,  Phase::DriveCheck,   20,  20, 80, 23, "BALL DOWNED IN THE END ZONE - TOUCHBACK.",          1000 * 7, true},
      {95,  Phase::DriveCheck,   20,  20, 80, 23, "BALL DOWNED IN THE END ZONE - TOUCHBACK.",          1000 * 7, true},
      {96,  Phase::DriveCheck,   96,  96,  4, 27, "KICKOFF RETURNED FOR 96 YARDS.",                     750 * 7, false},
      {97,  Phase::DriveCheck,   97,  97,  3, 27, "KICKOFF RETURNED FOR 97 YARDS.",                     750 * 7, false},
      {99,  Phase::DriveCheck,   99,  99,  1, 27, "KICKOFF RETURNED FOR 99 YARDS.",                     750 * 7, false},
      {100, Phase::ExtraPoint,    0, 100,  0, 17, "THE FALCONS RETURNED THE KICKOFF FOR A TOUCHDOWN !", 1000 * 7, false},
  };
  // clang-format on
  for (const KickCase& c : cases) {
    SCOPED_TRACE(c.roll);
    test::HeadlessGame drive(test::GameStart::MidDrive);
    GameState& state = drive.game.state;
    // Set beforehand to prove that the kickoff clears it. It stays false even for roll 100, which
    // scores and moves on to the extra point.
    state.touchdownScored = true;
    // The first draw sets the seconds on the clock. The second is zero-based, so roll 75 is given
    // as 74.
    drive.rng = rngGiving({{60, 25}, {100, c.roll - 1}});
    drive.host.terminal.keepPauseFrames(true);
    EXPECT_EQ(runToCompletion(runKickoff(drive.game)), c.next);
    EXPECT_EQ(state.ownYardLine, c.ownYardLine);
    EXPECT_EQ(state.kickReturnRoll, c.kickReturnRoll);
    EXPECT_EQ(state.driveLength, c.driveLength);
    EXPECT_FALSE(state.touchdownScored);
    EXPECT_EQ(state.minutesLeft, 1);
    // A return for a touchdown uses up seven seconds, 25 - 7 = 18, while the other results leave
    // the drawn time as it is.
    EXPECT_EQ(state.secondsLeft, c.roll == 100 ? 18 : 25);
    // The touchdown adds six points to the 36 the player starts with, which ties the computer's
    // 42.
    EXPECT_EQ(state.playerScore, c.roll == 100 ? 42 : 36);
    EXPECT_EQ(state.down, 1);
    EXPECT_EQ(state.playsRun, 0);
    EXPECT_EQ(drive.pauseCounts(), std::vector<long>{c.pause});
    // The frame kept during the pause still holds the message, which a touchback wipes before the
    // phase returns.
    const Screen& shown = drive.host.terminal.pauseFrames().at(0);
    const std::string message = c.message;
    std::string onScreen;
    for (size_t i = 0; i < message.size(); ++i) {
      const Cell& cell = shown.at(24, c.column + static_cast<int>(i));
      onScreen += static_cast<char>(cell.ch);
      EXPECT_EQ(cell.attr, 2);
    }
    EXPECT_EQ(onScreen, message);
    // A blank cell to the left shows that the message starts exactly at its column.
    EXPECT_EQ(shown.at(24, c.column - 1).ch, ' ');
    // Reads the live screen after the phase: the first four characters must still match unless the
    // row was cleared.
    EXPECT_EQ(drive.textAt(24, c.column, 4) == message.substr(0, 4), !c.cleared);
  }
}

TEST(Kickoff, ReturnScreen) {
  test::HeadlessGame drive(test::GameStart::MidDrive);
  // 45 seconds on the clock and a roll of 74, so the fixture shows an ordinary return.
  drive.rng = rngGiving({{60, 45}, {100, 73}});
  runToCompletion(runKickoff(drive.game));
  test::expectFixture("game/kickoff_return.screen", screenDump(drive.screen()));
}

// With only 3 seconds drawn, taking off seven gives -4. The minute is not borrowed from, so
// minutesLeft stays at 1 and the seconds are left negative.
TEST(Kickoff, ReturnTouchdownTakesSevenSecondsWithoutMinuteRollover) {
  test::HeadlessGame drive(test::GameStart::MidDrive);
  drive.rng = rngGiving({{60, 3}, {100, 99}});
  EXPECT_EQ(runToCompletion(runKickoff(drive.game)), Phase::ExtraPoint);
  EXPECT_EQ(drive.game.state.minutesLeft, 1);
  EXPECT_EQ(drive.game.state.secondsLeft, -4);
  EXPECT_EQ(drive.game.state.playerScore, drive.game.state.computerScore);
}

}  // namespace
}  // namespace qx
