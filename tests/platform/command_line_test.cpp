#include "platform/command_line.h"

#include <gtest/gtest.h>

namespace qx {
namespace {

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
    const CommandLine line = parseCommandLine(c.arguments, "1.7.0");
    EXPECT_EQ(line.action, c.action);
    EXPECT_EQ(line.text.substr(0, c.start.size()), c.start);
    if (c.action != CommandLineAction::Play) {
      EXPECT_EQ(line.text.back(), '\n');
    }
  }
}

}  // namespace
}  // namespace qx
