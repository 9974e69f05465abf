// The whole chain of phases through runGame: start-up to the exit, ending through endProgram.
#include <gtest/gtest.h>

#include "console/runtime_error.h"
#include "game/phases.h"
#include "tests/support/drive_game.h"

namespace qx {
namespace {

TEST(GameLoop, RunsFromTheIntroThroughADriveToTheExit) {
  test::DriveGame drive;
  drive.game.day = DayTotals{};
  drive.game.state = GameState{};
  // The intro's key, team 7, a sweep, then Esc at the next menu.
  drive.host.terminal.type("x7\rc\x1b");
  drive.host.terminal.keepPauseFrames(true);
  try {
    runGame(drive.game);
    FAIL() << "runGame returned";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, 0);
  }
  EXPECT_EQ(drive.host.terminal.keysLeft(), 0u);
  EXPECT_EQ(drive.game.day.gameNumber, 1);
  EXPECT_EQ(drive.game.day.teamNumber, 7);
  EXPECT_EQ(drive.game.state.computerScore, 42);
  EXPECT_EQ(drive.game.state.playerScore, 36);
  EXPECT_EQ(drive.game.state.playsRun, 1);
  EXPECT_EQ(drive.opener.writes, 1);

  bool kickoffShown = false, sweepShown = false;
  for (const Screen& frame : drive.host.terminal.pauseFrames()) {
    kickoffShown |= frame.at(24, 27).ch == 'K' || frame.at(24, 23).ch == 'B';
    sweepShown |= frame.at(11, 1).attr == 4;
  }
  EXPECT_TRUE(kickoffShown);
  EXPECT_TRUE(sweepShown);
}

}  // namespace
}  // namespace qx
