// The program entry: the command line, the terminal check, the signal handlers, then the game on
// the real terminal with its files in the play folder (see platform/session.h for the exit paths
// and statuses); or a recorded run watched, checked or listed.

#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "console/exit_status.h"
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

// Prints one line to standard error and hands back the usage status, so a caller can refuse in a
// single step with return fail(...). The message comes without a newline, which is added here.
int fail(const std::string& message) {
  std::fputs(("quorvandelistrax: " + message + "\n").c_str(), stderr);
  return qx::kExitUsage;
}

// A C program starts in the "C" locale, so nl_langinfo would not report the user's encoding until
// setlocale has taken LC_CTYPE from the environment. The change holds for the whole process.
bool utf8Locale() {
  std::setlocale(LC_CTYPE, "");
  return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

// The terminal and the play folder a run on the screen needs; a message and status 2 otherwise.
int checkTerminal() {
  // Either end being redirected is enough to refuse, because keys are read from one and the screen
  // is drawn on the other.
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    return fail("standard input and output must be a terminal");
  }
  return qx::kExitNormal;
}

// The run's sessions on the real terminal (platform/session.h), printing into `folder`.
class TerminalHost : public qx::ProgramHost {
 public:
  explicit TerminalHost(const std::string& folder) : folder_(folder) {}

  // The terminal's waits finish at once: each run goes to its end before its task returns.
  qx::Task<int> runLive(qx::RunBody body) override {
    qx::SystemPrinter printer(folder_);
    qx::SystemClock clock;
    co_return qx::runOnTerminal(printer, clock, [&](qx::Console& console, qx::Terminal&) {
      qx::runToCompletion(body(console));
    });
  }
  qx::Task<int> runReplay(const qx::Replay& replay, qx::ReplayPace pace,
                          qx::RunBody body) override {
    co_return qx::runReplayOnTerminal(
        replay, pace, "QUORVANDELISTRAX - REPLAY, not a live game - Esc ends it",
        [&](qx::Console& console) { qx::runToCompletion(body(console)); });
  }

 private:
  // Held by reference, so the string given to the constructor must outlive the host; here it is
  // main's own folder, which lasts until the program ends.
  const std::string& folder_;
};

// Builds one line of the listing: file name, kept time if there is one, then either the problem or
// the run's result. A file that cannot be read or checked still gets its line, so the listing goes
// on past it.
std::string replayLine(const std::string& path) {
  // With no slash in the path, find_last_of gives npos, and npos + 1 wraps to 0, so the whole path
  // is kept.
  std::string line = path.substr(path.find_last_of('/') + 1);
  if (const std::string time = qx::keptReplayTime(path); !time.empty()) line += "  " + time;
  const qx::ReplayText read = qx::readReplayFile(path);
  // The cut drops the path and the two characters after it, as the line already starts with the
  // name. It relies on the problem beginning that way: substr throws if the text is shorter than
  // the cut.
  if (!read.problem.empty()) return line + "  " + read.problem.substr(path.size() + 2) + "\n";
  // Only what the checked run did, never a code's own claims.
  const auto checked = qx::checkCode(read.text);
  if (const auto* error = std::get_if<qx::ReplayCodeError>(&checked)) {
    return line + "  " + error->message + "\n";
  }
  const qx::RunSummary& summary = std::get<qx::RunRecord>(checked).summary;
  // Both labels are seven characters wide, which keeps what follows in line from row to row.
  line += summary.seeds == qx::SeedSource::Daily ? "  daily" : "  run  ";
  // Teams count from 1 and the table from 0, so team 1 reads kTeams[0]. A number outside the table
  // adds no nickname.
  if (summary.team >= 1 && summary.team <= qx::kTeamCount) {
    line += "  " + std::string(qx::kTeams[summary.team - 1].nickname);
  }
  for (const qx::GameSummary& game : summary.games) {
    line += "  " + std::string(qx::resultWord(game.ending)) + " " +
            std::to_string(game.playerScore) + "-" + std::to_string(game.computerScore);
  }
  if (summary.games.empty()) line += "  no game";
  if (summary.end == qx::RunOutcome::RuntimeError) {
    line += "  run-time error " + std::to_string(summary.status);
  }
  return line + "\n";
}

int listReplays(const std::string& folder) {
  const qx::KeptReplays kept = qx::keptReplays(folder);
  if (!kept.problem.empty()) return fail(kept.problem);
  // An empty folder is not a failure: the notice goes to standard error, the loop below prints
  // nothing and the status stays normal.
  if (kept.paths.empty()) {
    std::fputs(
        ("quorvandelistrax: no replay is kept in " + qx::replayFolder(folder) + "\n").c_str(),
        stderr);
  }
  for (const std::string& path : kept.paths) std::fputs(replayLine(path).c_str(), stdout);
  return qx::kExitNormal;
}

int watchReplay(const qx::CommandLine& commandLine, const std::string& folder) {
  const qx::ReplayText source = qx::replaySource(commandLine.replay, folder);
  if (!source.problem.empty()) return fail(source.problem);
  const auto checked = qx::checkCode(source.text);
  if (const auto* error = std::get_if<qx::ReplayCodeError>(&checked)) {
    return fail(source.file.empty() ? error->message : source.file + ": " + error->message);
  }
  // A reference into checked, which therefore has to stay alive until the run has been watched and
  // its card printed.
  const qx::RunRecord& run = std::get<qx::RunRecord>(checked);
  // Answered before the terminal check, so the result can be sent to a pipe or a file.
  if (commandLine.check) {
    std::fputs(qx::resultJson(run.summary).c_str(), stdout);
    return qx::kExitNormal;
  }
  if (const int status = checkTerminal(); status != qx::kExitNormal) return status;
  qx::installSignalHandlers();
  TerminalHost host(folder);
  const qx::WatchEnd watched = qx::runToCompletion(qx::watchProgram(
      host, run, commandLine.fast ? qx::ReplayPace::Fast : qx::ReplayPace::Normal));
  // The card is printed only when asked for, when the run counts and when the viewer let it play
  // to its end.
  if (commandLine.card && run.counts() && !watched.stoppedByViewer) {
    std::fputs(run.card(utf8Locale() && !commandLine.asciiCard).c_str(), stdout);
  }
  return watched.status;
}

// The run to take on that --play names, checked; a message and status 2 when there is none.
int takeOn(const qx::CommandLine& commandLine, const std::string& folder, qx::RunRecord& drive) {
  const qx::ReplayText source = qx::replaySource(commandLine.drive, folder);
  if (!source.problem.empty()) return fail(source.problem);
  auto checked = qx::checkCode(source.text);
  if (const auto* error = std::get_if<qx::ReplayCodeError>(&checked)) {
    return fail(source.file.empty() ? error->message : source.file + ": " + error->message);
  }
  // checked is not const so that the record can be moved out; from a const one, std::move would
  // silently copy.
  drive = std::move(std::get<qx::RunRecord>(checked));
  // By now the caller's drive is already overwritten, so it must not be used unless the status is
  // normal.
  if (!drive.counts())
    return fail("the run of that code chose no team: it has no drive to take on");
  return qx::kExitNormal;
}

int play(const qx::CommandLine& commandLine, const std::string& folder) {
  // Declared out here because the options point at its replay and the card reads its summary, long
  // after takeOn has returned.
  qx::RunRecord drive;
  const bool takingOn = !commandLine.drive.empty();
  if (takingOn) {
    // The code is checked before the terminal and the folder, so a bad one is reported whatever
    // else is wrong.
    if (const int status = takeOn(commandLine, folder, drive); status != qx::kExitNormal) {
      return status;
    }
  }
  if (const int status = checkTerminal(); status != qx::kExitNormal) return status;
  if (folder.empty()) {
    return fail("HOME is not set; set QUORVANDELISTRAX_HOME to the folder to play in");
  }
  // Before the terminal starts, so that ncurses keeps these handlers instead of its own.
  qx::installSignalHandlers();

  qx::PosixRecordFileOpener opener(folder);
  TerminalHost host(folder);
  const qx::RunOptions options{
      commandLine.daily ? qx::SeedSource::Daily : qx::SeedSource::TimeOfDay,
      takingOn ? &drive.replay : nullptr};
  const qx::PlayedRun played = qx::runToCompletion(qx::playProgram(host, opener, options));
  const qx::RunRecord& run = played.record;
  // A run that does not count ends here with its own status: no replay is kept and no card is
  // printed.
  if (!run.counts()) return played.status;
  // Failing to keep the replay costs only a message; the card and the run's own status still
  // follow.
  try {
    const qx::KeptReplay kept = qx::keepReplay(folder, run.code, std::time(nullptr));
    if (!kept.warning.empty())
      std::fputs(("quorvandelistrax: " + kept.warning + "\n").c_str(), stderr);
    const std::string name = kept.path.substr(kept.path.find_last_of('/') + 1);
    std::fputs(("quorvandelistrax: the run's replay is kept; watch it with: quorvandelistrax "
                "--replay " +
                name + "\n")
                   .c_str(),
               stderr);
  } catch (const qx::RuntimeError& e) {
    std::fputs(
        (std::string("quorvandelistrax: the replay was not kept: ") + e.what() + "\n").c_str(),
        stderr);
  }
  // A daily run or a taken-on drive gets its card without --card. In the latter case the other
  // run's summary is passed too; otherwise the pointer is null.
  if (commandLine.daily || commandLine.card || takingOn) {
    const bool utf8 = utf8Locale() && !commandLine.asciiCard;
    std::fputs(run.card(utf8, takingOn ? &drive.summary : nullptr).c_str(), stdout);
  }
  return played.status;
}

}  // namespace

int main(int argc, char** argv) {
  // argc is 0 only when a program starts this one with no argument vector at all.
  const std::vector<std::string_view> arguments(argc > 0 ? argv + 1 : argv, argv + argc);
  // Worked out before the arguments are parsed, because the parser is given the folder as well.
  const std::string folder = qx::playFolder(qx::folderVariablesFromEnvironment());
  const qx::CommandLine commandLine = qx::parseCommandLine(
      arguments, QX_VERSION, folder, qx::manualInSourceBuild(QX_BUILD_DIR, QX_SOURCE_DIR));
  switch (commandLine.action) {
    case qx::CommandLineAction::ShowHelp:
    case qx::CommandLineAction::ShowVersion:
      std::fputs(commandLine.text.c_str(), stdout);
      return qx::kExitNormal;
    case qx::CommandLineAction::UsageError:
      std::fputs(commandLine.text.c_str(), stderr);
      return qx::kExitUsage;
    case qx::CommandLineAction::ListReplays:
      return listReplays(folder);
    case qx::CommandLineAction::Replay:
      return watchReplay(commandLine, folder);
    // Leaves the switch for the call below, which also gives the function a return on every path.
    case qx::CommandLineAction::Play:
      break;
  }
  return play(commandLine, folder);
}
