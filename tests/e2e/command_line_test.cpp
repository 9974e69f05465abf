// The game binary's command line and its refusal to run without a terminal.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "tests/e2e/harness.h"

namespace qx::e2e {
namespace {

// Starts the game binary in ways that must end before any play, then waits for the exit and judges
// status and text. Refusals are read from stderr, while help and version must be on the screen
// with stderr empty. Apart from the manual path test, each also searches the raw output for the
// sequence that enters the alternate screen, because the final screen alone would not show that it
// had been entered and left.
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

// Run from its build folder, the game names the clone's manual page for man -l.
TEST(CommandLine, HelpInASourceBuildNamesTheClonesManual) {
  const std::string absolute = std::string(QX_SOURCE_DIR) + "/doc/quorvandelistrax.6";
  // From the source root the manual is named by its relative path, from / by its absolute one.
  // Spelling out the pair type in the first entry lets the second be plain braces.
  for (const auto& [cwd, manual] :
       {std::pair<std::string, std::string>{QX_SOURCE_DIR, "doc/quorvandelistrax.6"},
        {"/", absolute}}) {
    SCOPED_TRACE(cwd);
    Session s({QX_GAME_BINARY, "--help"}, SessionOptions{}.withSize(200, 80).withCwd(cwd));
    EXPECT_EQ(s.waitExit(), ExitStatus::exited(0)) << s.stderrText();
    EXPECT_TRUE(s.containsText("Full manual: man -l " + manual + " (a source build)"))
        << s.screenText();
  }
}

TEST(CommandLine, UnknownArgumentIsAUsageErrorWithStatus2) {
  for (const char* argument : {"--bogus", "-x", "extra"}) {
    SCOPED_TRACE(argument);
    Session s({QX_GAME_BINARY, argument});
    EXPECT_EQ(s.waitExit(), ExitStatus::exited(2));
    // Only the program's name is required here, so the wording of the message can change.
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
    // env drops the variable and then becomes the game, so the exit status is the game's own. HOME
    // is given a value first: in the TERM case it stays set, leaving its own refusal no cause, and
    // in the HOME case -u takes it away again.
    Session s({"env", "-u", c.unset, QX_GAME_BINARY},
              SessionOptions{}.withCleanEnvironment().withEnv("HOME", "/nonexistent"));
    EXPECT_EQ(s.waitExit(), ExitStatus::exited(2));
    // The whole of stderr is compared, final newline included, so an extra line fails the test.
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
