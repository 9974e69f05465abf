#pragma once
// The program's command line: it takes no arguments besides the GNU-style --help and --version.

#include <string>
#include <string_view>
#include <vector>

namespace qx {

enum class CommandLineAction { Play, ShowHelp, ShowVersion, UsageError };

struct CommandLine {
  CommandLineAction action = CommandLineAction::Play;
  std::string text;  // what to print: the help or version on stdout, the error on stderr
};

// `arguments` excludes the program name.
CommandLine parseCommandLine(const std::vector<std::string_view>& arguments,
                             std::string_view version);

}  // namespace qx
