#include "platform/command_line.h"

namespace qx {
namespace {

constexpr std::string_view kHelp =
    "Usage: quorvandelistrax [OPTION]\n"
    "Play the last drive of a football game in an 80 x 25 colour text screen.\n"
    "The team records are kept in NFLTEAMS.DAT in the current directory.\n"
    "\n"
    "  --help     display this help and exit\n"
    "  --version  output version information and exit\n";

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string_view>& arguments,
                             std::string_view version) {
  if (arguments.empty()) return {};
  const std::string_view first = arguments.front();
  if (arguments.size() == 1 && first == "--help") {
    return {CommandLineAction::ShowHelp, std::string(kHelp)};
  }
  if (arguments.size() == 1 && first == "--version") {
    return {CommandLineAction::ShowVersion, "quorvandelistrax " + std::string(version) + "\n"};
  }
  const bool firstIsOption = first == "--help" || first == "--version";
  const std::string wrong(firstIsOption ? arguments[1] : first);
  const std::string problem = wrong.starts_with("-") && wrong != "-"
                                  ? "unrecognized option '" + wrong + "'"
                                  : "extra operand '" + wrong + "'";
  return {CommandLineAction::UsageError,
          "quorvandelistrax: " + problem +
              "\nUsage: quorvandelistrax [--help | --version]\n"
              "Try 'quorvandelistrax --help' for more information.\n"};
}

}  // namespace qx
