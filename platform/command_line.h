#pragma once
// The program's command line: it takes no arguments besides the GNU-style --help and --version.

#include <string>
#include <string_view>
#include <vector>

namespace qx {

// The copyright and licence lines of --version, shared with the companion command.
inline constexpr std::string_view kCopyright =
    "Copyright (C) 2026 The QUORVANDELISTRAX authors.\n"
    "License MIT: <https://opensource.org/licenses/MIT>.\n";

enum class CommandLineAction { Play, ShowHelp, ShowVersion, UsageError };

struct CommandLine {
  CommandLineAction action = CommandLineAction::Play;
  std::string text;  // what to print: the help or version on stdout, the error on stderr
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
