#pragma once
// The program's command line: a run (the drive of the day with --daily), a recorded run watched
// or checked (--replay), the list of the kept replays, and the GNU-style --help and --version.

#include <string>
#include <string_view>
#include <vector>

namespace qx {

// The copyright and licence lines of --version, shared with the companion command.
inline constexpr std::string_view kCopyright =
    "Copyright (C) 2026 The QUORVANDELISTRAX authors.\n"
    "License MIT: <https://opensource.org/licenses/MIT>.\n";

enum class CommandLineAction { Play, Replay, ListReplays, ShowHelp, ShowVersion, UsageError };

struct CommandLine {
  CommandLineAction action = CommandLineAction::Play;
  std::string text;        // what to print: the help or version on stdout, the error on stderr
  bool daily = false;      // Play: every game reseeded from the player's date
  bool card = false;       // Play, Replay: the result card after the screen has ended
  bool asciiCard = false;  // --card=ascii: the card's marks in ASCII whatever the locale
  std::string drive;       // Play: a shared run to take on (--play): as `replay` names one
  std::string replay;      // Replay: a code, a file holding one, or "last"
  bool fast = false;       // Replay: dwells and pauses an eighth as long
  bool check = false;      // Replay: no terminal; the result as JSON
};

// `arguments` excludes the program name; `playFolder` is the folder the help names as in use
// (empty: none, HOME is not set); `sourceManual`, when not empty, the manual page the help names
// for `man -l` in place of the installed one.
CommandLine parseCommandLine(const std::vector<std::string_view>& arguments,
                             std::string_view version, std::string_view playFolder,
                             std::string_view sourceManual = {});

// The source tree's manual page when this program runs from `buildDir`, the folder it was built
// in: relative to the current folder when that is `sourceDir`, else absolute. Empty for a program
// installed elsewhere.
std::string manualInSourceBuild(std::string_view buildDir, std::string_view sourceDir);

}  // namespace qx
