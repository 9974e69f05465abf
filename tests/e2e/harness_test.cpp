// The harness itself, against small shell programs: what it reads back must be what a terminal
// shows, or every end-to-end test built on it proves nothing.

#include "tests/e2e/harness.h"

#include <gtest/gtest.h>
#include <signal.h>

namespace qx::e2e {
namespace {

// The script is already running when this returns. Session can be neither copied nor moved, so the
// return has to build it straight into the caller's variable; a named local here would not
// compile.
Session shell(const std::string& script, SessionOptions options = {}) {
  return Session({"/bin/sh", "-c", script}, std::move(options));
}

TEST(Harness, MapsTerminalColoursToPcColours) {
  struct Case {
    TermColor color;
    bool foreground;
    int pc;
  };
  using K = TermColor::Kind;
  // Swapping bits 0 and 2 turns index 3 (binary 011) into 6 (110). Index 9 is 8 + 1, so the 1
  // becomes 4 and the result is 12. Cube index 203 is 16 + 36*5 + 6*1 + 1, that is RGB 255,95,95,
  // which lies nearest to bright red, 12.
  const Case cases[] = {
      // ANSI order (bit 0 red, bit 2 blue) back to PC order (bit 0 blue, bit 2 red)
      {{K::Indexed, 0}, true, 0},
      {{K::Indexed, 1}, true, 4},
      {{K::Indexed, 3}, true, 6},
      {{K::Indexed, 4}, true, 1},
      {{K::Indexed, 6}, true, 3},
      {{K::Indexed, 7}, true, 7},
      // bright colours as 8-15
      {{K::Indexed, 8}, true, 8},
      {{K::Indexed, 9}, true, 12},
      {{K::Indexed, 12}, true, 9},
      {{K::Indexed, 14}, true, 11},
      {{K::Indexed, 15}, true, 15},
      // RGB and the 256-colour cube to the nearest PC colour
      {{K::Rgb, 0, 0xAA, 0x55, 0x00}, true, 6},
      {{K::Rgb, 0, 0xFF, 0xFF, 0x55}, true, 14},
      {{K::Indexed, 203}, true, 12},
      // terminal defaults
      {{K::Default}, true, 7},
      {{K::Default}, false, 0},
  };
  for (const Case& c : cases) {
    // The int() casts are needed because a uint8_t would be streamed as a character, not a number.
    SCOPED_TRACE(testing::Message() << "index " << c.color.index << " rgb " << int(c.color.red)
                                    << "," << int(c.color.green) << "," << int(c.color.blue));
    EXPECT_EQ(pcColor(c.color, c.foreground), c.pc);
  }
}

TEST(Harness, ReadsGlyphsColoursAndAttributesOfCells) {
  // The raw string leaves the octal escapes for the shell's printf. SGR 94 is palette index 12,
  // hence PC colour 9 below, and the last three octal bytes are U+2554 in UTF-8. The '@' is
  // written last, so once it shows, the cells before it have been read too.
  Session s =
      shell(R"(printf '\033[31mR\033[1;5;94mB\033[0m\342\225\224'; printf '\033[3;5H@'; sleep 5)");
  ASSERT_TRUE(s.waitForText("@"));
  TermCell red = s.cell(1, 1), bright = s.cell(1, 2), frame = s.cell(1, 3);
  EXPECT_EQ(red.glyph, U'R');
  EXPECT_EQ(red.pcForeground(), 4);
  EXPECT_FALSE(red.blink);
  EXPECT_EQ(bright.pcForeground(), 9);
  EXPECT_TRUE(bright.blink);
  EXPECT_TRUE(bright.bold);
  EXPECT_EQ(frame.glyph, U'\u2554');
  EXPECT_EQ(frame.pcForeground(), 7);
  EXPECT_EQ(s.cell(3, 5).glyph, U'@');
  // substr counts bytes: R and B take one each, the frame glyph three and the two blanks one each,
  // seven in all.
  EXPECT_EQ(s.rowText(1).substr(0, 7), "RB\u2554  ");
}

TEST(Harness, KeepsStderrOffTheScreenAndReportsTheExitStatus) {
  Session s = shell("echo on-screen; echo on-stderr >&2; exit 3");
  // waitExit() drains what is left in the pty and the pipe, so the checks below need no wait of
  // their own.
  EXPECT_EQ(s.waitExit(), ExitStatus::exited(3));
  EXPECT_TRUE(s.containsText("on-screen"));
  EXPECT_FALSE(s.containsText("on-stderr"));
  EXPECT_EQ(s.stderrText(), "on-stderr\n");
}

TEST(Harness, ReportsDeathBySignalAndNeverWaitsPastATimeout) {
  // With exec, sleep takes over the shell's process, so the SIGTERM sent below ends the very
  // process whose status is read.
  Session s = shell("exec sleep 30");
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(s.waitForText("never shown", 300ms));
  EXPECT_EQ(s.waitExit(200ms), ExitStatus::running());
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
  s.signal(SIGTERM);
  EXPECT_EQ(s.waitExit(), ExitStatus::signaled(SIGTERM));
}

TEST(Harness, UnknownProgramExits127WithAReason) {
  Session s({"/nonexistent/program"});
  EXPECT_EQ(s.waitExit(), ExitStatus::exited(127));
  EXPECT_NE(s.stderrText().find("cannot run /nonexistent/program"), std::string::npos);
}

TEST(Harness, ResizeChangesTheWindowSizeAndRaisesSigwinch) {
  // stty prints rows before columns, so 70 x 20 shows as "20 70". The trap is set before the first
  // stty, so seeing that text means a resize can no longer be missed. A shell runs a trap only
  // after its current command ends, hence the short sleeps.
  Session s = shell("trap 'stty size' WINCH; stty size; while :; do sleep 0.05; done",
                    SessionOptions{}.withSize(70, 20));
  ASSERT_TRUE(s.waitForText("20 70"));
  s.resize(100, 30);
  EXPECT_TRUE(s.waitForText("30 100"));
  EXPECT_EQ(s.cols(), 100);
  EXPECT_EQ(s.rows(), 30);
}

TEST(Harness, ChildSeesTheTerminalTypeLocaleAndStdinAsAsked) {
  const std::string script =
      R"(printf '%s|%s|' "$TERM" "$LC_ALL"; if [ -t 0 ]; then echo tty; else echo notty; fi)";
  {
    Session s = shell(script);
    EXPECT_EQ(s.waitExit(), ExitStatus::exited(0));
    EXPECT_TRUE(s.containsText("xterm-256color|C.UTF-8|tty")) << s.screenText();
  }
  {
    Session s = shell(script, SessionOptions{}.withStdinNotATerminal());
    EXPECT_EQ(s.waitExit(), ExitStatus::exited(0));
    EXPECT_TRUE(s.containsText("xterm-256color|C.UTF-8|notty")) << s.screenText();
  }
}

TEST(Harness, FakeTimeFreezesTheChildsWallClockButNotItsSleeps) {
  // One process reads the wall clock, sleeps a second and reads it again.
  Session s({"/usr/bin/perl", "-e",
             R"(print scalar(localtime), "|"; sleep 1; print scalar(localtime), "\n")"},
            SessionOptions{}.withFakeTime("2024-03-05 10:30:00"));
  // The child has already started by now, so part of its one-second sleep may be over; the lower
  // bound is therefore 900 ms.
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(s.waitExit(), ExitStatus::exited(0)) << s.stderrText();
  EXPECT_GE(std::chrono::steady_clock::now() - start, 900ms);
  EXPECT_TRUE(s.containsText("Tue Mar  5 10:30:00 2024|Tue Mar  5 10:30:00 2024"))
      << s.screenText();
}

TEST(Harness, TracksAlternateScreenCursorVisibilityAndPen) {
  // Each stage prints its letter after its control sequences, so seeing the letter means the modes
  // are in force. The first read holds the child until Enter is sent; the second keeps it alive
  // while the main screen is checked, and the destructor then kills it.
  Session s = shell(
      R"(printf '\033[?1049h\033[?25l\033[31mA'; read x; printf '\033[?1049l\033[?25h\033[mB'; read x)");
  ASSERT_TRUE(s.waitForText("A"));
  EXPECT_TRUE(s.altScreenActive());
  EXPECT_FALSE(s.cursorVisible());
  EXPECT_FALSE(s.penIsDefault());
  s.send("\r");
  ASSERT_TRUE(s.waitForText("B"));
  EXPECT_FALSE(s.altScreenActive());
  EXPECT_TRUE(s.cursorVisible());
  EXPECT_TRUE(s.penIsDefault());
  EXPECT_FALSE(s.containsText("A"));
}

}  // namespace
}  // namespace qx::e2e
