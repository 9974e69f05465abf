// The game binary's command line and its refusal to run without a terminal.

#include <gtest/gtest.h>

#include "tests/e2e/harness.h"

namespace qx::e2e {
namespace {

TEST(CommandLine, HelpAndVersionPrintAndExitZeroWithoutDrawing) {
  struct Case {
    const char* argument;
    std::string expected;
  };
  const Case cases[] = {
      {"--help", "Usage: quorvandelistrax"},
      {"--version", std::string("quorvandelistrax ") + QX_VERSION},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    Session s({QX_GAME_BINARY, c.argument}, SessionOptions{}.withSize(80, 80));
    EXPECT_EQ(s.waitExit(), ExitStatus::exited(0)) << s.stderrText();
    EXPECT_TRUE(s.containsText(c.expected)) << s.screenText();
    EXPECT_EQ(s.stderrText(), "");
    EXPECT_EQ(s.output().find("\x1b[?1049h"), std::string::npos) << "entered the alternate screen";
  }
}

TEST(CommandLine, UnknownArgumentIsAUsageErrorWithStatus2) {
  for (const char* argument : {"--bogus", "-x", "extra"}) {
    SCOPED_TRACE(argument);
    Session s({QX_GAME_BINARY, argument});
    EXPECT_EQ(s.waitExit(), ExitStatus::exited(2));
    EXPECT_NE(s.stderrText().find("quorvandelistrax"), std::string::npos) << s.stderrText();
    EXPECT_EQ(s.output().find("\x1b[?1049h"), std::string::npos) << "entered the alternate screen";
  }
}

TEST(CommandLine, MissingTermOrHomeIsRefusedWithStatus2BeforeDrawing) {
  struct Case {
    const char* unset;
    const char* message;
  } const cases[] = {
      {"TERM", "quorvandelistrax: TERM is not set\n"},
      {"HOME",
       "quorvandelistrax: HOME is not set; set QUORVANDELISTRAX_HOME to the folder to play in\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unset);
    Session s({"env", "-u", c.unset, QX_GAME_BINARY},
              SessionOptions{}.withCleanEnvironment().withEnv("HOME", "/nonexistent"));
    EXPECT_EQ(s.waitExit(), ExitStatus::exited(2));
    EXPECT_EQ(s.stderrText(), c.message);
    EXPECT_EQ(s.output().find("\x1b[?1049h"), std::string::npos) << "entered the alternate screen";
  }
}

TEST(CommandLine, StdinNotATerminalExitsWithStatus2AndSaysSo) {
  Session s({QX_GAME_BINARY}, SessionOptions{}.withStdinNotATerminal());
  EXPECT_EQ(s.waitExit(), ExitStatus::exited(2));
  EXPECT_NE(s.stderrText().find("terminal"), std::string::npos) << s.stderrText();
  EXPECT_EQ(s.output().find("\x1b[?1049h"), std::string::npos) << "entered the alternate screen";
}

}  // namespace
}  // namespace qx::e2e
