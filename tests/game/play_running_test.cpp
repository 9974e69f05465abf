// The running plays A-E through resolvePlay: the draw, the message, one down and one clock run-off
// per play, nothing for the quarterback, and the end reverse's fumble.
#include <gtest/gtest.h>

#include <string>

#include "game/phases.h"
#include "game/resolve.h"
#include "plays/catalogue.h"
#include "tests/support/fixture.h"
#include "tests/support/forced_rolls.h"
#include "tests/support/headless_game.h"

namespace qx {
namespace {

using test::rngGiving;

// Runs row `row` of `table` through the play menu's call, with a clock run-off of 4 seconds.
Phase play(test::HeadlessGame& drive, const PlayTable& table, int row) {
  // The row is forced by its zero-based index and the second roll fixes the run-off, so every
  // figure the tests compare is known beforehand.
  drive.rng = rngGiving({{static_cast<int>(table.outcomes.size()), row - 1}, {10, 0}});
  // Frames are kept only if this is set before the play runs, and the tests below read the result
  // from them.
  drive.host.terminal.keepPauseFrames(true);
  return runToCompletion(resolvePlay(drive.game, table));
}

// Reads back as many cells of row 11 as the message is long, starting at the column the row itself
// names, so a message drawn in the wrong place does not match.
std::string messageShown(const Screen& screen, const PlayOutcome& row) {
  std::string text;
  for (size_t i = 0; i < row.message.size(); ++i) {
    text += static_cast<char>(screen.at(11, row.column + static_cast<int>(i)).ch);
  }
  return text;
}

TEST(RunningPlays, EveryRowUsesOneDownAndNeverCountsForTheQuarterback) {
  for (const PlayTable* table :
       {&kDrawPlay, &kOffTackle, &kSweep, &kEndReverse, &kQuarterbackKeeper}) {
    EXPECT_EQ(table->family, PlayFamily::Running);
    for (int row = 1; row <= static_cast<int>(table->outcomes.size()); ++row) {
      const PlayOutcome& outcome = table->outcomes[static_cast<size_t>(row - 1)];
      SCOPED_TRACE(std::string(outcome.message));
      test::HeadlessGame drive(test::GameStart::MidDrive);
      drive.placeBall(40, 0);
      GameState& state = drive.game.state;
      // Starting from true makes the flag tell the two endings apart: a run that is completed must
      // clear it, and a fumble must leave it as it was.
      state.lastPlayWasPass = true;
      const bool fumble = outcome.kind == OutcomeKind::Fumble;
      EXPECT_EQ(play(drive, *table, row), fumble ? Phase::Turnover : Phase::DriveCheck);
      EXPECT_EQ(state.playsRun, 1);
      EXPECT_EQ(state.passYards, 0);
      EXPECT_EQ(state.attempts, 0);
      EXPECT_EQ(state.completions, 0);

      // The frame of the first pause shows the result while it is on display. at() throws if there
      // is no frame, which fails the test cleanly.
      const Screen& shown = drive.host.terminal.pauseFrames().at(0);
      EXPECT_EQ(messageShown(shown, outcome), outcome.message);
      EXPECT_EQ(shown.at(11, outcome.column).attr, 4);
      // The top left cell carries the colour too, so it belongs to the screen and not just to the
      // message.
      EXPECT_EQ(shown.at(1, 1).attr, 4);
      // A fumble returns before any bookkeeping of the ball: position, down, clock and pass flag
      // stay as they were. It also takes the longer pause, 1000 units against 600, and leaves the
      // play's colour set for the screen that follows.
      if (fumble) {
        EXPECT_EQ(state.turnoverKind, TurnoverKind::Fumble);
        EXPECT_EQ(state.ownYardLine, 40);
        EXPECT_EQ(state.down, 1);
        EXPECT_EQ(state.secondsLeft, 30);
        EXPECT_TRUE(state.lastPlayWasPass);
        EXPECT_EQ(drive.pauseCounts(), std::vector<long>{1000 * 7});
        EXPECT_EQ(drive.host.console.attribute(), 4);
        continue;
      }
      // The catalogue stores a loss as a positive number of yards, so the sign comes from the kind
      // of row. A loss of 11 from the own 40 gives the 29, with second and 21.
      const int moved = outcome.kind == OutcomeKind::Gain ? outcome.yards : -outcome.yards;
      EXPECT_EQ(state.ownYardLine, 40 + moved);
      // Each case starts at first and 10, so 10 yards or more earn a new first down and anything
      // less leaves 10 - moved to go on second down.
      EXPECT_EQ(state.down, moved >= 10 ? 1 : 2);
      EXPECT_EQ(state.yardsToGo, moved >= 10 ? 10 : 10 - moved);
      EXPECT_EQ(state.secondsLeft, 26);
      EXPECT_FALSE(state.lastPlayWasPass);
      EXPECT_EQ(drive.pauseCounts(), std::vector<long>{600 * 7});
      EXPECT_EQ(drive.host.console.attribute(), 7);
    }
  }
}

TEST(RunningPlays, ResultScreen) {
  test::HeadlessGame drive(test::GameStart::MidDrive);
  drive.placeBall(30, 0);
  play(drive, kSweep, 1);
  test::expectFixture("game/play_result_sweep.screen",
                      test::screenDump(drive.host.terminal.pauseFrames().at(0)));
}

TEST(RunningPlays, PauseFollowsTheSpeedSetting) {
  test::HeadlessGame drive(test::GameStart::MidDrive);
  drive.placeBall(30, 0);
  drive.game.day.speedFactor = 32;
  play(drive, kOffTackle, 1);
  // The pause grows in step with the factor: 600 x 32 = 19200 units, against 600 x 7 = 4200 at the
  // setting the other tests use.
  EXPECT_EQ(drive.pauseCounts(), std::vector<long>{600 * 32});
}

// What the drive check makes of a run that leaves the field of play.
TEST(RunningPlays, RunsIntoEitherEndZone) {
  // The goal line itself counts as reached in both directions. From the computer's 31 a gain of 31
  // ends at 0 and scores, and from the own 9 a loss of 9 ends at 0 and is a safety. Both leave the
  // two yard lines at 0, so the drive check needs more than those numbers to tell them apart.
  struct Case {
    const char* name;
    const PlayTable& table;
    int row;
    int16_t own, opp;
    Phase next;
  };
  const Case cases[] = {
      {"21-yard sweep from the computer's 15", kSweep, 10, 0, 15, Phase::ExtraPoint},
      {"31-yard end reverse from the computer's 31", kEndReverse, 1, 0, 31, Phase::ExtraPoint},
      {"11-yard end reverse loss from the own 8", kEndReverse, 4, 8, 0, Phase::LostGame},
      {"9-yard sweep loss from the own 9", kSweep, 6, 9, 0, Phase::LostGame},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::HeadlessGame drive(test::GameStart::MidDrive);
    drive.placeBall(c.own, c.opp);
    GameState& state = drive.game.state;
    state.minutesLeft = 0;
    // The run-off of 4 seconds uses up the 3 that are left, so these cases also show that a
    // touchdown or a safety on the last play comes before the end of the time.
    state.secondsLeft = 3;
    ASSERT_EQ(play(drive, c.table, c.row), Phase::DriveCheck);
    EXPECT_EQ(runToCompletion(runDriveCheck(drive.game)), c.next);
    EXPECT_EQ(state.passYards, 0);
    EXPECT_EQ(state.touchdownPasses, 0);
    EXPECT_EQ(state.attempts, 0);
    if (c.next == Phase::LostGame) {
      EXPECT_EQ(state.lossReason, LossReason::Safety);
      // A safety adds 2 to the computer's 42, and the touchdown below adds 6 to the player's 36,
      // before any extra point.
      EXPECT_EQ(state.computerScore, 44);
    } else {
      EXPECT_EQ(state.playerScore, 42);
    }
  }
}

TEST(RunningPlays, EndReverseFumbleEndsTheGameAnywhere) {
  struct Case {
    int16_t own, opp, down;
  };
  // The cases are the own 1, midfield on fourth down and the computer's 2. The fumble must not use
  // up a down or reach the drive check in any of them.
  for (const Case& c : {Case{1, 0, 1}, Case{50, 0, 4}, Case{0, 2, 3}}) {
    // One of the two is 0, so the sum is simply the yard line.
    SCOPED_TRACE(c.own + c.opp);
    test::HeadlessGame drive(test::GameStart::MidDrive);
    drive.placeBall(c.own, c.opp);
    drive.game.state.down = c.down;
    EXPECT_EQ(play(drive, kEndReverse, 10), Phase::Turnover);
    EXPECT_EQ(drive.game.state.down, c.down);
    EXPECT_EQ(drive.game.state.ownYardLine, c.own);
    EXPECT_EQ(drive.game.state.oppYardLine, c.opp);
  }
}

}  // namespace
}  // namespace qx
