/*
 * Feeds argument lists to parseCommandLine and compares the CommandLine it returns: the action,
 * the text and, for the replay options, the fields that carry their values. Table rows go through
 * one call each with a fixed version and play folder, so a new rule for an option is usually one
 * more row. Messages are matched by their beginning, while the help text is also searched for its
 * topics and measured line by line.
 */
#include "platform/command_line.h"

#include <gtest/gtest.h>

namespace qx {
namespace {

// An option valid alone can be refused in company: after "--version", "--help" is reported as
// unrecognized, and after "--help" an "x" is an extra operand.
TEST(CommandLine, RecognisesOnlyHelpAndVersion) {
  struct Case {
    std::vector<std::string_view> arguments;
    CommandLineAction action;
    std::string start;  // what the text begins with
  };
  const Case cases[] = {
      {{}, CommandLineAction::Play, ""},
      {{"--help"}, CommandLineAction::ShowHelp, "Usage: quorvandelistrax"},
      {{"--version"}, CommandLineAction::ShowVersion, "quorvandelistrax 1.7.0\n"},
      {{"--bogus"},
       CommandLineAction::UsageError,
       "quorvandelistrax: unrecognized option '--bogus'"},
      {{"-h"}, CommandLineAction::UsageError, "quorvandelistrax: unrecognized option '-h'"},
      {{"extra"}, CommandLineAction::UsageError, "quorvandelistrax: extra operand 'extra'"},
      {{"--help", "x"}, CommandLineAction::UsageError, "quorvandelistrax: extra operand 'x'"},
      {{"--version", "--help"},
       CommandLineAction::UsageError,
       "quorvandelistrax: unrecognized option '--help'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    const CommandLine line = parseCommandLine(c.arguments, "1.7.0", "/play");
    EXPECT_EQ(line.action, c.action);
    // Only the beginning is compared, so the Play row, whose start is empty, passes here with
    // whatever text; its action is its whole check.
    EXPECT_EQ(line.text.substr(0, c.start.size()), c.start);
    // back() is undefined on an empty string, so the final newline is looked for only where a
    // message is expected.
    if (c.action != CommandLineAction::Play) {
      EXPECT_EQ(line.text.back(), '\n');
    }
  }
}

TEST(CommandLine, HelpNamesThePlayFolderEveryVariableAndFitsEightyColumns) {
  const std::string help = parseCommandLine({"--help"}, "1.7.0", "/home/p/.local/share/q").text;
  for (const char* text :
       {"Play folder: /home/p/.local/share/q\n", "QUORVANDELISTRAX_HOME", "XDG_DATA_HOME", "LPDEST",
        "PRINTER", "ESCDELAY", "NO_COLOR", "TERM", "NFLTEAMS.DAT", "REPORT.PRN", "Exit status",
        "quorvandelistrax-teams", "tmux set -s escape-time 10", "maptimeout 10"}) {
    EXPECT_NE(help.find(text), std::string::npos) << text;
  }
  // Each turn measures one line: end - start is its length without the newline, so 79 characters
  // pass and 80 fail. Text after the last newline would go unmeasured, but the ends_with check
  // below requires the help to finish with one.
  for (size_t start = 0, end; (end = help.find('\n', start)) != std::string::npos;
       start = end + 1) {
    EXPECT_LE(end - start, 79u) << help.substr(start, end - start);
  }
  EXPECT_NE(parseCommandLine({"--help"}, "1.7.0", "").text.find("Play folder: none"),
            std::string::npos);
  EXPECT_TRUE(help.ends_with("\nFull manual: man 6 quorvandelistrax\n")) << help;
  EXPECT_TRUE(
      parseCommandLine({"--help"}, "1.7.0", "/p", "doc/quorvandelistrax.6")
          .text.ends_with("\nFull manual: man -l doc/quorvandelistrax.6 (a source build)\n"));
}

TEST(CommandLine, VersionHasCopyrightAndLicenceLines) {
  const std::string version = parseCommandLine({"--version"}, "1.7.0", "/play").text;
  EXPECT_TRUE(version.starts_with("quorvandelistrax 1.7.0\nCopyright (C) ")) << version;
  EXPECT_NE(version.find("\nLicense MIT"), std::string::npos) << version;
}

}  // namespace
}  // namespace qx

namespace qx {
namespace {

TEST(CommandLine, TheReplayOptionsAndWhatTheyDoNotGoWith) {
  struct Case {
    std::vector<std::string_view> arguments;
    CommandLineAction action;
    std::string textStart;
  };
  // A value may follow as the next argument or after '=', and an empty one counts as missing:
  // "--replay=" gets the same message as "--replay". "--check" is accepted before "--replay", so
  // whether it lacks its partner can be judged only after the later arguments are read.
  const Case cases[] = {
      {{"--daily"}, CommandLineAction::Play, ""},
      {{"--card", "--daily"}, CommandLineAction::Play, ""},
      {{"--replay", "last"}, CommandLineAction::Replay, ""},
      {{"--replay=AQID", "--fast", "--card"}, CommandLineAction::Replay, ""},
      {{"--check", "--replay", "x.replay"}, CommandLineAction::Replay, ""},
      {{"--list-replays"}, CommandLineAction::ListReplays, ""},
      {{"--replay"}, CommandLineAction::UsageError, "quorvandelistrax: option '--replay' requires"},
      {{"--replay="},
       CommandLineAction::UsageError,
       "quorvandelistrax: option '--replay' requires"},
      {{"--fast"}, CommandLineAction::UsageError, "quorvandelistrax: '--fast' needs '--replay'"},
      {{"--check"}, CommandLineAction::UsageError, "quorvandelistrax: '--check' needs '--replay'"},
      {{"--daily", "--replay", "last"},
       CommandLineAction::UsageError,
       "quorvandelistrax: '--daily'"},
      {{"--replay", "last", "--check", "--fast"},
       CommandLineAction::UsageError,
       "quorvandelistrax: '--check' does not go with '--fast'"},
      {{"--list-replays", "--daily"},
       CommandLineAction::UsageError,
       "quorvandelistrax: '--list-replays' goes alone"},
      {{"--daily", "extra"},
       CommandLineAction::UsageError,
       "quorvandelistrax: extra operand 'extra'"},
      // A shared run taken on, and the card in ASCII.
      {{"--play", "last", "--card=ascii"}, CommandLineAction::Play, ""},
      {{"--play=AQID"}, CommandLineAction::Play, ""},
      {{"--play"}, CommandLineAction::UsageError, "quorvandelistrax: option '--play' requires"},
      {{"--play", "last", "--daily"},
       CommandLineAction::UsageError,
       "quorvandelistrax: '--daily' does not go with '--play'"},
      {{"--play", "last", "--replay", "last"},
       CommandLineAction::UsageError,
       "quorvandelistrax: '--play' starts a run"},
      {{"--card=utf8"}, CommandLineAction::UsageError, "quorvandelistrax: '--card' takes only"},
  };
  for (const Case& c : cases) {
    // front() needs at least one argument, so a row with an empty list cannot be added to this
    // table.
    SCOPED_TRACE(c.arguments.front());
    const CommandLine line = parseCommandLine(c.arguments, "1.7.0", "/play");
    EXPECT_EQ(line.action, c.action);
    EXPECT_EQ(line.text.substr(0, c.textStart.size()), c.textStart);
  }
  // The table sees only action and text; the values and flags that the options leave behind are
  // checked from here on.
  const CommandLine replay = parseCommandLine({"--replay=AQID", "--fast", "--card"}, "1.7.0", "/p");
  EXPECT_EQ(replay.replay, "AQID");
  EXPECT_TRUE(replay.fast && replay.card && !replay.check);
  EXPECT_TRUE(parseCommandLine({"--daily"}, "1.7.0", "/p").daily);
  // The value of "--play" arrives in drive, not in replay, and "--card=ascii" sets both card flags
  // where plain "--card" sets one.
  const CommandLine drive = parseCommandLine({"--card=ascii", "--play", "AQID"}, "1.7.0", "/p");
  EXPECT_EQ(drive.drive, "AQID");
  EXPECT_TRUE(drive.card && drive.asciiCard);
  EXPECT_FALSE(parseCommandLine({"--card"}, "1.7.0", "/p").asciiCard);
}

}  // namespace
}  // namespace qx
