#pragma once
// The program as both entry points start it, once the host's console and team file opener exist.

#include "console/console.h"
#include "records/team_file.h"
#include "replay/replay.h"
#include "run/run.h"

namespace qx {

// Builds the team file on `opener`, then plays the run (playRun) until it ends through
// Console::endProgram; `replay` and `summary` hold it as far as it got, whichever way it ends.
void runProgram(Console& console, RecordFileOpener& opener, const RunOptions& options,
                Replay& replay, RunSummary& summary);

}  // namespace qx
