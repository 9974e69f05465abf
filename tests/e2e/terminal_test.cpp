// The real console on a real terminal (console_driver in a pty): glyphs, colours, blinking,
// escape safety, placement in the window, keys, pauses and every way out.

#include <gtest/gtest.h>
#include <signal.h>

#include <cstring>
#include <regex>
#include <string>
#include <thread>

#include "tests/e2e/harness.h"
#include "tests/support/fixture.h"

namespace qx::e2e {
namespace {

// Starts the console driver in the mode named, which picks the screen or behaviour under test; the
// options are taken by value so that a chain built from a temporary can be moved into the session.
Session driver(const char* mode, SessionOptions options = {}) {
  return Session({QX_CONSOLE_DRIVER, mode}, std::move(options));
}

// The last code of the glyphs screen is drawn: the whole frame has arrived.
bool glyphsShown(const Session& s, int top = 1, int left = 1) {
  // With sixteen codes to a row, 15 rows down and 14 columns across is code 15 * 16 + 14 = 254,
  // the small square. Code 255 is a blank in code page 437 and could not be told from a cell not
  // yet drawn.
  return s.cell(top + 15, left + 14).glyph == U'\u25A0';
}

// The keys mode takes keys once "a" has been echoed.
bool keysModeReady(Session& s) {
  // 97 is the code of "a". Seeing its echo proves that the program already reads keys and draws,
  // so a signal or a timed key sent next does not land in its start-up.
  s.send("a");
  return s.waitForText("K 97");
}

// Call it after the program has ended: all three are states a program may rightly change while it
// runs, but which would spoil the shell if left behind.
void expectTerminalRestored(const Session& s) {
  EXPECT_FALSE(s.altScreenActive());
  EXPECT_TRUE(s.cursorVisible());
  EXPECT_TRUE(s.penIsDefault()) << "attributes left set";
}

TEST(Terminal, ShowsTheGlyphOfEveryCode) {
  Session s = driver("glyphs");
  ASSERT_TRUE(s.waitUntil([&] { return glyphsShown(s); })) << s.screenText();
  s.waitQuiet();
  test::expectFixture("e2e/glyphs.screen", s.gameScreenDump());
  s.send("x");
  EXPECT_EQ(s.waitExit(), ExitStatus::exited(0));
}

TEST(Terminal, ShowsSixteenForegroundsOnEightBackgroundsWithoutBold) {
  Session s = driver("colors");
  // Row 8, column 16 is the far corner of the grid, background 7 and foreground 15, so the cells
  // before it should be there too.
  ASSERT_TRUE(s.waitUntil([&] { return s.cell(8, 16).glyph == U'X'; }));
  s.waitQuiet();
  for (int bg = 0; bg < 8; ++bg) {
    for (int fg = 0; fg < 16; ++fg) {
      SCOPED_TRACE(testing::Message() << "foreground " << fg << " background " << bg);
      TermCell c = s.cell(1 + bg, 1 + fg);
      EXPECT_EQ(c.glyph, U'X');
      EXPECT_EQ(c.pcForeground(), fg);
      EXPECT_EQ(c.pcBackground(), bg);
      EXPECT_FALSE(c.bold) << "bright colours must be colours 8-15, not bold";
    }
  }
  s.send("x");
  EXPECT_EQ(s.waitExit(), ExitStatus::exited(0));
}

TEST(Terminal, BlinkingCellsToggleAboutTwiceASecondAndSteadyCellsStay) {
  Session s = driver("blink");
  ASSERT_TRUE(s.waitForText("STEADY"));
  int blinkChanges = 0, yellowChanges = 0, steadyChanges = 0;
  // Both texts count as shown at the start, so a first sample that finds one blank is counted as a
  // change.
  bool blinkWasShown = true, yellowWasShown = true;
  auto start = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - start < 1500ms) {
    // The condition never holds, which makes this a 20 ms sampling step: at most about 75 samples
    // in the 1.5 s.
    s.waitUntil([] { return false; }, 20ms);
    TermCell blink = s.cell(1, 1), yellow = s.cell(3, 1);
    bool blinkShown = blink.glyph == U'B', yellowShown = yellow.glyph == U'Y';
    EXPECT_TRUE(blinkShown || blink.glyph == U' ');
    EXPECT_TRUE(yellowShown || yellow.glyph == U' ');
    if (blinkShown) {
      // The foreground is checked just while the letter shows, since the hidden phase is a blank.
      // The background below must stay 0 in both phases.
      EXPECT_EQ(blink.pcForeground(), 7);
    }
    if (yellowShown) {
      EXPECT_EQ(yellow.pcForeground(), 14);
    }
    EXPECT_EQ(blink.pcBackground(), 0);
    blinkChanges += blinkShown != blinkWasShown;
    yellowChanges += yellowShown != yellowWasShown;
    // Unlike the two counters above, this one counts bad samples and not transitions, so a single
    // sample without the text fails the test.
    steadyChanges += s.rowText(2).substr(0, 6) != "STEADY";
    blinkWasShown = blinkShown;
    yellowWasShown = yellowShown;
  }
  // 2 Hz is four changes a second: six in 1.5 s, give or take a scheduling delay.
  SCOPED_TRACE(testing::Message() << blinkChanges << " and " << yellowChanges << " changes");
  EXPECT_GE(blinkChanges, 4);
  EXPECT_LE(blinkChanges, 8);
  EXPECT_GE(yellowChanges, 4);
  EXPECT_LE(yellowChanges, 8);
  EXPECT_EQ(steadyChanges, 0);
  s.send("x");
  EXPECT_EQ(s.waitExit(), ExitStatus::exited(0));
}

TEST(Terminal, EscapeAndBellBytesInCellsShowAsGlyphs) {
  Session s = driver("escape");
  ASSERT_TRUE(s.waitForText("END"));
  s.waitQuiet();
  // substr counts bytes, not glyphs: the arrow and the bullet take three bytes each in UTF-8, and
  // with "[2J" and "END" that makes 12. The arrow stands for ESC (27), the bullet for BEL (7).
  EXPECT_EQ(s.rowText(1).substr(0, 12), "\u2190[2J\u2022END");
  // The raw output is searched because a BEL that got through would leave no mark on the screen.
  EXPECT_EQ(s.output().find('\x07'), std::string::npos) << "a raw BEL reached the terminal";
  s.send("x");
  EXPECT_EQ(s.waitExit(), ExitStatus::exited(0));
}

TEST(Terminal, StandsCentredInALargerWindow) {
  Session s = driver("glyphs", SessionOptions{}.withSize(100, 30));
  int top = s.centredTop(), left = s.centredLeft();
  // Of 100 columns 20 are spare, ten on each side, so the screen starts in column 11. The plain
  // number checks the harness's own arithmetic before the rest relies on it.
  ASSERT_EQ(left, 11);
  ASSERT_TRUE(s.waitUntil([&] { return glyphsShown(s, top, left); })) << s.screenText();
  s.waitQuiet();
  test::expectFixture("e2e/glyphs.screen", s.gameScreenDump(top, left));
  std::string blank(100, ' ');
  // Five rows are spare, two above and three below: the screen takes rows 3 to 27.
  for (int row : {1, 2, 28, 29, 30}) EXPECT_EQ(s.rowText(row), blank) << "row " << row;
  EXPECT_EQ(s.rowText(top).substr(0, 10), std::string(10, ' '));
}

TEST(Terminal, SmallWindowAsksForTheSizeThenRedrawsWhenEnlarged) {
  Session s = driver("glyphs", SessionOptions{}.withSize(70, 20));
  ASSERT_TRUE(s.waitForText("at least 80 x 25")) << s.screenText();
  EXPECT_FALSE(glyphsShown(s));
  s.resize(80, 25);
  ASSERT_TRUE(s.waitUntil([&] { return glyphsShown(s); })) << s.screenText();
  s.waitQuiet();
  test::expectFixture("e2e/glyphs.screen", s.gameScreenDump());
  s.resize(100, 30);
  // The centred position is asked for again on each try, so it follows the new window size.
  EXPECT_TRUE(s.waitUntil([&] { return glyphsShown(s, s.centredTop(), s.centredLeft()); }))
      << s.screenText();
}

// The search resumes one character after each match, so overlapping matches count as well: "aa"
// occurs twice in "aaa".
size_t occurrences(const std::string& text, std::string_view part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(Terminal, AWindowOneRowShortSaysHowToGetItAndAsksTheTerminalOnce) {
  // The xterm control sequence for resizing the text area: 8, then rows, then columns.
  constexpr std::string_view kRequest = "\x1b[8;25;80t";
  Session s = driver("glyphs", SessionOptions{}.withSize(80, 24));
  ASSERT_TRUE(s.waitForText("resize -s 25 80")) << s.screenText();
  EXPECT_TRUE(s.containsText("xterm -geometry 80x25")) << s.screenText();
  EXPECT_TRUE(s.waitForText("Ctrl-C leaves the game here")) << s.screenText();
  s.resize(70, 20);
  ASSERT_TRUE(s.waitForText("This one is 70 x 20")) << s.screenText();
  EXPECT_FALSE(s.containsText("resize -s")) << s.screenText();
  s.resize(80, 24);
  ASSERT_TRUE(s.waitForText("resize -s 25 80")) << s.screenText();
  // The notice for a window one row short has now come up twice. The count covers the session's
  // whole output, so a second request on the way back to 80 x 24 would show here.
  EXPECT_EQ(occurrences(s.output(), kRequest), 1u);

  // This terminal obeys the request, so the glyphs must appear without any resize by the test.
  Session honoured = driver("glyphs", SessionOptions{}.withSize(80, 24).withResizeHonoured());
  ASSERT_TRUE(honoured.waitUntil([&] { return glyphsShown(honoured); })) << honoured.screenText();
  EXPECT_EQ(honoured.rows(), 25);
}

// The request names both sizes, the larger width kept: rxvt reads a size left out as the display's.
TEST(Terminal, TheResizeRequestKeepsTheWindowsWidth) {
  // Each number asked for is the larger of the window's own and the one needed: 70 x 30 keeps its
  // 30 lines and gets 80 columns, while 60 x 10 is raised in both.
  const struct {
    int columns, lines;
    std::string_view request;
  } cases[] = {
      {100, 24, "\x1b[8;25;100t"},
      {70, 30, "\x1b[8;30;80t"},
      {60, 10, "\x1b[8;25;80t"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.columns << " x " << c.lines);
    Session s = driver("glyphs", SessionOptions{}.withSize(c.columns, c.lines));
    ASSERT_TRUE(s.waitForText("at least 80 x 25")) << s.screenText();
    s.waitQuiet();
    EXPECT_EQ(occurrences(s.output(), c.request), 1u);
    // Counting the bare prefix catches a further request that names other sizes, which the count
    // above would miss.
    EXPECT_EQ(occurrences(s.output(), "\x1b[8;"), 1u);
  }
}

// Inside tmux a window one row short has lost it to tmux's status line.
TEST(Terminal, InsideTmuxTheNoticeNamesItsStatusLine) {
  Session s = driver(
      "glyphs", SessionOptions{}.withSize(80, 24).withEnv("TMUX", "/tmp/tmux-1000/default,4242,0"));
  ASSERT_TRUE(s.waitForText("tmux set status off")) << s.screenText();
  EXPECT_TRUE(s.containsText("its status line takes a row")) << s.screenText();
  EXPECT_FALSE(s.containsText("resize -s")) << s.screenText();
  EXPECT_FALSE(s.containsText("xterm -geometry")) << s.screenText();
}

// Keys at the notice are dropped, but Ctrl-C leaves as a break does.
TEST(Terminal, CtrlCAtTheSizeNoticeEndsTheProgram) {
  Session s = driver("keys", SessionOptions{}.withSize(80, 24));
  ASSERT_TRUE(s.waitForText("Ctrl-C leaves the game here")) << s.screenText();
  s.send("b");
  // The program must still be running after 300 ms: a "b" at the notice neither ends it nor, as
  // checked at the end by its code 98, reaches it later.
  EXPECT_EQ(s.waitExit(300ms), ExitStatus::running());
  s.send(keys::kCtrlC);
  EXPECT_EQ(s.waitExit(), ExitStatus::exited(0)) << s.stderrText();
  expectTerminalRestored(s);
  EXPECT_FALSE(s.containsText("K 98")) << "a key typed at the notice reached the program";
}

// The size comes from the terminal, not from LINES and COLUMNS exported for another window: the
// screen stands centred in the real one, and the shell afterwards scrolls the whole window.
TEST(Terminal, StaleLinesAndColumnsInTheEnvironmentAreIgnored) {
  Session s = driver(
      "glyphs", SessionOptions{}.withSize(100, 40).withEnv("LINES", "25").withEnv("COLUMNS", "80"));
  ASSERT_TRUE(s.waitUntil([&] { return glyphsShown(s, s.centredTop(), s.centredLeft()); }))
      << s.screenText();
  s.send("q");
  ASSERT_EQ(s.waitExit(), ExitStatus::exited(0)) << s.stderrText();
  std::string shell;
  for (int line = 1; line <= 45; ++line) shell += "line " + std::to_string(line) + "\r\n";
  s.print(shell);
  EXPECT_EQ(s.rowText(39).substr(0, 8), "line 45 ") << s.screenText();
  EXPECT_EQ(s.rowText(1).substr(0, 8), "line 7  ") << s.screenText();
}

TEST(Terminal, NormalEndRestoresTheTerminalAndKeepsTheLastScreenInView) {
  Session s = driver("keys");
  ASSERT_TRUE(keysModeReady(s)) << s.screenText() << s.stderrText();
  s.send("q");
  EXPECT_EQ(s.waitExit(), ExitStatus::exited(0)) << s.stderrText();
  expectTerminalRestored(s);
  // 113 is the code of the "q" that ended the program. The alternate screen is already off here,
  // so the echo must stand on the normal one.
  EXPECT_TRUE(s.containsText("K 113")) << s.screenText();
}

TEST(Terminal, TerminatingSignalsRestoreTheTerminalWithStatus128PlusSignal) {
  for (int signalNumber : {SIGTERM, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(strsignal(signalNumber));
    Session s = driver("keys");
    ASSERT_TRUE(keysModeReady(s)) << s.screenText() << s.stderrText();
    s.signal(signalNumber);
    // A normal exit is expected, not death by the signal: SIGTERM (15), for example, gives 143.
    EXPECT_EQ(s.waitExit(), ExitStatus::exited(128 + signalNumber)) << s.stderrText();
    expectTerminalRestored(s);
  }
}

TEST(Terminal, InterruptEndsTheProgramWhenTheNextKeyIsTaken) {
  Session s = driver("keys");
  ASSERT_TRUE(keysModeReady(s)) << s.screenText() << s.stderrText();
  s.signal(SIGINT);
  // The signal alone must not end the program, which is waiting for a key; the break takes effect
  // when "b" arrives, and that key is then not echoed.
  EXPECT_EQ(s.waitExit(300ms), ExitStatus::running());
  s.send("b");
  EXPECT_EQ(s.waitExit(), ExitStatus::exited(0)) << s.stderrText();
  EXPECT_FALSE(s.containsText("K 98")) << "the key was handled after the break";
  expectTerminalRestored(s);
}

TEST(Terminal, RuntimeErrorIsReportedAtTheCursorAndOnStderrWithItsNumberAsStatus) {
  Session s = driver("error");
  EXPECT_EQ(s.waitExit(), ExitStatus::exited(20));
  const std::regex report("Run-time error #20 at address [0-9A-F]{4}:[0-9A-F]{4}");
  EXPECT_TRUE(std::regex_search(s.stderrText(), report)) << s.stderrText();
  // The message must follow BEFORE with no line break or gap, which shows that it was written at
  // the cursor.
  EXPECT_TRUE(std::regex_search(s.rowText(1), std::regex("^BEFORERun-time error #20 at address ")))
      << s.screenText();
  expectTerminalRestored(s);
}

TEST(Terminal, EscIsRecognisedQuicklyAndEscapeSequencesStayWhole) {
  Session s = driver("keys");
  ASSERT_TRUE(keysModeReady(s)) << s.screenText() << s.stderrText();
  auto start = std::chrono::steady_clock::now();
  s.send(keys::kEsc);
  // The wait is longer than the limit checked next, so a slow Esc fails on its measured time and
  // not on a missing echo.
  ASSERT_TRUE(s.waitForText("K 27", 2s));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 400ms);
  s.send(keys::kLeft);
  s.send(keys::kHome);
  // Home was sent last, so once its 71 shows, the 75 of Left must be there already. 91 is "[",
  // which would appear if a sequence came apart.
  ASSERT_TRUE(s.waitForText("X 71"));
  EXPECT_TRUE(s.containsText("X 75"));
  EXPECT_FALSE(s.containsText("K 91")) << "an escape sequence was split into keys";
  s.send("q");
  EXPECT_EQ(s.waitExit(), ExitStatus::exited(0));
}

// How many rows of the keys mode's echo show `line`.
int echoed(const Session& s, const std::string& line) {
  // The blank added to the text keeps "K 9" from matching "K 97". Rows are counted, so two echoes
  // in one row would count once.
  int count = 0;
  for (int row = 1; row <= s.rows(); ++row)
    count += s.rowText(row).find(line + " ") != std::string::npos;
  return count;
}

TEST(Terminal, AnArrowKeyArrivingInTwoWritesStaysOneKey) {
  Session s = driver("keys");
  ASSERT_TRUE(keysModeReady(s)) << s.screenText() << s.stderrText();
  for (int i = 1; i <= 8; ++i) {
    s.send(keys::kEsc);
    // Long enough to make two separate arrivals, yet meant to stay within the Esc delay. Each
    // round waits for its own echo, so the sequences cannot run together.
    std::this_thread::sleep_for(5ms);
    s.send("[A");
    ASSERT_TRUE(s.waitUntil([&] { return echoed(s, "X 72") == i; })) << s.screenText();
  }
  EXPECT_EQ(echoed(s, "K 27"), 0) << s.screenText();
  EXPECT_EQ(echoed(s, "K 91"), 0) << s.screenText();
}

// The program is stopped while it holds an ESC, a resize signal waits for it, and the rest of the
// sequence arrives long after the Esc delay: woken by the signal, it must still read the rest.
TEST(Terminal, AStopAndASignalWhileEscIsHeldDoNotSplitTheSequence) {
  Session s = driver("keys");
  ASSERT_TRUE(keysModeReady(s)) << s.screenText() << s.stderrText();
  s.send(keys::kEsc);
  // Gives the program time to take the ESC before it is stopped.
  std::this_thread::sleep_for(10ms);
  s.signal(SIGSTOP);
  s.resize(82, 25);
  std::this_thread::sleep_for(100ms);
  // The rest must be waiting in the terminal before SIGCONT. Sent afterwards, it could come when
  // the delay had truly run out, and ESC would rightly count as a key.
  s.send("[A");
  s.signal(SIGCONT);
  ASSERT_TRUE(s.waitUntil([&] { return echoed(s, "X 72") == 1; })) << s.screenText();
  EXPECT_EQ(echoed(s, "K 27"), 0) << s.screenText();
  EXPECT_EQ(echoed(s, "K 91"), 0) << s.screenText();
}

TEST(Terminal, AUsersEscDelayReplacesTheShortDefault) {
  Session s = driver("keys", SessionOptions{}.withEnv("ESCDELAY", "400"));
  ASSERT_TRUE(keysModeReady(s)) << s.screenText() << s.stderrText();
  s.send(keys::kEsc);
  // With a delay of 400 ms the Esc must still be held back after 200 ms; the next wait shows that
  // it is delayed and not lost.
  EXPECT_FALSE(s.waitForText("K 27", 200ms));
  EXPECT_TRUE(s.waitForText("K 27", 2s));
}

TEST(Terminal, PauseWaitsItsTimeWithoutSpinning) {
  Session s = driver("pause");
  ASSERT_TRUE(s.waitForText("PAUSE"));
  auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(s.waitForText("DONE", 10s));
  auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(s.waitExit(), ExitStatus::exited(0));
  // The clock starts when PAUSE is seen, a little after it was written, so the lower bound has
  // some slack.
  EXPECT_GE(waited, 1900ms);
  EXPECT_LT(waited, 3s);
  // A busy loop would use about as much CPU time as the pause lasts, at least 1900 ms, far above
  // this limit.
  EXPECT_LT(s.cpuTime(), 300ms) << "the pause keeps the CPU busy";
}

}  // namespace
}  // namespace qx::e2e
