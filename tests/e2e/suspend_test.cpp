// Stopping and holding the program: Ctrl-Z and SIGTSTP give the terminal back until SIGCONT,
// a stop after the end leaves the terminal alone, and while the window is too small no key acts
// and no time passes for the program.

#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "tests/e2e/game_run.h"
#include "tests/e2e/harness.h"

namespace qx::e2e {
namespace {

using Time = std::chrono::steady_clock::time_point;

Time now() {
  return std::chrono::steady_clock::now();
}

// The console driver as a shell's job, so that a stop really stops it.
Session driverJob(const char* mode, SessionOptions options = {}) {
  return Session({QX_CONSOLE_DRIVER, mode}, std::move(options.withJobControl()));
}

// The keys mode takes keys once "a" has been echoed.
bool keysModeReady(Session& s) {
  s.send("a");
  return s.waitForText("K 97");
}

// What a shell needs to find after a stop or the end: its own modes and the main screen.
void expectTerminalGivenBack(const Session& s) {
  EXPECT_TRUE(s.ttyModesAsAtStart()) << "tty modes not restored";
  EXPECT_FALSE(s.altScreenActive());
  EXPECT_TRUE(s.cursorVisible());
  EXPECT_TRUE(s.penIsDefault()) << "attributes left set";
}

// The alternate screen is back and `text` has been written again since byte `from`.
bool redrawnSince(const Session& s, size_t from, std::string_view text) {
  return s.altScreenActive() && s.output().find(text, from) != std::string::npos;
}

testing::AssertionResult waitStopped(Session& s) {
  if (s.waitUntil([&] { return s.stopped(); })) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "not stopped; screen:\n" << s.screenText();
}

TEST(Suspend, CtrlZOrSigtstpAtAKeyPromptGivesTheTerminalBackAndRedrawsOnContinue) {
  for (const std::string way : {"Ctrl-Z", "SIGTSTP"}) {
    SCOPED_TRACE(way);
    Session s = driverJob("keys");
    ASSERT_TRUE(keysModeReady(s)) << s.screenText() << s.stderrText();
    if (way == "Ctrl-Z") {
      s.send("\x1a");
    } else {
      s.signal(SIGTSTP);
    }
    ASSERT_TRUE(waitStopped(s));
    s.waitQuiet();
    expectTerminalGivenBack(s);

    const size_t stoppedAt = s.bytesReceived();
    s.signal(SIGCONT);
    ASSERT_TRUE(s.waitUntil([&] { return redrawnSince(s, stoppedAt, "K 97"); })) << s.screenText();
    EXPECT_FALSE(s.ttyModesAsAtStart()) << "the program's modes were not put back";
    ASSERT_TRUE(s.send("b") && s.waitForText("K 98")) << s.screenText();
    EXPECT_FALSE(s.containsText("K 26")) << "Ctrl-Z reached the program as a key";
    s.send("q");
    EXPECT_EQ(s.waitExit(), ExitStatus::exited(0)) << s.stderrText();
    expectTerminalGivenBack(s);
  }
}

TEST(Suspend, KeysTypedBeforeCtrlZInOneReadAreKeptInOrder) {
  Session s = driverJob("keys");
  ASSERT_TRUE(keysModeReady(s)) << s.screenText() << s.stderrText();
  s.send(
      "b\x1a"
      "c");
  ASSERT_TRUE(waitStopped(s));
  s.signal(SIGCONT);
  ASSERT_TRUE(s.waitForText("K 99")) << s.screenText();
  EXPECT_TRUE(s.containsText("K 98"));
  s.send("q");
  EXPECT_EQ(s.waitExit(), ExitStatus::exited(0)) << s.stderrText();
}

// At 10:02:15 the first play menu has the clock at 1:20 and the ball on the Broncos' 47.
constexpr const char* kMenuTime = "2024-03-05 10:02:15";

TEST(Suspend, TheGameComesBackToTheSameScreenAfterCtrlZ) {
  GameFolder folder;
  folder.seededWithTeamsInit();
  Session s({QX_GAME_BINARY}, folder.frozenAt(kMenuTime).withJobControl());
  ASSERT_TRUE(chooseTeam(s, "7"));
  const std::string menu = s.gameScreenDump();
  s.send("\x1a");
  ASSERT_TRUE(waitStopped(s));
  s.waitQuiet();
  expectTerminalGivenBack(s);
  const size_t stoppedAt = s.bytesReceived();
  s.signal(SIGCONT);
  ASSERT_TRUE(s.waitUntil([&] { return redrawnSince(s, stoppedAt, "PLAY MENU"); }, kGameWait));
  ASSERT_TRUE(waitMenu(s));
  s.waitQuiet();
  EXPECT_EQ(s.gameScreenDump(), menu);
  EXPECT_TRUE(sendAndWait(s, "a", "DRAW PLAY GOOD FOR 5 YARD GAIN")) << "the menu takes no keys";
}

// Started as a session leader, as by a terminal window without a shell, nobody could continue
// the program: the kernel drops the stop and the program goes on with its screen back.
TEST(Suspend, CtrlZWithoutJobControlGoesOnAtOnce) {
  Session s({QX_CONSOLE_DRIVER, "keys"});
  ASSERT_TRUE(keysModeReady(s)) << s.screenText() << s.stderrText();
  s.send("\x1a");
  ASSERT_TRUE(s.send("b") && s.waitForText("K 98")) << s.screenText();
  EXPECT_TRUE(s.altScreenActive());
  EXPECT_TRUE(s.containsText("K 97"));
  EXPECT_FALSE(s.ttyModesAsAtStart());
  s.send("q");
  EXPECT_EQ(s.waitExit(), ExitStatus::exited(0)) << s.stderrText();
}

// A pause of 2 s (console_driver pause) stopped after 0.6 s for 1.5 s: the time stopped does not
// count, so "DONE" comes about 1.4 s after SIGCONT.
TEST(Suspend, APauseStoppedMidwayWaitsOnlyItsRemainingTimeAfterContinuing) {
  Session s = driverJob("pause");
  ASSERT_TRUE(s.waitForText("PAUSE"));
  const Time start = now();
  s.waitUntil([] { return false; }, 600ms);
  s.signal(SIGTSTP);
  ASSERT_TRUE(waitStopped(s));
  const Time stopped = now();
  s.waitUntil([] { return false; }, 1500ms);
  EXPECT_TRUE(s.stopped());
  expectTerminalGivenBack(s);
  const size_t stoppedAt = s.bytesReceived();
  s.signal(SIGCONT);
  const Time continued = now();
  ASSERT_TRUE(s.waitUntil([&] { return redrawnSince(s, stoppedAt, "PAUSE"); })) << s.screenText();
  ASSERT_TRUE(s.waitForText("DONE", 10s)) << s.screenText();
  const auto running = (stopped - start) + (now() - continued);
  EXPECT_GE(running, 1900ms);
  EXPECT_LT(running, 2700ms);
  EXPECT_EQ(s.waitExit(), ExitStatus::exited(0)) << s.stderrText();
  expectTerminalGivenBack(s);
}

// endwin is held for 1.5 s after it has done its work, and the stop arrives in that time: the
// program may stop once it has ended, but nothing may take the terminal back to its modes.
TEST(Suspend, AStopAfterTheScreenHasEndedLeavesTheTerminalAsItWas) {
  Session s = driverJob("keys", SessionOptions{}.withEnv("LD_PRELOAD", QX_SLOW_ENDWIN));
  ASSERT_TRUE(keysModeReady(s)) << s.screenText() << s.stderrText();
  s.send("q");
  ASSERT_TRUE(s.waitUntil([&] { return !s.altScreenActive(); })) << s.screenText();
  s.signal(SIGTSTP);
  if (s.waitUntil([&] { return s.stopped(); }, 3s)) {
    s.waitQuiet();
    expectTerminalGivenBack(s);
    s.signal(SIGCONT);
  }
  EXPECT_EQ(s.waitExit(), ExitStatus::exited(0)) << s.stderrText();
  expectTerminalGivenBack(s);
  EXPECT_TRUE(s.containsText("K 113")) << s.screenText();
}

TEST(SizeNotice, AKeyTypedWhileTheNoticeShowsIsNotActedOn) {
  GameRun run(kMenuTime);
  Session& s = run.session;
  ASSERT_TRUE(chooseTeam(s, "7"));
  const std::string menu = s.gameScreenDump();

  s.resize(70, 20);
  ASSERT_TRUE(s.waitForText("at least 80 x 25")) << s.screenText();
  s.send("A");
  s.waitQuiet(500ms);
  s.resize(80, 25);
  ASSERT_TRUE(waitMenu(s));
  s.waitQuiet(500ms);
  EXPECT_EQ(s.gameScreenDump(), menu) << "the game did not stay at its menu";

  EXPECT_TRUE(sendAndWait(s, "a", "DRAW PLAY GOOD FOR 5 YARD GAIN")) << "the menu takes no keys";
}

// The 2 s pause of console_driver pause, hidden after 0.6 s for 2.5 s: it goes on with its
// remaining 1.4 s once the window is large enough.
TEST(SizeNotice, APauseStandsStillWhileTheNoticeShows) {
  Session s({QX_CONSOLE_DRIVER, "pause"});
  ASSERT_TRUE(s.waitForText("PAUSE"));
  const Time start = now();
  s.waitUntil([] { return false; }, 600ms);
  s.resize(70, 20);
  ASSERT_TRUE(s.waitForText("at least 80 x 25")) << s.screenText();
  const Time hidden = now();
  s.waitUntil([] { return false; }, 2500ms);
  s.resize(80, 25);
  const Time shown = now();
  ASSERT_TRUE(s.waitForText("DONE", 10s)) << s.screenText();
  const auto running = (hidden - start) + (now() - shown);
  EXPECT_GE(running, 1900ms);
  EXPECT_LT(running, 2700ms);
  EXPECT_EQ(s.waitExit(), ExitStatus::exited(0)) << s.stderrText();
}

}  // namespace
}  // namespace qx::e2e
