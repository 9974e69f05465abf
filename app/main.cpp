// The program entry: the command line, the terminal check, the signal handlers, then the game on
// the real terminal with its files in the play folder (see platform/session.h for the exit paths
// and statuses); or a recorded run watched, checked or listed.

#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/command_line.h"
#include "platform/play_folder.h"
#include "platform/printer.h"
#include "platform/record_file.h"
#include "platform/replay_files.h"
#include "platform/session.h"
#include "platform/signals.h"
#include "platform/system_clock.h"
#include "records/team_table.h"
#include "replay/replay_code.h"
#include "replay/replay_terminal.h"
#include "run/card.h"
#include "run/program.h"
#include "run/run.h"

namespace {

constexpr int kUsageStatus = 2;

int fail(const std::string& message) {
  std::fputs(("quorvandelistrax: " + message + "\n").c_str(), stderr);
  return kUsageStatus;
}

qx::UtcDate utcToday() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  return {utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday};
}

bool utf8Locale() {
  std::setlocale(LC_CTYPE, "");
  return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

// The terminal and the play folder a run on the screen needs; a message and status 2 otherwise.
int checkTerminal() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    return fail("standard input and output must be a terminal");
  }
  return 0;
}

std::string replayLine(const std::string& path) {
  std::string line = path.substr(path.find_last_of('/') + 1);
  if (const std::string time = qx::keptReplayTime(path); !time.empty()) line += "  " + time;
  const qx::ReplayText read = qx::readReplayFile(path);
  const auto decoded = qx::decodeReplay(read.text);
  if (!read.problem.empty()) return line + "  " + read.problem.substr(path.size() + 2) + "\n";
  if (const auto* error = std::get_if<qx::ReplayCodeError>(&decoded)) {
    return line + "  " + error->message + "\n";
  }
  const qx::Replay& replay = std::get<qx::Replay>(decoded);
  line += replay.seeds == qx::SeedSource::Daily ? "  daily" : "  run  ";
  if (replay.team >= 1 && replay.team <= qx::kTeamCount) {
    line += "  " + std::string(qx::kTeams[replay.team - 1].nickname);
  }
  try {
    const qx::RunSummary summary = qx::checkReplay(replay);
    for (const qx::GameSummary& game : summary.games) {
      line += "  " + std::string(qx::resultWord(game.ending)) + " " +
              std::to_string(game.playerScore) + "-" + std::to_string(game.computerScore);
    }
    if (summary.games.empty()) line += "  no game";
    if (summary.end == qx::RunOutcome::RuntimeError) {
      line += "  run-time error " + std::to_string(summary.status);
    }
  } catch (const qx::ReplayMismatch& e) {
    line += std::string("  ") + e.what();
  }
  return line + "\n";
}

int listReplays(const std::string& folder) {
  const std::vector<std::string> kept = qx::keptReplays(folder);
  if (kept.empty()) {
    std::fputs(
        ("quorvandelistrax: no replay is kept in " + qx::replayFolder(folder) + "\n").c_str(),
        stderr);
  }
  for (const std::string& path : kept) std::fputs(replayLine(path).c_str(), stdout);
  return 0;
}

int watchReplay(const qx::CommandLine& commandLine, const std::string& folder) {
  const qx::ReplayText source = qx::replaySource(commandLine.replay, folder);
  if (!source.problem.empty()) return fail(source.problem);
  const auto decoded = qx::decodeReplay(source.text);
  if (const auto* error = std::get_if<qx::ReplayCodeError>(&decoded)) {
    return fail(source.file.empty() ? error->message : source.file + ": " + error->message);
  }
  const qx::Replay& replay = std::get<qx::Replay>(decoded);
  if (commandLine.check) {
    try {
      std::fputs(qx::resultJson(qx::checkReplay(replay)).c_str(), stdout);
    } catch (const qx::ReplayMismatch& e) {
      return fail(e.what());
    }
    return 0;
  }
  if (const int status = checkTerminal(); status != 0) return status;
  qx::installSignalHandlers();
  qx::RunSummary summary;
  std::string mismatch;
  const int status = qx::runReplayOnTerminal(
      replay, commandLine.fast ? qx::ReplayPace::Fast : qx::ReplayPace::Normal,
      "QUORVANDELISTRAX - REPLAY, not a live game - Esc ends it", [&](qx::Console& console) {
        try {
          qx::playReplay(console, replay, summary);
        } catch (const qx::ReplayMismatch& e) {
          mismatch = e.what();
          throw qx::ProgramEnd{kUsageStatus};
        }
      });
  if (!mismatch.empty()) return fail(mismatch);
  if (commandLine.card) {
    std::fputs(qx::resultCard(summary, qx::encodeReplay(replay), utf8Locale()).c_str(), stdout);
  }
  return status;
}

int play(const qx::CommandLine& commandLine, const std::string& folder) {
  if (const int status = checkTerminal(); status != 0) return status;
  if (folder.empty()) {
    return fail("HOME is not set; set QUORVANDELISTRAX_HOME to the folder to play in");
  }
  // Before the terminal starts, so that ncurses keeps these handlers instead of its own.
  qx::installSignalHandlers();

  qx::SystemPrinter printer(folder);
  qx::SystemClock clock;
  qx::PosixRecordFileOpener opener(folder);
  const qx::RunOptions options{
      commandLine.daily ? qx::SeedSource::Daily : qx::SeedSource::TimeOfDay, utcToday()};
  qx::Replay replay;
  qx::RunSummary summary;
  const int status = qx::runOnTerminal(printer, clock, [&](qx::Console& console, qx::Terminal&) {
    qx::runProgram(console, opener, options, replay, summary);
  });
  const std::string code = qx::encodeReplay(replay);
  try {
    const qx::KeptReplay kept = qx::keepReplay(folder, code, std::time(nullptr));
    if (!kept.warning.empty())
      std::fputs(("quorvandelistrax: " + kept.warning + "\n").c_str(), stderr);
  } catch (const qx::RuntimeError& e) {
    std::fputs(
        (std::string("quorvandelistrax: the replay was not kept: ") + e.what() + "\n").c_str(),
        stderr);
  }
  if (commandLine.daily || commandLine.card) {
    std::fputs(qx::resultCard(summary, code, utf8Locale()).c_str(), stdout);
  }
  return status;
}

}  // namespace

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
      return kUsageStatus;
    case qx::CommandLineAction::ListReplays:
      return listReplays(folder);
    case qx::CommandLineAction::Replay:
      return watchReplay(commandLine, folder);
    case qx::CommandLineAction::Play:
      break;
  }
  return play(commandLine, folder);
}
