// The program entry: the command line, the terminal check, the signal handlers, then the game on
// the real terminal with its files in the play folder (see platform/session.h for the exit paths
// and statuses).

#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "game/program.h"
#include "platform/command_line.h"
#include "platform/play_folder.h"
#include "platform/printer.h"
#include "platform/record_file.h"
#include "platform/session.h"
#include "platform/signals.h"
#include "platform/system_clock.h"

int main(int argc, char** argv) {
  // argc is 0 only when a program starts this one with no argument vector at all.
  const std::vector<std::string_view> arguments(argc > 0 ? argv + 1 : argv, argv + argc);
  const std::string folder = qx::playFolder(qx::folderVariablesFromEnvironment());
  const qx::CommandLine commandLine = qx::parseCommandLine(
      arguments, QX_VERSION, folder, qx::manualInSourceBuild(QX_BUILD_DIR, QX_SOURCE_DIR));
  switch (commandLine.action) {
    case qx::CommandLineAction::ShowHelp:
    case qx::CommandLineAction::ShowVersion:
      std::fputs(commandLine.text.c_str(), stdout);
      return 0;
    case qx::CommandLineAction::UsageError:
      std::fputs(commandLine.text.c_str(), stderr);
      return 2;
    case qx::CommandLineAction::Play:
      break;
  }
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fputs("quorvandelistrax: standard input and output must be a terminal\n", stderr);
    return 2;
  }
  if (folder.empty()) {
    std::fputs(
        "quorvandelistrax: HOME is not set; set QUORVANDELISTRAX_HOME to the folder to play in\n",
        stderr);
    return 2;
  }
  // Before the terminal starts, so that ncurses keeps these handlers instead of its own.
  qx::installSignalHandlers();

  qx::SystemPrinter printer(folder);
  qx::SystemClock clock;
  qx::PosixRecordFileOpener opener(folder);
  return qx::runOnTerminal(printer, clock, [&opener](qx::Console& console, qx::Terminal&) {
    qx::runProgram(console, opener);
  });
}
