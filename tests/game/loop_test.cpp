// The whole chain of phases through runGame: start-up to the exit, ending through endProgram.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "console/runtime_error.h"
#include "game/phases.h"
#include "tests/support/headless_game.h"

namespace qx {
namespace {

TEST(GameLoop, RunsFromTheIntroThroughADriveToTheExit) {
  test::HeadlessGame drive;
  // The intro's key, team 7, a sweep, then Esc at the next menu.
  drive.host.terminal.type("x7\rc\x1b");
  drive.host.terminal.keepPauseFrames(true);
  try {
    runToCompletion(runGame(drive.game));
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

// A headless terminal that keeps the screen shown at every key the game reads.
class KeyScreensTerminal : public test::HeadlessTerminal {
 public:
  std::vector<Screen> screensAtKeys;

  Task<> readKeys(KeyQueue& queue, std::chrono::milliseconds timeout, Prompt prompt) override {
    if (timeout == std::chrono::milliseconds::max()) screensAtKeys.push_back(lastPresented());
    co_await HeadlessTerminal::readKeys(queue, timeout, prompt);
  }
};

// The statistics screen, the utilities menu and the display options all lead back to the play
// menu of the same game with nothing used: the same down, distance, clock and ball.
TEST(GameLoop, SideScreensFromThePlayMenuChangeNothingInTheGame) {
  test::BasicHeadlessGame<KeyScreensTerminal> run;
  KeyScreensTerminal& terminal = run.host.terminal;
  Game& game = run.game;
  // The intro's key and team 7; at the menus: "2" and a key; "1" then "4"; "1", "3" and "d";
  // then Esc.
  terminal.type("x7\r2 1413d\x1b");
  EXPECT_THROW(runToCompletion(runGame(game)), ProgramEnd);
  EXPECT_EQ(terminal.keysLeft(), 0u);

  std::vector<std::string> menus;
  for (const Screen& screen : terminal.screensAtKeys) {
    const std::string text = test::screenText(screen);
    if (text.find("QUORVANDELISTRAX - PLAY MENU") != std::string::npos) menus.push_back(text);
  }
  ASSERT_EQ(menus.size(), 4u);
  for (size_t i = 1; i < menus.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(menus[i], menus[0]);
  }
  EXPECT_EQ(game.state.playsRun, 0);
  EXPECT_EQ(game.state.down, 1);
  EXPECT_EQ(game.state.yardsToGo, 10);
}

// Each wait names the prompt of the screen it serves, so that a host can offer its keys.
TEST(GameLoop, EveryWaitNamesItsPrompt) {
  test::HeadlessGame drive;
  // The intro, team 7, the Q.B. stats and a key, the speed screen and Enter, the display
  // options with the current team and the overall results, then Esc.
  drive.host.terminal.type("x7\r2 11\r3a b d\x1b");
  EXPECT_THROW(runToCompletion(runGame(drive.game)), ProgramEnd);
  EXPECT_EQ(drive.host.terminal.keysLeft(), 0u);
  using enum Prompt;
  const std::vector<Prompt> expected = {
      AnyKey,   TeamNumber,     TeamNumber, PlayMenu,       AnyKey,
      PlayMenu, UtilitiesMenu,  SpeedBar,   UtilitiesMenu,  DisplayOptions,
      AnyKey,   DisplayOptions, AnyKey,     DisplayOptions, PlayMenu,
  };
  EXPECT_EQ(drive.host.terminal.prompts(), expected);
}

}  // namespace
}  // namespace qx
