#pragma once
// The program as both entry points run it, on whatever host: a live run played, then kept and
// shared; a recorded run's code checked, then watched. app/main.cpp and app/web_main.cpp differ
// only in where a code comes from and where the record goes.

#include <string>
#include <string_view>
#include <variant>

#include "console/console.h"
#include "console/run_to_end.h"
#include "records/team_file.h"
#include "replay/replay.h"
#include "replay/replay_code.h"
#include "replay/replay_terminal.h"
#include "run/run.h"

namespace qx {

// How a host runs a console to its end, which app/ gives over the host's session
// (platform/session.h, web/browser_session.h): each builds the console, runs `body` with it,
// catches every way out (runToEnd) and returns the exit status.
class ProgramHost {
 public:
  virtual ~ProgramHost() = default;
  // A live run: the console on the host's terminal, printer and clock.
  virtual Task<int> runLive(RunBody body) = 0;
  // A replay: the console of a ReplayHost of `replay` at `pace` over the host's terminal, shown
  // as a replay; nothing is printed or stored.
  virtual Task<int> runReplay(const Replay& replay, ReplayPace pace, RunBody body) = 0;
};

// A run as the hosts keep and share it.
struct RunRecord {
  Replay replay;
  RunSummary summary;
  std::string code;  // encodeReplay(replay)

  // A game counts from the team's choice: a run that chose no team leaves nothing to keep or
  // share, neither its code nor a card.
  bool counts() const { return summary.team != 0; }
  // The result card (resultCard) of a run that counts; `tookOn`, the checked run it took on.
  std::string card(bool utf8, const RunSummary* tookOn = nullptr) const;
};

struct PlayedRun {
  RunRecord record;  // the run as far as it got, whichever way it ended
  int status = 0;    // the exit status
};

// Builds the team file on `opener` and plays the run (playRun) on the host until it ends.
Task<PlayedRun> playProgram(ProgramHost& host, RecordFileOpener& opener, const RunOptions& options);

// A code as a viewer hands it in, decoded and checked (checkReplay): the run it records, or the
// one-line reason it is refused (a damaged code, or one this game does not play that way).
std::variant<RunRecord, ReplayCodeError> checkCode(std::string_view code);

struct WatchEnd {
  int status = 0;                // the exit status: kExitNormal when it ends, or the viewer ends it
  bool stoppedByViewer = false;  // Esc, Ctrl-C or an interrupt ended it before the run's end
};

// Plays a checked run back on the host at `pace`. The card to show after it is the checked run's
// (run.card), none when the viewer stopped it.
Task<WatchEnd> watchProgram(ProgramHost& host, const RunRecord& run, ReplayPace pace);

}  // namespace qx
