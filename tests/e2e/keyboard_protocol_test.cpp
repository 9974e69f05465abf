// The progressive keyboard protocol on the real console: asked at start, its disambiguate flag
// pushed on a terminal that answers and given back on every way out and around a stop; the
// Esc timeout everywhere else.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"

namespace qx::e2e {
namespace {

// The device attributes request follows the flags query because terminals without the protocol
// commonly answer it too: its reply arriving alone shows that no flags answer is coming.
constexpr std::string_view kQuery = "\x1b[?u\x1b[c";
constexpr std::string_view kPush = "\x1b[>1u";

// A long Esc timeout, so that an Esc decided by the timer shows as a slow one.
SessionOptions answeringTerminal() {
  // The 3000 ms stand far above the 500 ms allowed for Esc below, so an Esc that waited for the
  // timer cannot pass. The harness drops an inherited ESCDELAY but applies this one afterwards.
  return SessionOptions{}
      .withTerminalAnswers(TerminalAnswers::KeyboardProtocol)
      .withEnv("ESCDELAY", "3000");
}

// The driver shows a key's code after "K", and 'a' is 97. A plain letter does not depend on the
// Esc timer, and once it shows, start-up no longer counts in the timings that follow.
bool keysModeReady(Session& s) {
  s.send("a");
  return s.waitForText("K 97");
}

// Each screen has its own stack, so a pop sent after leaving the alternate screen would miss the
// flag pushed there. The stacks are kept for TerminalAnswers::KeyboardProtocol only; with other
// answers this check would prove nothing.
void expectFlagsGivenBack(const Session& s) {
  EXPECT_EQ(s.keyboardFlags(false), std::vector<int>{}) << "main screen";
  EXPECT_EQ(s.keyboardFlags(true), std::vector<int>{}) << "alternate screen";
}

TEST(KeyboardProtocol, ATerminalThatAnswersGivesEscAtOnceAndGetsItsFlagsBackOnEveryWayOut) {
  for (const std::string way : {"q", "SIGTERM", "SIGHUP"}) {
    SCOPED_TRACE(way);
    Session s({QX_CONSOLE_DRIVER, "keys"}, answeringTerminal());
    ASSERT_TRUE(keysModeReady(s)) << s.screenText() << s.stderrText();
    // The first and last positions differ as soon as the query occurs twice.
    EXPECT_EQ(s.output().find(kQuery), s.output().rfind(kQuery)) << "asked more than once";
    ASSERT_TRUE(s.waitUntil([&] { return s.keyboardFlags(true) == std::vector<int>{1}; }));
    EXPECT_EQ(s.keyboardFlags(false), std::vector<int>{});

    const auto start = std::chrono::steady_clock::now();
    s.send(keys::kEscProtocol);
    ASSERT_TRUE(s.waitForText("K 27", 1s)) << s.screenText();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms);
    // Modifier 5 is 1 plus 4 for Ctrl, so 99;5 must arrive as key 3; keypad Enter must arrive as
    // 13. Shift+A goes last, so once K 65 shows, the two before it can be checked without waiting.
    s.send("\x1b[99;5u\x1b[57414u\x1b[65;2u");  // Ctrl-C, keypad Enter, Shift+A
    EXPECT_TRUE(s.waitForText("K 65")) << s.screenText();
    EXPECT_TRUE(s.containsText("K 3") && s.containsText("K 13")) << s.screenText();

    if (way == "q") {
      s.send("q");
      EXPECT_EQ(s.waitExit(), ExitStatus::exited(0)) << s.stderrText();
    } else {
      s.signal(way == "SIGTERM" ? SIGTERM : SIGHUP);
      // The program is expected to catch the signal, restore the terminal and exit by itself, so
      // the status is Exited with 143 for SIGTERM or 129 for SIGHUP, not Signaled.
      EXPECT_EQ(s.waitExit(), ExitStatus::exited(128 + (way == "SIGTERM" ? SIGTERM : SIGHUP)));
    }
    EXPECT_FALSE(s.altScreenActive());
    expectFlagsGivenBack(s);
  }
}

TEST(KeyboardProtocol, CtrlZInTheProtocolsFormStopsWithTheFlagsPoppedAndPushesThemAgain) {
  // The setter returns a reference to the temporary options; std::move lets the Session parameter
  // take their contents instead of copying them.
  Session s({QX_CONSOLE_DRIVER, "keys"}, std::move(answeringTerminal().withJobControl()));
  ASSERT_TRUE(keysModeReady(s)) << s.screenText() << s.stderrText();
  ASSERT_TRUE(s.waitUntil([&] { return s.keyboardFlags(true) == std::vector<int>{1}; }));
  // In this form Ctrl-Z is an escape sequence, not the byte 26, so the tty raises no SIGTSTP and
  // the program has to recognise the key and stop itself.
  s.send("\x1b[122;5u");
  ASSERT_TRUE(s.waitUntil([&] { return s.stopped(); })) << s.screenText();
  // What the program wrote just before stopping may still be unread in the pty; the screen and the
  // flags are current only after this.
  s.waitQuiet();
  EXPECT_FALSE(s.altScreenActive());
  expectFlagsGivenBack(s);

  s.signal(SIGCONT);
  ASSERT_TRUE(s.waitUntil([&] { return s.keyboardFlags(true) == std::vector<int>{1}; }))
      << s.screenText();
  EXPECT_EQ(s.keyboardFlags(false), std::vector<int>{});
  s.send("b");
  ASSERT_TRUE(s.waitForText("K 98")) << s.screenText();
  // 'b' was sent after Ctrl-Z and has already shown, so a key 26 passed on to the program would
  // have come before it.
  EXPECT_FALSE(s.containsText("K 26")) << "Ctrl-Z reached the program as a key";
  s.send("q");
  EXPECT_EQ(s.waitExit(), ExitStatus::exited(0)) << s.stderrText();
  expectFlagsGivenBack(s);
}

TEST(KeyboardProtocol, ATerminalThatDoesNotAnswerKeepsTheEscTimeout) {
  for (const TerminalAnswers answers :
       {TerminalAnswers::DeviceAttributes, TerminalAnswers::Nothing}) {
    SCOPED_TRACE(answers == TerminalAnswers::Nothing ? "silent" : "device attributes only");
    Session s({QX_CONSOLE_DRIVER, "keys"},
              SessionOptions{}.withTerminalAnswers(answers).withEnv("ESCDELAY", "300"));
    ASSERT_TRUE(keysModeReady(s)) << s.screenText() << s.stderrText();
    EXPECT_NE(s.output().find(kQuery), std::string::npos);
    // A lone Esc may be the start of a longer sequence, so the program holds it until the timer
    // runs out: nothing after 150 ms, K 27 once the 300 ms have passed.
    s.send(keys::kEsc);
    EXPECT_FALSE(s.waitForText("K 27", 150ms));
    EXPECT_TRUE(s.waitForText("K 27", 2s)) << s.screenText();
    s.send("q");
    EXPECT_EQ(s.waitExit(), ExitStatus::exited(0)) << s.stderrText();
    EXPECT_EQ(s.output().find(kPush), std::string::npos) << "pushed the flag unasked";
  }
}

// A valid code whose run stops before its first key wait: it has a game with no reseed.
constexpr const char* kUnfitCode = "AQDLmgEAAAAACdf1vg";

TEST(KeyboardProtocol, TheAnswerToTheQueryNeverReachesTheShellAfterARunWithNoKeyWait) {
  struct Case {
    const char* terminal;
    TerminalAnswers answers;
    Millis late;
  };
  // The delays move the answer from during the run to a time when a program that did not wait for
  // it would be gone. The harness still sends it then, and it would stay in the terminal's input.
  const Case cases[] = {
      {"answers at once", TerminalAnswers::DeviceAttributes, 0ms},
      {"answers late", TerminalAnswers::DeviceAttributes, 60ms},
      {"answers after a run that does not wait has ended", TerminalAnswers::KeyboardProtocol,
       150ms},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.terminal);
    const auto start = std::chrono::steady_clock::now();
    Session s({QX_GAME_BINARY, "--replay", kUnfitCode}, SessionOptions{}
                                                            .withTerminalAnswers(c.answers)
                                                            .withAnswersLate(c.late)
                                                            .withTerminalKeptAfterExit());
    EXPECT_EQ(s.waitExit(), ExitStatus::exited(2)) << s.stderrText();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    // This must come after waitExit(): it first sends the answers still due, then reads what a
    // shell would find.
    EXPECT_EQ(s.inputLeftForShell(), "");
    // Nothing echoed after the restored modes either.
    EXPECT_EQ(s.output().find("^["), std::string::npos) << s.output();
    // "^[" is how a tty echoes an Esc byte, and "1;2c" is the tail of the device attributes
    // answer, so either one in the output would mean an answer was echoed.
    EXPECT_EQ(s.output().find("1;2c"), std::string::npos) << s.output();
  }
}

TEST(KeyboardProtocol, ATerminalThatNeverAnswersHoldsTheEndOnlyBriefly) {
  // The clock starts before the Session, so the one second covers start-up as well as the whole
  // time the program waits for an answer that never comes.
  const auto start = std::chrono::steady_clock::now();
  Session s({QX_GAME_BINARY, "--replay", kUnfitCode},
            SessionOptions{}.withTerminalAnswers(TerminalAnswers::Nothing));
  EXPECT_EQ(s.waitExit(), ExitStatus::exited(2)) << s.stderrText();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
}

}  // namespace
}  // namespace qx::e2e
