// Thousands of random drives on the headless console: every play counts once, the clock never runs
// backwards, the ball is in one of its menu forms at every menu, and every drive ends.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "game/phases.h"
#include "tests/support/headless_game.h"

namespace qx {
namespace {

// A clock of -1:00 counts as -60, so a play that runs the time out still compares as later.
int clockSeconds(const GameState& state) {
  return state.minutesLeft * 60 + state.secondsLeft;
}

// At a menu one side holds 1 to 50 and the other holds exactly 0, matching the half flag. Either
// side may hold the 50.
bool ballInAMenuForm(const GameState& state) {
  const bool ownHalf = !state.inOpponentHalf && state.oppYardLine == 0 && state.ownYardLine >= 1 &&
                       state.ownYardLine <= 50;
  const bool computerHalf = state.inOpponentHalf && state.ownYardLine == 0 &&
                            state.oppYardLine >= 1 && state.oppYardLine <= 50;
  return ownHalf || computerHalf;
}

TEST(RandomDrives, KeepTheirInvariantsAndAllEnd) {
  constexpr int kDrives = 10000;
  constexpr int kMostPlays = 200;
  constexpr char kPlays[] = "ABCDEFGHIJKLabcdefghijkl";
  constexpr char kIgnored[] = "03456789 \rzM";
  // The fixed seed here and the drive number as the game's own seed make a failing drive
  // repeatable.
  std::mt19937 pick(20240305);
  int plays = 0;
  for (int drive = 0; drive < kDrives; ++drive) {
    test::HeadlessGame game(test::GameStart::MidDrive);
    game.rng.reseed(static_cast<int16_t>(drive));
    GameState& state = game.game.state;
    Phase phase = runToCompletion(runKickoff(game.game));
    int playsThisDrive = 0;
    // A kickoff or play that leads elsewhere, such as to a turnover, ends the loop without another
    // drive check.
    while (phase == Phase::DriveCheck) {
      phase = runToCompletion(runDriveCheck(game.game));
      if (phase != Phase::MenuPrep) break;
      ASSERT_EQ(runMenuPrep(game.game), Phase::PlayMenu);
      ASSERT_TRUE(ballInAMenuForm(state))
          << "drive " << drive << ": own " << state.ownYardLine << " opp " << state.oppYardLine
          << " in " << state.inOpponentHalf;
      ASSERT_GE(state.down, 1);
      ASSERT_LE(state.down, 4);
      ASSERT_GE(state.yardsToGo, 1);
      // About a quarter of the menus get a useless key first, which the menu must skip without
      // counting a play. The divisors 12 and 24 are the string lengths and must change with them.
      if (pick() % 4 == 0) game.host.terminal.type(std::string(1, kIgnored[pick() % 12]));
      game.host.terminal.type(std::string(1, kPlays[pick() % 24]));
      const int16_t playsBefore = state.playsRun;
      const int clockBefore = clockSeconds(state);
      phase = runToCompletion(runPlayMenu(game.game));
      ASSERT_EQ(state.playsRun, playsBefore + 1) << "drive " << drive;
      ASSERT_LE(clockSeconds(state), clockBefore) << "drive " << drive;
      ASSERT_LT(++playsThisDrive, kMostPlays) << "drive " << drive << " does not end";
      // Drops what the terminal recorded, which would otherwise pile up over the whole drive.
      game.host.terminal.clearRecords();
    }
    ASSERT_TRUE(phase == Phase::LostGame || phase == Phase::Turnover || phase == Phase::ExtraPoint)
        << "drive " << drive;
    plays += playsThisDrive;
  }
  // Guards against a run in which hardly any drive reaches a menu and the checks above prove
  // little.
  EXPECT_GT(plays, kDrives);
}

}  // namespace
}  // namespace qx
