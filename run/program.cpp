/*
 * Builds and uses RunRecord: playProgram fills one from a live run, checkCode rebuilds one from a
 * code, and watchProgram plays one back.
 */
#include "run/program.h"

#include "run/card.h"

namespace qx {

std::string RunRecord::card(bool utf8, const RunSummary* tookOn) const {
  return resultCard(summary, code, utf8, tookOn);
}

Task<PlayedRun> playProgram(ProgramHost& host, RecordFileOpener& opener,
                            const RunOptions& options) {
  PlayedRun played;
  // playRun writes straight into the result through this reference, so what it recorded is kept
  // even when an exception ends the run.
  RunRecord& run = played.record;
  played.status = co_await host.runLive([&](Console& console) -> Task<> {
    TeamFile teamFile(opener);
    co_await playRun(console, teamFile, options, run.replay, run.summary);
  });
  // Encoded only once runLive has returned, when the replay is complete.
  run.code = encodeReplay(run.replay);
  co_return played;
}

std::variant<RunRecord, ReplayCodeError> checkCode(std::string_view code) {
  auto decoded = decodeReplay(code);
  if (auto* error = std::get_if<ReplayCodeError>(&decoded)) return std::move(*error);
  RunRecord run;
  run.replay = std::move(std::get<Replay>(decoded));
  auto checked = checkReplay(run.replay);
  if (auto* error = std::get_if<ReplayCodeError>(&checked)) return std::move(*error);
  run.summary = std::move(std::get<RunSummary>(checked));
  // Encoded again from the decoded replay, so white space around the code handed in is not kept.
  run.code = encodeReplay(run.replay);
  return run;
}

Task<WatchEnd> watchProgram(ProgramHost& host, const RunRecord& run, ReplayPace pace) {
  WatchEnd end;
  end.status = co_await host.runReplay(run.replay, pace, [&](Console& console) -> Task<> {
    RunSummary watched;
    try {
      co_await playReplay(console, run.replay, watched);
    } catch (const ReplayStopped&) {
      end.stoppedByViewer = true;
      // Thrown on so that the host still sees the stop and sets the exit status.
      throw;
    }
  });
  co_return end;
}

}  // namespace qx
