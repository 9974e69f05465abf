/*
 * Turns the program's arguments into a CommandLine that tells the caller what to do; nothing is
 * printed or started here. parseCommandLine settles a lone --help or --version first, then gathers
 * the other options in one pass, and checks which of them go together only after that, so those
 * checks do not depend on the order typed. Help, version and error texts travel back inside the
 * result. manualInSourceBuild looks for the manual page of a source build; an empty path, as it
 * returns on failure, is what parseCommandLine takes to mean the installed page.
 */
#include "platform/command_line.h"

#include <filesystem>
#include <utility>

namespace qx {
namespace {

// The help is in two parts because the play folder, known only at run time, is printed between
// them. This part ends with an empty line to set that off. Its first two usage lines are repeated
// in usageError, so change both together.
constexpr std::string_view kHelpTop =
    "Usage: quorvandelistrax [--daily | --play CODE|FILE|last] [--card[=ascii]]\n"
    "  or:  quorvandelistrax --replay CODE|FILE|last [--fast|--check] [--card=ascii]\n"
    "  or:  quorvandelistrax --list-replays | --help | --version\n"
    "Quarterback the last drive of a football game on an 80 x 25 colour text screen:\n"
    "down by six with one to two minutes left, against the computer's defence.\n"
    "\n"
    "      --daily          the drive of the day: every game is reseeded from your\n"
    "                       own date, the same drives for every player whose date\n"
    "                       it is; the result card follows the run\n"
    "      --play CODE|FILE|last\n"
    "                       take on a shared run: its games' drives and its team,\n"
    "                       with your own keys; the result card follows the run\n"
    "      --card           print the run's result card after the screen has ended\n"
    "      --card=ascii     the same, its marks in ASCII (+ - . X T) in any locale\n"
    "      --replay CODE|FILE|last\n"
    "                       watch a recorded run: a replay code, a file holding\n"
    "                       one (a name --list-replays shows, from any folder),\n"
    "                       or the newest kept replay; Esc or Ctrl-C ends it\n"
    "      --fast           with --replay: every wait and pause an eighth as long\n"
    "      --check          with --replay: play it with no terminal and print the\n"
    "                       result as one JSON object (status 0: a valid code)\n"
    "      --list-replays   list the kept replays, newest first, with the time each\n"
    "                       run ended, its team and its games' results\n"
    "      --help           display this help and exit\n"
    "      --version        output version information and exit\n"
    "\n"
    "Keys:\n"
    "  intro screen         any key goes on\n"
    "  team selection       1 to 28 then Enter picks the team; E then Enter leaves\n"
    "  play menu            A to L run a play; 1 utilities; 2 the day's quarterback\n"
    "                       statistics; Esc ends the run and records the day\n"
    "  play again (Y/N/D)   Y plays again with the same team; N ends the run;\n"
    "                       D shows the day's statistics, then ends the run\n"
    "  utilities            1 speed screen; 2 print the report; 3 statistics\n"
    "                       displays; 4 or Esc back to the game\n"
    "  speed screen         Left and Right (or 3 and 9) move the bar, Enter sets\n"
    "                       the speed of every pause (the bar starts at SLOW)\n"
    "  statistics displays  A your team's record; B all 28 teams; C utilities;\n"
    "                       D or Esc back to the game\n"
    "  help                 ? or F1, at every prompt but 'press any key', shows the\n"
    "                       keys it takes; any key goes back\n"
    "  at any moment        Ctrl-Z suspends the game until it is brought back (fg)\n"
    "A game ends with the extra point after a touchdown (a win or a tie), or is lost\n"
    "on a fumble or an interception, a failed fourth down, a safety, or when the\n"
    "time runs out.\n"
    "\n";

// Ends with a line break because the "Full manual:" line is added straight after it. The defaults
// and limits named here are plain text, so a change to one in the code has to be carried over by
// hand.
constexpr std::string_view kHelpBottom =
    "Files, in the play folder:\n"
    "  NFLTEAMS.DAT  the 28 teams' lifetime records; made with the team names and\n"
    "                zero counts when missing\n"
    "  REPORT.PRN    printed reports, when no print destination is named\n"
    "  replays/      the replay codes of the last 20 runs, one a file\n"
    "\n"
    "Environment:\n"
    "  QUORVANDELISTRAX_HOME  the play folder (\".\": the current folder)\n"
    "  XDG_DATA_HOME          else the play folder is in it (when it is absolute):\n"
    "                         $XDG_DATA_HOME/quorvandelistrax, else it is\n"
    "                         ~/.local/share/quorvandelistrax\n"
    "  LPDEST, PRINTER        print destination: reports go to 'lp -d DESTINATION'\n"
    "  ESCDELAY               ms Esc waits for the rest of a key (default 25); tmux\n"
    "                         and screen wait first on their own timers, shortened\n"
    "                         by 'tmux set -s escape-time 10' and, in screen, by\n"
    "                         'maptimeout 10' (C-a :, or ~/.screenrc)\n"
    "  NO_COLOR               set and not empty: the screens without colour\n"
    "  TERM                   the terminal type; it must be able to move the cursor\n"
    "\n"
    "Exit status:\n"
    "  0      a normal end, and Ctrl-C\n"
    "  2      a usage error; input or output not a terminal; TERM unset or unusable;\n"
    "         no play folder (HOME unset); a replay file that cannot be read; a\n"
    "         replay code that is damaged or does not fit this version\n"
    "  N      run-time error N, also reported on standard error\n"
    "  128+N  ended by signal N (SIGTERM, SIGHUP, SIGQUIT)\n"
    "\n"
    "quorvandelistrax-teams lists the team records, as a table, CSV or JSON, and\n"
    "resets them.\n";

// Fields other than action and text keep their defaults, so an option read before an error does
// not reach the caller.
CommandLine withText(CommandLineAction action, std::string text) {
  CommandLine line;
  line.action = action;
  line.text = std::move(text);
  return line;
}

// "--bogus" is reported as an unrecognized option and "notes" as an extra operand. A lone "-"
// counts as an operand, by the usual convention that it names a stream, and so does an empty
// argument.
std::string problemWith(std::string_view argument) {
  const std::string wrong(argument);
  return wrong.starts_with("-") && wrong != "-" ? "unrecognized option '" + wrong + "'"
                                                : "extra operand '" + wrong + "'";
}

// Builds the whole message, from the program's name to the last line break, so the caller can
// write it out unchanged. The problem text must come without a line break of its own.
CommandLine usageError(const std::string& problem) {
  return withText(
      CommandLineAction::UsageError,
      "quorvandelistrax: " + problem +
          "\nUsage: quorvandelistrax [--daily | --play CODE|FILE|last] [--card[=ascii]]\n"
          "  or:  quorvandelistrax --replay CODE|FILE|last [--fast|--check] [--card=ascii]\n"
          "Try 'quorvandelistrax --help' for more information.\n");
}

}  // namespace

// Returns the manual's path only if the running program lies in buildDir and the page exists under
// sourceDir; otherwise the result is empty. The calls that touch the file system take an error
// code, so a missing folder gives an empty result or the full path instead of an exception.
std::string manualInSourceBuild(std::string_view buildDir, std::string_view sourceDir) {
  namespace fs = std::filesystem;
  std::error_code error;
  // /proc/self/exe is Linux's link to the running program, so this works however the program was
  // started. Where the link cannot be read, the function gives up on the next line.
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  // equivalent asks whether both paths lead to the same folder, so a symbolic link or another
  // spelling of buildDir still matches, where comparing the strings would fail.
  if (error || !fs::equivalent(program.parent_path(), fs::path(buildDir), error)) return {};
  const fs::path manual = fs::path(sourceDir) / "doc/quorvandelistrax.6";
  if (!fs::is_regular_file(manual, error)) return {};
  // From inside the source folder the short relative path is enough to open the page. If the
  // current folder cannot be determined, the comparison fails and the full path is returned.
  if (fs::equivalent(fs::current_path(error), fs::path(sourceDir), error)) {
    return "doc/quorvandelistrax.6";
  }
  return manual.string();
}

// The arguments are expected without the program's name: the first element is already treated as
// an option. Both playFolder and sourceManual may be empty, and each then has its own wording in
// the help.
CommandLine parseCommandLine(const std::vector<std::string_view>& arguments,
                             std::string_view version, std::string_view playFolder,
                             std::string_view sourceManual) {
  // Leaves the default action in place, just as a line with only --card or --daily does further
  // down.
  if (arguments.empty()) return {};
  const std::string_view first = arguments.front();
  if (arguments.size() == 1 && first == "--help") {
    const std::string folder =
        playFolder.empty() ? "none (HOME is not set)" : std::string(playFolder);
    // "man -l" opens a page by its file path, which a page that is not installed needs; the
    // installed one is found by section and name.
    const std::string manual = sourceManual.empty()
                                   ? "man 6 quorvandelistrax"
                                   : "man -l " + std::string(sourceManual) + " (a source build)";
    return withText(CommandLineAction::ShowHelp, std::string(kHelpTop) + "Play folder: " + folder +
                                                     "\n\n" + std::string(kHelpBottom) +
                                                     "Full manual: " + manual + "\n");
  }
  if (arguments.size() == 1 && first == "--version") {
    return withText(CommandLineAction::ShowVersion,
                    "quorvandelistrax " + std::string(version) + "\n" + std::string(kCopyright) +
                        "This is free software: you are free to change and redistribute it.\n"
                        "There is NO WARRANTY, to the extent permitted by law.\n");
  }
  // The lone forms have returned above, so a second argument exists here and is the one to report.
  if (first == "--help" || first == "--version") return usageError(problemWith(arguments[1]));
  CommandLine line;
  bool listReplays = false;
  bool replay = false;
  // The body also advances i when an option takes its value from the next argument, so that value
  // is not read as an option itself.
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (argument == "--daily") {
      line.daily = true;
    } else if (argument == "--card" || argument == "--card=ascii") {
      line.card = true;
      // The last form given wins: "--card=ascii --card" ends with asciiCard false.
      line.asciiCard = argument != "--card";
    } else if (argument.starts_with("--card=")) {
      // "--card=ascii" was matched above, so what gets here has another value or, as in "--card=",
      // none.
      return usageError("'--card' takes only '=ascii'");
    } else if (argument == "--fast") {
      line.fast = true;
    } else if (argument == "--check") {
      line.check = true;
    } else if (argument == "--list-replays") {
      listReplays = true;
    } else if (argument == "--replay" || argument.starts_with("--replay=")) {
      // Kept apart from line.replay so that the checks after the loop need not infer the mode from
      // a string.
      replay = true;
      if (argument != "--replay") {
        line.replay = argument.substr(std::string_view("--replay=").size());
      } else if (i + 1 < arguments.size()) {
        // The next argument is taken whatever it looks like: "--replay --fast" looks for a replay
        // called "--fast" and does not turn on fast mode.
        line.replay = arguments[++i];
      }
      // For a single --replay this catches three cases: the option at the end of the line,
      // "--replay=" with nothing after it, and an empty next argument.
      if (line.replay.empty()) return usageError("option '--replay' requires an argument");
    } else if (argument == "--play" || argument.starts_with("--play=")) {
      // Takes its value in the same two ways as --replay, but into line.drive, which marks a run
      // to be played and not watched.
      if (argument != "--play") {
        line.drive = argument.substr(std::string_view("--play=").size());
      } else if (i + 1 < arguments.size()) {
        line.drive = arguments[++i];
      }
      if (line.drive.empty()) return usageError("option '--play' requires an argument");
    } else {
      return usageError(problemWith(argument));
    }
  }
  if (listReplays) {
    // Counting arguments rejects every companion at once, even a second --list-replays. It comes
    // before the replay checks, so "--list-replays --replay last" gets this message.
    if (arguments.size() > 1) return usageError("'--list-replays' goes alone");
    line.action = CommandLineAction::ListReplays;
    return line;
  }
  if (!replay) {
    // Both options settle which drives are played, so only one can hold. --card goes with either,
    // which is why it is not tested here.
    if (line.daily && !line.drive.empty()) {
      return usageError("'--daily' does not go with '--play': the drive comes from its code");
    }
    if (line.fast || line.check) {
      // With both given, --fast is the one named; the user meets one problem at a time.
      return usageError(std::string(line.fast ? "'--fast'" : "'--check'") + " needs '--replay'");
    }
    return line;
  }
  // From here on --replay was given. A replay brings its own drives, so an option that chooses
  // them contradicts it.
  if (line.daily || !line.drive.empty()) {
    return usageError(std::string(line.daily ? "'--daily'" : "'--play'") +
                      " starts a run: it does not go with '--replay'");
  }
  // --check plays without a terminal and prints one JSON object, which leaves no waits to shorten
  // and no place for a card. Without --check, --fast and --card may both accompany a replay.
  if (line.check && (line.fast || line.card)) {
    return usageError(std::string("'--check' does not go with ") +
                      (line.fast ? "'--fast'" : "'--card'"));
  }
  // Set last, so a Replay action reaches the caller only with a non-empty line.replay and options
  // that fit together. Whether the code or file can be read is not tested here.
  line.action = CommandLineAction::Replay;
  return line;
}

}  // namespace qx
